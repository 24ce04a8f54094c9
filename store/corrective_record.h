// The corrective action record: 45 bytes, record k of a study's corrective action file
// belongs to sample k, no header. Ten groups of four characters hold, per characteristic, two
// characters of the code for the individual value and two for the moving range. A code whose
// first character is a blank or a control character is no code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace spc {

inline constexpr size_t kCorrectiveEntryMarkOffset = 0;  // one character, not interpreted
inline constexpr size_t kCorrectiveGroupWidth = 4;
inline constexpr size_t kCorrectiveCodeWidth = 2;
// Offsets 41..44 belong to no field.

// Offset of characteristic c's group (c = 1..10): 4c - 3.
inline constexpr size_t CorrectiveGroupOffset(int characteristic) {
  return 1 + kCorrectiveGroupWidth * static_cast<size_t>(characteristic - 1);
}

struct CorrectiveCodes {
  std::string average;  // 2: the code for the individual value
  std::string range;    // 2: the code for the moving range
};

// Replaces characteristic c's two codes in a record buffer of at least 45 bytes, each cut or
// blank-padded to 2; every other byte is kept.
void EncodeCorrectiveCodes(std::string& record, int characteristic, const CorrectiveCodes& codes);
// Characteristic c's two codes of a record of at least 45 bytes, as stored.
CorrectiveCodes DecodeCorrectiveCodes(const std::string& record, int characteristic);

// Whether a code stands for no code: empty, or its first character is 32 or below.
bool IsNoCode(std::string_view code);

}  // namespace spc

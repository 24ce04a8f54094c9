// The transfer block: the values a gage-study program hands to CALXFER, in the order both
// sides match them by position. Its binary form is in docs/transfer-block.md.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace spc {

inline constexpr size_t kResultTextWidth = 45;       // result texts A to E
inline constexpr size_t kShortResultTextWidth = 10;  // result text F
inline constexpr size_t kMaxTransferText = 255;      // longest variable text carried

// Study types: which gage study produced the results.
namespace study {
inline constexpr int16_t kShortMethod = 1;
inline constexpr int16_t kLongMethod = 2;
inline constexpr int16_t kGageAccuracy = 3;
inline constexpr int16_t kGageLinearity = 4;
}  // namespace study

using UnusedBytes = std::array<char, 4>;

// Result texts hold exactly their width (blank-padded) once they have travelled.
struct TransferBlock {
  std::string default_directory;             // 1: drive and directory of the calibration data base
  UnusedBytes unused1{};                     // 2
  std::string colour_set;                    // 3: "M" monochrome attributes
  std::string first_transfer;                // 4: "N" lets a gage be enabled for transfers
  int16_t study_type = study::kShortMethod;  // 5
  UnusedBytes unused2{};                     // 6
  std::string result_a;                      // 7, 45 wide
  std::string result_b;                      // 8, 45 wide
  std::string result_c;                      // 9, 45 wide
  std::string result_d;                      // 10, 45 wide
  std::string result_e;                      // 11, 45 wide
  std::string result_f;                      // 12, 10 wide

  bool operator==(const TransferBlock&) const = default;
};

// Variable texts longer than kMaxTransferText are cut; result texts are cut or padded.
std::string EncodeTransferBlock(const TransferBlock& block);

// The block, or nothing with the reason in error: a wrong header or version, a truncated or
// oversized block, or a text whose length is negative or beyond kMaxTransferText.
std::optional<TransferBlock> DecodeTransferBlock(const std::string& bytes, std::string& error);

// The gage-study program of a study type: any type but 2 to 4 goes back to GR-QUICK.
const char* StudyProgramName(int16_t study_type);
// "SHORT METHOD" .. "GAGE LINEARITY"; empty for a type outside 1 to 4.
const char* StudyTypeName(int16_t study_type);

}  // namespace spc

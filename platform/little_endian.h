// Whole numbers as little-endian bytes, for the package's own files and hand-overs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace spc {

// Appends the low `bytes` bytes of v (at most 8), lowest first.
inline void PutLittleEndian(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

// The number in the `bytes` bytes (at most 8) from in[at]; the caller has seen they are there.
inline uint64_t GetLittleEndian(std::string_view in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    v |= uint64_t{static_cast<uint8_t>(in[at + static_cast<size_t>(i)])} << (8 * i);
  }
  return v;
}

}  // namespace spc

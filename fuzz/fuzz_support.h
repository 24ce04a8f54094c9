// Pieces the whole-program fuzz targets share: a scratch folder and the files cut from one
// input.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/pc.h"

namespace spc::fuzz {

// Every program the package has exists: a start ends the run.
struct AllPrograms : ProgramHost {
  bool ProgramExists(const std::string&) override { return true; }
};

// A folder of this process's own, made once.
inline const std::string& ScratchRoot() {
  static const std::string root = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "spc-fuzz-XXXXXX").string();
    if (!::mkdtemp(templ.data())) __builtin_trap();
    return templ;
  }();
  return root;
}

// The next file of the input: a 16-bit length (taken modulo max), then that many bytes.
inline std::string TakePart(const uint8_t*& data, size_t& size, size_t max) {
  if (size < 2) return {};
  size_t n = (static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8) % max;
  data += 2;
  size -= 2;
  n = std::min(n, size);
  std::string bytes(reinterpret_cast<const char*>(data), n);
  data += n;
  size -= n;
  return bytes;
}

}  // namespace spc::fuzz

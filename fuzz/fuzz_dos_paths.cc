// DOS paths typed or stored: every path maps to a host path inside its drive root, and the
// file operations on it fail with a DOS error, never otherwise; so too after taking the names
// of directories handed over by a program before (an input that starts with 0xFF: the next
// byte says how many of the bytes after it are that hand-over, made in this working directory).
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/dos_files.h"
#include "platform/host_fs.h"

namespace {

struct Scratch {
  std::string root;
  Scratch() {
    std::string templ = (std::filesystem::temp_directory_path() / "spc-fuzz-XXXXXX").string();
    if (!::mkdtemp(templ.data())) __builtin_trap();
    root = std::filesystem::canonical(templ).string();
    std::filesystem::create_directories(root + "/SPC/IRXA");
  }
  ~Scratch() { std::filesystem::remove_all(root); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch scratch;
  static spc::PosixFs fs;
  spc::DriveMap map;
  map.working_dir = scratch.root + "/SPC";
  map.default_root = scratch.root;
  spc::DosFiles files(fs, map);
  const char* bytes = reinterpret_cast<const char*>(data);
  const bool over_first = size >= 2 && data[0] == 0xFF;
  const size_t handed = over_first ? std::min<size_t>(data[1], size - 2) : 0;
  if (over_first) {
    const std::string cwd = std::filesystem::current_path().string();
    std::string over;
    for (int i = 0; i < 4; ++i) over += static_cast<char>(cwd.size() >> (8 * i) & 0xFF);
    files.TakeOver(over + cwd + std::string(bytes + 2, handed));
  }
  const size_t skip = over_first ? 2 + handed : 0;
  std::string path(bytes + skip, size - skip);
  std::string host;
  try {
    host = files.HostPath(path);
  } catch (const spc::DosError&) {
    return 0;
  }
  if (host.compare(0, scratch.root.size(), scratch.root) != 0) __builtin_trap();
  try {
    files.Exists(path);
    files.TestOpen(path);
  } catch (const spc::DosError&) {
  }
  return 0;
}

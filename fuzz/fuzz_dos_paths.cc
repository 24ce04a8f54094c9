// DOS paths typed or stored: every path maps to a host path inside its drive root, and the
// file operations on it fail with a DOS error, never otherwise.
#include <stdlib.h>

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
  std::string path(reinterpret_cast<const char*>(data), size);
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

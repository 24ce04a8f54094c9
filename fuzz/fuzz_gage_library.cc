// GAGE-LIB on a damaged calibration data base: a gage library CALGAGES, two transfer files
// and its own setting of any bytes and lengths, and a user who lists, changes, deletes and
// adds gages and looks at transfers.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "gage_library/gage_library.h"
#include "platform/dos_files.h"
#include "platform/headless.h"
#include "platform/host_fs.h"
#include "platform/pc.h"

namespace {

const char* const kScripts[] = {
    "F1 F1 F1 F2 \"1\" Enter F3 \"1\" Enter F1 F2 Esc Esc Esc",
    "F1 \"2\" Enter \"NEW\" Ctrl+Right \"DESC\" Ctrl+Left \"Y\" F1 F10 Esc",
    "F1 \"1\" Enter F4 \"Y\" F10 F1 \"1\" Enter F3 F1 \"2\" Enter Esc",
    "F1 F3 \"G\" F1 \"Y\" F10 Esc F2 \"C:\" Enter F1",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& root = spc::fuzz::ScratchRoot();
  if (size < 1) return 0;
  const char* script = kScripts[data[0] % (sizeof kScripts / sizeof kScripts[0])];
  ++data;
  --size;
  for (const auto& e : std::filesystem::directory_iterator(root)) std::filesystem::remove_all(e);

  spc::PosixFs posix;
  spc::DriveMap map;
  map.working_dir = root;
  map.default_root = root;
  spc::DosFiles files(posix, map);
  for (const char* name : {"CALGAGES", "CALX-1", "CALX-2", "GAGE-LIB.CFG"})
    std::ofstream(root + "/" + name, std::ios::binary) << spc::fuzz::TakePart(data, size, 8192);

  spc::HeadlessFrontEnd front_end;
  front_end.Feed(script);
  spc::fuzz::AllPrograms host;
  spc::Pc pc(front_end, files, host, [] { return std::string("06-15-1994"); }, std::nullopt, {});
  try {
    spc::GageLibMain(pc);
  } catch (const spc::ProgramEnd&) {
  } catch (const spc::ProgramStart&) {
  } catch (const spc::KeysExhausted&) {
  }
  files.CloseAll();
  return 0;
}

// CALXFER on a damaged calibration data base: a gage library CALGAGES and a transfer file of
// any bytes and lengths, and a user who lists the gages and transfers to one of them.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/dos_files.h"
#include "platform/headless.h"
#include "platform/host_fs.h"
#include "platform/pc.h"
#include "store/transfer_block.h"
#include "transfer/calxfer.h"

namespace {

// One script is played per input, chosen by its first byte; a script may run out before the
// program ends.
const char* const kScripts[] = {
    "F1 \"1\" Enter Enter",
    "F1 PgDn PgDn PgUp \"2\" Enter F10 Esc",
    "F1 \"L\" Enter \"3\" Enter Esc",
    "\"C:\\\\\" Enter F1 \"99\" Enter \"1\" Enter",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& root = spc::fuzz::ScratchRoot();
  // An empty input has no byte to choose a script, and the decrement of size below would wrap
  // round.
  if (size < 1) return 0;
  // The remainder keeps the index in range: with four scripts, a first byte of 6 picks index 2.
  const char* script = kScripts[data[0] % (sizeof kScripts / sizeof kScripts[0])];
  ++data;
  --size;
  // Files left by the previous input must go, or a failure could not be repeated from its input
  // alone.
  for (const auto& e : std::filesystem::directory_iterator(root)) std::filesystem::remove_all(e);

  spc::PosixFs posix;
  spc::DriveMap map;
  map.working_dir = root;
  map.default_root = root;
  spc::DosFiles files(posix, map);
  // Each stream is a temporary, so its file is flushed and closed before CalXferMain runs.
  std::ofstream(root + "/CALGAGES", std::ios::binary) << spc::fuzz::TakePart(data, size, 8192);
  std::ofstream(root + "/CALX-1", std::ios::binary) << spc::fuzz::TakePart(data, size, 8192);
  std::ofstream(root + "/CALX-2", std::ios::binary) << spc::fuzz::TakePart(data, size, 8192);

  // The block is well formed, so the fuzzed bytes reach the program only through the three files.
  spc::TransferBlock block;
  block.default_directory = "C:\\";
  block.colour_set = "C";
  block.first_transfer = "N";
  block.result_a = "EV .0021";
  spc::HeadlessFrontEnd front_end;
  front_end.Feed(script);
  spc::fuzz::AllPrograms host;
  spc::Pc pc(front_end, files, host, [] { return std::string("06-15-1994"); },
             spc::EncodeTransferBlock(block), {});
  // These three exceptions are normal ends of a run; any other escapes and counts as a crash.
  try {
    spc::CalXferMain(pc);
  } catch (const spc::ProgramEnd&) {
  } catch (const spc::ProgramStart&) {
  } catch (const spc::KeysExhausted&) {
  }
  files.CloseAll();
  return 0;
}

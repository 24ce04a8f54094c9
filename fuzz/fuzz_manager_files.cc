// The data manager on damaged data files: a library, a characteristic file and a sample file
// of any bytes and lengths, and a user who retrieves, lists and walks through them. Every run
// ends by a key script running out, a program start or the program's end; nothing else.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "manager/irx_man.h"
#include "platform/dos_files.h"
#include "platform/headless.h"
#include "platform/host_fs.h"
#include "platform/pc.h"
#include "store/file_names.h"
#include "store/shared_block.h"

namespace {

// What a user might do with retrieved data: the flows that read every file.
const char* const kScripts[] = {
    "\"2\" Enter \"1\" Enter PgDn \"2\" Enter \"1\" Enter PgDn PgDn F2 F2 F2",
    "\"2\" Enter PgDn PgDn \"1\" Enter Enter F2 \"3\" Enter \"1\" Enter F2",
    "\"3\" Enter \"1\" Enter \"N\" F2 \"2\" Enter PgDn \"1\" Enter F2 F2",
    "\"2\" Enter \"1\" Enter \"1\" Enter F1 F1 F2 PgDn \"2\" Enter \"1\" Enter \"1\" Enter F2",
};

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& root = spc::fuzz::ScratchRoot();
  if (size < 1) return 0;
  const char* script = kScripts[data[0] % (sizeof kScripts / sizeof kScripts[0])];
  ++data;
  --size;

  std::filesystem::remove_all(root + "/IRXDATA");
  spc::PosixFs posix;
  spc::DriveMap map;
  map.working_dir = root;
  map.default_root = root;
  spc::DosFiles files(posix, map);
  files.WriteFile("SP.DAT", "\r\nC\r\nC\r\nTEST PLANT\r\n");
  files.MakeDir("IRXDATA");
  files.MakeDir("IRXDATA\\A");
  spc::SharedBlock names;
  names.family_code = "IRX";
  names.volume_letter = "A";
  Write(files.HostPath(spc::LibraryFileName(VolumeOf(names))),
        spc::fuzz::TakePart(data, size, 4096));
  Write(files.HostPath(spc::CharacteristicFileName(VolumeOf(names), 1)),
        spc::fuzz::TakePart(data, size, 4096));
  Write(files.HostPath(spc::SampleFileName(VolumeOf(names), 1, 1)),
        spc::fuzz::TakePart(data, size, 4096));
  Write(files.HostPath(spc::VolumeLabelFileName(VolumeOf(names))),
        spc::fuzz::TakePart(data, size, 4096));

  spc::HeadlessFrontEnd front_end;
  front_end.Feed(script);
  spc::fuzz::AllPrograms host;
  spc::Pc pc(front_end, files, host, [] { return std::string("06-15-1994"); }, std::nullopt, {});
  try {
    spc::IrxManMain(pc);
  } catch (const spc::ProgramEnd&) {
  } catch (const spc::ProgramStart&) {
  } catch (const spc::KeysExhausted&) {
  }
  files.CloseAll();
  return 0;
}

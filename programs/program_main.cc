// The entry point of one program of the package: the build names the program and its entry,
// so that each executable holds only the code (and loads only the libraries) it runs.
#include "platform/pc.h"
#include "platform/runner.h"

namespace spc {
void SPC_PROGRAM_ENTRY(Pc& pc);  // defined in the program's own folder
}  // namespace spc

int main(int argc, char** argv) {
  return spc::RunProgramProcess(
      spc::ProgramInfo{SPC_PROGRAM_NAME, SPC_PROGRAM_SUMMARY, SPC_PROGRAM_OPTIONS},
      spc::SPC_PROGRAM_ENTRY, argc, argv);
}

// The entry point of a program that is an executable of its own (one that loads a shared
// library, CHARTPLT with cairo): the build names the program and its entry, so that the
// executable holds only the code (and loads only the libraries) it runs. Every program it
// starts runs as a process of its own.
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

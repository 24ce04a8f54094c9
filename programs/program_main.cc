// The entry point of one program of the package: the build names the program and its entry,
// so that each executable holds only the code (and loads only the libraries) it runs.
#include "platform/pc.h"
#include "platform/runner.h"

namespace spc {
void SPC_PROGRAM_ENTRY(Pc& pc);  // defined in the program's own folder
}  // namespace spc

int main(int argc, char** argv) {
  return spc::RunProgramProcess(SPC_PROGRAM_NAME, spc::SPC_PROGRAM_ENTRY, argc, argv);
}

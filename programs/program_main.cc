// The entry point of every program of the package; the build names the program.
#include "platform/runner.h"
#include "programs/registry.h"

int main(int argc, char** argv) {
  spc::ProgramMain main_fn = spc::FindProgram(SPC_PROGRAM_NAME);
  return spc::RunProgramProcess(SPC_PROGRAM_NAME, main_fn, argc, argv);
}

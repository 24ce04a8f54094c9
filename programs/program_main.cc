// The entry point of one program of the package: the build names the program and its entry,
// so that each executable holds only the code (and loads only the libraries) it runs.
#include "outside/chartplt.h"
#include "outside/gage_study.h"
#include "outside/pk_base.h"
#include "outside/pk_cap.h"
#include "outside/pk_ent.h"
#include "outside/stand_in.h"
#include "platform/runner.h"
#include "programs/programs.h"
#include "report/report_program.h"

int main(int argc, char** argv) {
  return spc::RunProgramProcess(SPC_PROGRAM_NAME, spc::SPC_PROGRAM_ENTRY, argc, argv);
}

// Runs one program of the package as the process: reads what it was handed, picks the front
// end, runs it, and on a start runs the next program found beside this one, in this process
// when its code is here, else handing over to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pc.h"
#include "platform/version.h"

namespace spc {

using ProgramMain = void (*)(Pc&);

// What a program says of itself on --help: a line of what it is, and the options of its own
// in the form "--import FILE --print [RESULTS-FILE]": an option followed by an upper-case word
// takes a value; a bracketed upper-case word allows one argument that is no option.
struct ProgramInfo {
  std::string name;
  std::string summary;
  std::string options;
};

// Command line: NAME [--handoff-fd N] [--keys SCRIPT] [--dump] [--dump-png FILE] [OPTIONS...],
// or NAME --help, or NAME --version. --handoff-fd is how a program passes the hand-off to the
// next (descriptor N of a sealed memory file, see handoff_file.h); --keys runs headless on a
// key script (also used when there is no terminal; the rest of the script goes on to the
// programs started), --dump prints the final screen and --dump-png writes it as a picture.
// --help prints the usage on standard output and --version the version, each exiting 0
// before anything starts; an option the program does not know prints the usage on standard
// error and exits 2.
//
// A program started next whose file beside is this same executable and whose entry
// `in_process` gives runs in this same process, on the same terminal, files and printer, as a
// fresh program with only the block handed over: a start then costs no exec and no start of
// the C library. Any other is started beside this one as a process of its own, as is every
// program when SPC_SEPARATE_PROCESSES=1 is in the environment.
using ProgramFinder = ProgramMain (*)(std::string_view name);
int RunProgramProcess(const ProgramInfo& info, ProgramMain main, int argc, char** argv,
                      ProgramFinder in_process = nullptr);

// The usage text of a program.
std::string ProgramUsage(const ProgramInfo& info);
// Whether the arguments left after the runner's own options are the program's: "" when they
// are, else what is wrong ("unknown option --x", "--import needs a value").
std::string CheckProgramArguments(const ProgramInfo& info, const std::vector<std::string>& args);

}  // namespace spc

// Runs one program of the package as the process: reads what it was handed, picks the front
// end, runs it, and on a start hands over to the next program found beside this one.
#pragma once

#include <string>

#include "platform/pc.h"

namespace spc {

using ProgramMain = void (*)(Pc&);

// Command line: NAME [--handoff-fd N] [--keys SCRIPT] [--dump] [--dump-png FILE] [ARGS...].
// --handoff-fd is how a program passes the hand-off to the next (descriptor N of a sealed
// memory file, see handoff_file.h); --keys runs headless on a key script (also used when
// there is no terminal; the rest of the script goes on to the programs started), --dump
// prints the final screen and --dump-png writes it as a picture.
int RunProgramProcess(const std::string& name, ProgramMain main, int argc, char** argv);

}  // namespace spc

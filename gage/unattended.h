// Unattended use: a study run on a CSV file and its results printed, with no screen and no
// key. GR-QUICK --import FILE [--tolerance T] [--process-sigma S] --print, and likewise for
// the other programs with the options their method takes (GR-BIAS also --reference R).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gage/study.h"
#include "platform/pc.h"

namespace spc {

struct UnattendedRun {
  std::string import;  // the CSV file: a DOS path, or a host path when it begins with "/"
  std::optional<double> tolerance, process_sigma, reference;
};

// The run the arguments ask for, or nothing with the reason naming the option in error: an
// option the program does not take, one given twice, one without its value or with a value
// that is not a number (above 0, but for the reference), or --import, --print or (GR-BIAS)
// --reference missing.
std::optional<UnattendedRun> ParseUnattended(const std::vector<std::string>& args, Method method,
                                             std::string& error);

// Runs the study on the file, prints its report as one printer job and ends the program with
// status 0; touches no other file. A bad option ends it with status 2, a bad file, a study
// without figures or a printer that fails with status 1, each with its reason for the shell
// and nothing printed (a printer that fails keeps what it took).
[[noreturn]] void RunUnattended(Pc& pc, Method method);

}  // namespace spc

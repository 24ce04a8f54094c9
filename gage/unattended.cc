/*
 * Takes one study from command-line arguments to a printed report without asking anything. One
 * option table, built from the method's rules, drives both the parser and the usage text, so the
 * two agree on what a program takes. The run goes straight down through parsing, reading,
 * checking, computing and printing, and a stage that fails ends the program with a status and a
 * reason. Only a failure to read the screen settings is passed over.
 */
#include "gage/unattended.h"

#include <algorithm>

#include "basic/number_text.h"
#include "gage/csv_import.h"
#include "gage/gage_program.h"
#include "gage/printout.h"
#include "gage/results.h"
#include "store/places.h"

namespace spc {
namespace {

// An option that is needed must also be wanted: the parser refuses unwanted options but demands
// needed ones, so otherwise no command line could satisfy it.
struct Option {
  const char* name;
  const char* value;  // what its value is called in the usage; null: no value
  bool wanted;        // for the method
  bool needed;        // wanted and not to be left out
};

std::vector<Option> OptionsOf(const MethodRules& rules) {
  return {{"--import", "FILE", true, true},
          {"--reference", "R", rules.reference, rules.reference},
          {"--tolerance", "T", rules.tolerance, false},
          {"--process-sigma", "S", rules.process_sigma, false},
          {"--print", nullptr, true, true}};
}

// With a tolerance but no reference or process sigma, this gives the program's name and then
// --import FILE [--tolerance T] --print.
std::string Usage(const MethodRules& rules) {
  std::string usage = rules.program;
  for (const Option& o : OptionsOf(rules)) {
    if (!o.wanted) continue;
    const std::string option = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
    usage += " " + (o.needed ? option : "[" + option + "]");
  }
  return usage;
}

}  // namespace

// Walks the arguments once, then the table once for what is missing. A value is taken as it
// stands, even if it looks like an option: "--import --print" makes "--print" the file name and
// then fails because --print is needed.
std::optional<UnattendedRun> ParseUnattended(const std::vector<std::string>& args, Method method,
                                             std::string& error) {
  const MethodRules& rules = RulesOf(method);
  const std::vector<Option> options = OptionsOf(rules);
  UnattendedRun run;
  std::vector<std::string> seen;
  // Sets error and yields the empty result together, so each refusal is a single return.
  const auto fail = [&](const std::string& why) {
    error = why + " (usage: " + Usage(rules) + ")";
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const Option* option = nullptr;
    for (const Option& o : options)
      if (arg == o.name && o.wanted) option = &o;
    if (!option) return fail("\"" + arg + "\" is not an option of " + rules.program);
    if (std::find(seen.begin(), seen.end(), arg) != seen.end())
      return fail(arg + " is given twice");
    seen.push_back(arg);
    if (!option->value) continue;
    if (i + 1 >= args.size()) return fail(arg + " needs its value " + option->value);
    const std::string& value = args[++i];
    if (arg == "--import") {
      run.import = value;
      continue;
    }
    const std::optional<double> v = ParseReading(value);
    // A tolerance or process sigma of 0 is refused, while the sign of a reference is not tested.
    // The assignment below sends whatever is not a reference or tolerance to process_sigma, so
    // another option with a number needs its own branch there.
    const bool positive = arg != "--reference";
    if (!v || !ReadingInRange(*v) || (positive && *v <= 0))
      return fail(arg + " \"" + value + "\" is not a number" + (positive ? " above 0" : ""));
    (arg == "--reference"   ? run.reference
     : arg == "--tolerance" ? run.tolerance
                            : run.process_sigma) = v;
  }
  for (const Option& o : options)
    if (o.needed && std::find(seen.begin(), seen.end(), o.name) == seen.end())
      return fail(std::string(o.name) + " is needed");
  return run;
}

void RunUnattended(Pc& pc, Method method) {
  GageProgram g(pc, method, /*unattended=*/true);
  std::string error;
  const std::optional<UnattendedRun> run = ParseUnattended(pc.args(), method, error);
  // EndProgram does not return, which is why run can be dereferenced from here on.
  if (!run) pc.EndProgram(2, error);
  try {
    ReadScreenSettings(g);
  } catch (const AbandonOperation&) {
    // Only the report heading comes from SP.DAT: the report goes without it.
  }
  std::string text, reason;
  // Reading fails in two ways: a false return, whose reason may be empty, or an abandoned
  // operation, whose reason is kept by the trap.
  try {
    if (!ReadNamedFile(pc, g.trap, PlaceNumber(Place::kGageReadCsv), run->import, text, reason))
      pc.EndProgram(1, reason.empty() ? run->import + " cannot be read" : reason);
  } catch (const AbandonOperation&) {
    pc.EndProgram(1, run->import + " cannot be read: " + g.trap.last_failure());
  }
  // A bad_line of 0 means the error belongs to no single line, and the message then names only the
  // file.
  const CsvReadings csv = CheckGageCsv(text, g.rules);
  if (!csv.error.empty())
    pc.EndProgram(1, run->import +
                         (csv.bad_line > 0 ? " line " + NumText(csv.bad_line) : std::string()) +
                         ": " + csv.error);
  TakeCsvReadings(g.study, csv);
  g.study.tolerance = run->tolerance;
  g.study.process_sigma = run->process_sigma;
  g.study.reference = run->reference;
  const StudyResults results = ComputeStudy(g.study);
  if (const std::string problem = results.Problem(); !problem.empty())
    pc.EndProgram(1, run->import + ": no results: " + problem);
  try {
    PrintResults(pc, g.trap, g.study, results,
                 ReportHeading{g.report_heading, g.rules.program, pc.Date(), run->import});
  } catch (const AbandonOperation&) {
    pc.EndProgram(1, "the printer failed: " + g.trap.last_failure());
  }
  pc.graphics().SetMode(ScreenMode::kText);
  pc.EndProgram(0);
}

}  // namespace spc

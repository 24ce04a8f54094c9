// Readings from a CSV file: checked whole before any is taken, a bad line named by its number
// with what is wrong with it. The columns, named in a header line in any order:
// PART,APPRAISER,TRIAL,READING (GR-QUICK, GR-FULL), READING (GR-BIAS), REFERENCE,READING
// (GR-SLOPE).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gage/gage_program.h"
#include "gage/study.h"

namespace spc {

struct CsvReadings {
  int appraisers = 0, parts = 0, trials = 0;
  std::vector<double> readings;    // in the study's order: ((a * parts) + p) * trials + t
  std::vector<double> references;  // linearity: the reference values, ascending
  int bad_line = 0;                // the line refused (from 1, the header included); 0: the file
  std::string error;               // what is wrong; empty when the file can be taken
};

// The file's readings for a study of the method, or the first thing wrong with it.
CsvReadings CheckGageCsv(std::string_view text, const MethodRules& rules);

// The study's counts and values become those of the file; the rest of its set-up stays.
void TakeCsvReadings(GageStudy& study, const CsvReadings& csv);

// The header line the method's files begin with.
const char* CsvHeader(Method method);

// The fields of one CSV line: separated by commas; a field in double quotes may hold commas
// and doubled quotes. Nothing when a quoted field is not closed.
std::optional<std::vector<std::string>> SplitCsvFields(std::string_view line);

// The bytes of the file at `path`: a DOS path, or a host path when it begins with "/".
// False, with the reason naming the file, when it does not exist or is too large to be a
// file of readings; a file that exists but cannot be read fails under the trap at `place`.
bool ReadNamedFile(Pc& pc, ErrorTrap& trap, int place, const std::string& path, std::string& bytes,
                   std::string& reason);

// The import screen: the file's name is asked, the file checked and, when it is good (and the
// user agrees to replace readings already entered), taken. What happened goes to g.messages.
void ImportReadings(GageProgram& g);

}  // namespace spc

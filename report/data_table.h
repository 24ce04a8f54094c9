// The data table (report menu option 1): the selected samples seven to a page with their
// values, moving ranges and corrective action codes, and its printout.
#pragma once

#include <string>
#include <vector>

#include "platform/pc.h"
#include "report/report_state.h"

namespace spc {

// The sample number of each retrieved row (rows 1..N at [0..N-1]). With deleted samples
// shown every sample of the range has its row; with them hidden the sample file's flags
// tell which samples the rows are, and when they cannot be read (or no longer match the
// rows) the rows are taken as the range in order.
std::vector<int> RowSampleNumbers(Pc& pc, ReportState& r);

// Fills r.average_codes and r.range_codes from the study's corrective action file: row i
// gets the codes of its own sample number in the slot of the current characteristic; a code
// starting with a blank or control character is two blanks. A missing or empty file leaves
// the tables as they are; the file is never created.
void ReadCorrectiveCodes(Pc& pc, ReportState& r);

// r.first_valid becomes the row of the first sample flagged "T"; unchanged when none is.
void FindFirstValid(ReportState& r);

// Whether row i has a code line.
bool HasCodeLine(const ReportState& r, int row);

// The report: pages with F3, P prints, F2 returns to the report menu.
void ShowDataTable(Pc& pc, ReportState& r);

// The printout on the printer, one write per line under the trap, ended by a form feed;
// the job ends with it.
void PrintDataTable(Pc& pc, ReportState& r);

}  // namespace spc

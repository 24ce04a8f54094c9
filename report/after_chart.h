// What follows the chart on the screen: the key loop with its print menu, the screen print
// and the hand-over to the plotting program.
#pragma once

#include <string>

#include "platform/pc.h"
#include "report/report_state.h"

namespace spc {

// The key loop after the chart: "P" the print menu, "N" the screen print, "E" the enhanced
// printout, "S" the signals view (the chart then comes back with the points it lists marked),
// F2 back. Returns to the report menu (in text mode on display type "C"), or starts CHARTPLT.
void RunAfterChartKeys(Pc& pc, ReportState& r);

// The legend of the signals key under the right-hand panel, where the chart draws nothing:
// "S  TO SEE SIGNALS" at row 24, column 57.
void ShowSignalsKey(Pc& pc);

// The chart again with a box around each point that breaks a rule of r.signal_rules, how
// many and by which rules at rows 22 and 23, and the signals key.
void ShowMarkedChart(Pc& pc, ReportState& r);

// The print menu over the chart, in a box of text cells from column 30, row 9; the chart is
// whole again afterwards. Returns the key pressed, in upper case.
Key ShowPrintMenu(Pc& pc, int cell_width, int cell_height);

// The whole graphics screen through the printer's print-screen service.
void PrintScreen(Pc& pc, ReportState& r);

}  // namespace spc

// The report program's start-up and its "REPORT SELECTION" menu.
#pragma once

#include <string>

#include "platform/pc.h"
#include "report/report_state.h"

namespace spc {

// L "#", ".", R "#", then 8 blanks, cut to 8 characters.
std::string DisplayMask(int digits_left, int digits_right);
// L "#", ".", R + 1 "#", then 9 blanks, cut to 9 characters.
std::string CentreLineMask(int digits_left, int digits_right);

// The display flags split into the deleted samples display and the corrective action codes
// display, and the two masks built from the characteristic's digits.
void TakeDisplayFlagsAndMasks(ReportState& r);

// Display modes by display type, the display flags split, the attributes and the masks.
void StartReportProgram(Pc& pc, ReportState& r);

// The check before options 1-5 and 7: enough valid samples and no limits wanting. When it
// fails: three bells, the blinking message and a wait for F1 or F2; returns false.
bool CheckValidSamples(Pc& pc, ReportState& r, int option);

// The menu loop; leaves only by starting another program.
[[noreturn]] void RunReportMenu(Pc& pc, ReportState& r);

}  // namespace spc

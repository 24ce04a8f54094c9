// The screen services of the report program that every report screen uses: the frame and
// header block, the key waits, the display modes and the starts of other programs.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc.h"
#include "report/report_state.h"
#include "ui/screen_context.h"

namespace spc {

// The frame's view of the report program: no volume label, so the volume line shows "VOL: ",
// the letter and a blank.
ScreenContext ReportScreenOf(const ReportState& r);
// The frame with `title` and the header block.
void DrawReportFrame(Pc& pc, const ReportState& r, std::string_view title);
// The header block in the right-hand window, column 49, rows 3 to 10.
void ShowHeaderBlock(Pc& pc, const ReportState& r);
// "PLEASE WAIT" at row 14, column 34.
void ShowPleaseWait(Pc& pc);

// Waits for a key and records it in r.key and r.scan_code.
void WaitKey(Pc& pc, ReportState& r);
// Waits for an extended key, ignoring all others, and records it.
void WaitExtendedKey(Pc& pc, ReportState& r);

// The normal attributes again (not on display type "H", whose colours are never set).
void SetReportNormalAttributes(Pc& pc, const ReportState& r);
// The 80 x 25 text mode on text page 0, as the program's screens start on display type "C".
void SelectTextMode(Pc& pc);
// After a chart: on display type "C" the text mode again with the cursor hidden; other
// display types stay in their graphics mode.
void LeaveChartMode(Pc& pc, const ReportState& r);

// Starts another program with the shared block under the trap at `place`; a missing
// program file is a system error.
[[noreturn]] void StartWithSharedBlock(Pc& pc, ReportState& r, const std::string& program,
                                       int place);
// Starts the package menu PK-MAN afresh.
[[noreturn]] void StartPackageMenu(Pc& pc, ReportState& r);
// Clears the screen, "PLEASE WAIT" and "          LOADING MAIN PROGRAM", then starts the
// data manager with the shared block (the caller has set the hand-off code).
[[noreturn]] void LeaveToDataManager(Pc& pc, ReportState& r);

}  // namespace spc

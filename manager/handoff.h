// The hand-off dispatcher that runs after every start of the data manager and after most menu
// actions, and every place where the data manager starts another program.
#pragma once

#include <string>

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// Where the hand-off code sends the program: codes 1, 2 and 3 the samples menu (code 1 with
// characteristic 1 loaded), 22 the next characteristic's report, 200 batch reporting, 400
// the product menu with characteristic 1 loaded and the code back at 0, any other code the
// product menu.
Destination DispatchHandOff(Pc& pc, ManagerState& s);

// Starts `program` with the shared block (under the trap: a missing program ends in the
// system-error message).
void StartWithSharedBlock(Pc& pc, ManagerState& s, const std::string& program);
// Starts the package menu PK-MAN afresh; when it is missing the trap shows the
// module-not-found screen and ends the program.
void StartPackageMenu(Pc& pc, ManagerState& s);

// Product menu option 5: with a product and a study in memory that is not deleted, starts
// the data entry program PK-ENT; else sets message code 1, 2 or 4 and returns.
void AdvanceToDataEntry(Pc& pc, ManagerState& s);
// Samples menu option 1: the loading screen and PK-ENT.
void StartDataEntry(Pc& pc, ManagerState& s);
// Product menu option 6, its checks: message code 4 for a deleted study, 1 without a product,
// 2 without a study. True when reporting may go on.
bool AdvanceToReportsChecks(ManagerState& s);
// Product menu option 6 whole: the checks, the characteristic list under the menu (its F2
// leaves the menu as it was) and StartReportProgram. The product menu is drawn anew
// afterwards when the list was shown.
void AdvanceToReports(Pc& pc, ManagerState& s);
// The current characteristic's record, the report data prepared and, unless the two-sample
// rule refused the report (message code cleared again) or the hand-off code is 3 (the
// translation's use), LaunchReportProgram.
void StartReportProgram(Pc& pc, ManagerState& s);
// Samples menu option 7: hand-off code 3, the report data prepared (a study without samples
// goes on silently), the presence test of "PK-BASE.EXE" (a missing program ends in the
// system-error message at its place) and PK-BASE started with the shared block.
void StartTranslation(Pc& pc, ManagerState& s);
// The last steps of a report from the menus: the product record read again so that its
// report settings travel, the corrective action codes display appended to the display
// flags, "LOADING REPORT MODULE" and IRX-REPA started.
void LaunchReportProgram(Pc& pc, ManagerState& s);
// The screens of the next characteristic's report (hand-off code 22), row 12 from column 20.
void ShowRetrievingData(Pc& pc);
void ShowPerformingCalculations(Pc& pc);
void ShowLoadingReportModule(Pc& pc);
// Product menu option 9: with a product in memory, hand-off code 400 and ZONEMULT; else
// message code 1 and nothing changed.
void StartZoneProgram(Pc& pc, ManagerState& s);
// Product menu option 8: PK-TMP holding the family code and CR LF, then PK-STA afresh.
void StartStatusReport(Pc& pc, ManagerState& s);

}  // namespace spc

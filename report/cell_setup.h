// Histogram and capability set-up (report menu options 3 and 4).
#pragma once

#include "platform/pc.h"
#include "report/report_state.h"

namespace spc {

// The cell set-up screen; false when the user left it with F2, true when the outside report
// program is to be started with the set-up in the shared block.
bool RunCellSetup(Pc& pc, ReportState& r, int option);

}  // namespace spc

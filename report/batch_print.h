// Batch reporting from the report menu (option 7, hand-off code 210) and the batch chart
// printed unattended when the data manager walks a volume (hand-off code 200).
#pragma once

#include "platform/pc.h"
#include "report/report_state.h"

namespace spc {

// Option 7; returns false when it ends with F2 (back to the menu), otherwise starts the next
// program.
bool RunMenuBatch(Pc& pc, ReportState& r);
// Hand-off code 200: prints the chart and starts the capability program; never returns.
[[noreturn]] void RunBatchChart(Pc& pc, ReportState& r);

}  // namespace spc

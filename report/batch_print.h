// Batch reporting from the report menu (option 7, hand-off code 210) and the batch chart
// printed unattended when the data manager walks a volume (hand-off code 200).
#pragma once

#include "platform/pc.h"
#include "report/report_state.h"

namespace spc {

// RunMenuBatch, option 7: the printer prompt (Enter goes on, F2 returns false and changes
// nothing), then code 210, the default cells, the chart printed with ten empty lines after
// it, the loading screen and PK-CAP.
bool RunMenuBatch(Pc& pc, ReportState& r);
// Hand-off code 200: with fewer than two valid samples straight back to the data manager;
// otherwise the default cells, the chart printed with ten empty lines and PK-CAP, the code
// still 200. Never returns.
[[noreturn]] void RunBatchChart(Pc& pc, ReportState& r);

}  // namespace spc

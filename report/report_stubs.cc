// Placeholders of the report screens still to come, so that the program links meanwhile.
#include "report/batch_print.h"
#include "report/control_chart.h"

namespace spc {

void DrawControlChart(Pc&, ReportState&) {}
void RunControlChartReport(Pc&, ReportState&) {}
bool RunMenuBatch(Pc&, ReportState&) {
  return false;
}
void RunBatchChart(Pc& pc, ReportState&) {
  pc.StartProgram("IRX-MAN", std::nullopt);
}

}  // namespace spc

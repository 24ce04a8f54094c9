// Placeholders of the report screens still to come, so that the program links meanwhile.
#include "report/control_chart.h"

namespace spc {

void DrawControlChart(Pc&, ReportState&) {}
void RunControlChartReport(Pc&, ReportState&) {}

}  // namespace spc

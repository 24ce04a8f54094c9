// Placeholders of the limit and report-parameter screens still to come.
#include "stats/control_limits.h"
#include "stats/report_parameters.h"

namespace spc {

void RunControlLimits(Pc&, ManagerState&) {}
void RunReportParameters(Pc&, ManagerState&) {}

}  // namespace spc

// Placeholders of the samples-level screens still to come, so that the program links.
#include "stats/control_limits.h"
#include "stats/report_parameters.h"
#include "studies/purge.h"
#include "studies/samples_menu.h"

namespace spc {

void RunPurge(Pc&, ManagerState&) {}

}  // namespace spc

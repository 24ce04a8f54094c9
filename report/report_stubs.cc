// Placeholders of the report screens still to come, so that the program links meanwhile.
#include "report/batch_print.h"
#include "report/cell_setup.h"

namespace spc {

bool RunCellSetup(Pc&, ReportState&, int) {
  return false;
}
bool RunMenuBatch(Pc&, ReportState&) {
  return false;
}
void RunBatchChart(Pc& pc, ReportState&) {
  pc.StartProgram("IRX-MAN", std::nullopt);
}

}  // namespace spc

// Samples menu option 5: the four report parameters of the product.
#pragma once

#include "platform/pc.h"
#include "store/manager_state.h"

namespace spc {

void RunReportParameters(Pc& pc, ManagerState& s);

}  // namespace spc

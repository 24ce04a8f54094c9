// Samples menu option 6: control limits of the current characteristic, calculated or
// specified.
#pragma once

#include "platform/pc.h"
#include "store/manager_state.h"

namespace spc {

void RunControlLimits(Pc& pc, ManagerState& s);

}  // namespace spc

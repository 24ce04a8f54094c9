// Samples menu option 2: purge a range of samples from the current study after backups.
#pragma once

#include "platform/pc.h"
#include "store/manager_state.h"

namespace spc {

void RunPurge(Pc& pc, ManagerState& s);

}  // namespace spc

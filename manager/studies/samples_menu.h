// The samples menu, the third menu level of the data manager.
#pragma once

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// RunSamplesMenu: runs the samples menu until the user leaves it; returns where to go next.
Destination RunSamplesMenu(Pc& pc, ManagerState& s);

}  // namespace spc

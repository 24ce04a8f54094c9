// The study menu (menu level 2) and its screens.
#pragma once

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// Shows the study menu of the product in memory and returns where to go next: F2 the
// dispatcher, F10 the exit confirmation, PgDn the samples level. With no product in memory
// it shows "NO PART IN MEMORY" and returns to the product menu at once.
Destination RunStudyMenu(Pc& pc, ManagerState& s);

}  // namespace spc

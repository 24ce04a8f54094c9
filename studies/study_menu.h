// The study menu (menu level 2) and its screens.
#pragma once

#include "platform/pc.h"
#include "store/manager_state.h"

namespace spc {

// Shows the study menu of the product in memory and returns where to go next. With no
// product in memory it sets message code 1 and returns to the product menu at once.
Destination RunStudyMenu(Pc& pc, ManagerState& s);

}  // namespace spc

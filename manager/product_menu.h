// The product menu (menu level 1), the home of the data manager, and the exit confirmation
// shared by the three menu levels.
#pragma once

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// Draws the product menu screen on the active page.
void DrawProductMenu(Pc& pc, ManagerState& s);
// Shows the product menu (from its page on "C" once drawn), reads options and keys, runs the
// option and returns where to go next: the dispatcher after an option, the study menu on
// PgDn, the exit confirmation on F2 or F10 or when an option left the exit flag at 1.
Destination RunProductMenu(Pc& pc, ManagerState& s);
// "ARE YOU SURE? Y/N" at row 15: "Y" starts PK-MAN; "N" returns to the menu of the menu
// level (a level other than 1 to 3 starts PK-MAN too).
Destination RunExitConfirmation(Pc& pc, ManagerState& s);

}  // namespace spc

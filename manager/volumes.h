// The change of volume from the product menu, and the volume line on the menu pages.
#pragma once

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// Product menu option 4: edits the volume letter at row 15 (F2 leaves everything as it was)
// and then the volume's label at row 16, which is saved whatever key ends it. The directories
// of the new volume are made, the volume line is refreshed on every drawn menu page, and a
// product of another volume is cleared from memory.
void ChangeVolume(Pc& pc, ManagerState& s);

// The volume line on the active page, then on the drawn study and samples menu pages, back
// to page 0 active and visible, normal attributes, rows 15 to 17 of the panel blanked.
void RefreshVolumeLine(Pc& pc, ManagerState& s);

}  // namespace spc

// Product maintenance: selection, retrieval, entry and editing, deletion, clearing.
#pragma once

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// Product menu option 1.
void EnterEditProduct(Pc& pc, ManagerState& s);
// Product menu option 2.
void RetrieveProduct(Pc& pc, ManagerState& s);
// Product menu option 3.
void DeleteProductScreen(Pc& pc, ManagerState& s);
// Forgets the product in memory (F3 of the product menu, a change of volume, batch start).
void ClearProduct(Pc& pc, ManagerState& s);

}  // namespace spc

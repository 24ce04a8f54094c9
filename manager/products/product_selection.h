// The product selection list of the current volume.
#pragma once

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// The product selection screen. Returns the chosen item number with its record read into
// memory (a "DLT" item can be chosen: its number then goes to the next new product), or 0
// when left with F2. All files are closed.
int SelectProduct(Pc& pc, ManagerState& s);

// Writes the next page of the list after item `listed` of `count` (up to 20 rows from row 4)
// and advances `listed`; "ALL PRODUCTS LISTED      " once the last item is shown. A deleted
// item is listed as "EMPTY". Returns the rows written. The library must be open.
int ListProductPage(Pc& pc, ManagerState& s, int& listed, int count);

}  // namespace spc

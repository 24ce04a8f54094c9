// The list of a product's studies as the deletion screen shows it.
#pragma once

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// Writes the next page of the current product's studies after study `listed` (up to 20 rows
// from row 4: item, date started, study user field 1; "EMPTY" for a deleted study) and
// advances `listed`; "ALL STUDIES LISTED    " once the last study is shown. The current
// study and the study user fields in memory are not changed. Returns the rows written.
int ListStudiesPage(Pc& pc, ManagerState& s, int& listed);

}  // namespace spc

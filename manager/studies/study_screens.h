// The screens and operations of the study menu's options.
#pragma once

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// Option 1: the study entry screen. F1 saves the current (or new) study, F3 saves the
// entries as a new study and leaves the one in memory as it is on disk, F2 leaves.
void EnterEditStudy(Pc& pc, ManagerState& s);
// Writes the screen copies as the header of the current study, or of a new study numbered
// count + 1 when the current study is 0; a deleted study saved starts empty. Writes the
// product record with the study count.
void SaveStudy(Pc& pc, ManagerState& s);
// Option 2: picks a study from the list and makes it current; a deleted one becomes pending
// re-use.
void RetrieveStudy(Pc& pc, ManagerState& s);
// Option 3: marks the current study deleted after F1; message code 2 without a study.
void DeleteStudy(Pc& pc, ManagerState& s);
// F3 of the study menu: after "Y" forgets the study in memory. True when it was cleared.
bool ClearStudy(Pc& pc, ManagerState& s);
// The header of the current study into the study user fields and the screen copies.
void LoadStudyHeader(Pc& pc, ManagerState& s);

// The study list: the chosen study number, or 0 when left with F2. All files are closed.
int SelectStudy(Pc& pc, ManagerState& s);

}  // namespace spc

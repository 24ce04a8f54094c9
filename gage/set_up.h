// The study set-up screen: the gage and its characteristic, what the percentages are taken
// against, and the counts of the method.
#pragma once

#include "gage/gage_program.h"

namespace spc {

// Edits the set-up of g.study; F1 takes it (when every field is valid), F2 leaves it as it
// was.
void EditSetUp(GageProgram& g);

// Whether setting these counts would drop values already entered.
bool CountsDropValues(const GageStudy& study, int appraisers, int parts, int trials);

}  // namespace spc

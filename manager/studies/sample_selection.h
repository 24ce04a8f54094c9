// The choice of what a report covers: the sample range by sample numbers or by dates, and the
// current characteristic.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "basic/dates.h"
#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// What ValidateRange found.
enum class RangeCheck { kTooMany = -1, kIncorrect = 0, kAccepted = 1 };

// ValidateRange: the two range texts of the sample selection screen in its selection mode
// (1 sample numbers, 2 dates) against the samples of the current study (the sample file is
// opened as file 3 and NS counted). Only an accepted range changes range from and to and
// the two range dates; a refused one leaves the range chosen before.
RangeCheck ValidateRange(Pc& pc, ManagerState& s);

// SelectSampleRange: samples menu option 3, the screen "REPORT - SAMPLE SELECTION". An
// accepted range sets the range-chosen flag.
void SelectSampleRange(Pc& pc, ManagerState& s);

// ChooseCharacteristic: the characteristic list with its heading at row list_row (3 for the
// samples menu, 13 for the product menu) and the choice at row 16, column 63. A product with
// one characteristic makes it current without the list. False when left with F2 (the exit
// flag is then 2 and nothing changed); otherwise the chosen characteristic is current and its
// record read.
bool ChooseCharacteristic(Pc& pc, ManagerState& s, int list_row);

}  // namespace spc

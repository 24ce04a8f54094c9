// The choice of what a report covers: the sample range by sample numbers or by dates, and the
// current characteristic.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/pc.h"
#include "store/manager_state.h"

namespace spc {

// NormaliseDate: a month, a day and a year separated by "-" or "/" (blanks around the whole
// text ignored), the year in two digits (80-99 for 19yy, 00-79 for 20yy) or four, as
// mm-dd-yyyy. Nothing for a month outside 1-12, a day the month does not have, a year outside
// 1980-2099, or any other text.
std::optional<std::string> NormaliseDate(std::string_view text);

// The comparison key of a stored date text mm-dd-yyyy: its year in four digits, its month and
// its day, so that keys compare as the dates do.
std::string DateKey(std::string_view date);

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

// The print masks of a characteristic's values: as many "#" before the point as it has digits
// left of it, and after the point as many as digits right, blank-padded and cut to a width.
#pragma once

#include <string>

namespace spc {

// Values and limits: digits right decimals, 8 characters.
std::string ValueMask(int digits_left, int digits_right);
// A centre line (a mean): one decimal more, 9 characters.
std::string CentreValueMask(int digits_left, int digits_right);

}  // namespace spc

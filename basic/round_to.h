// Rounding of the values typed for a characteristic to its digits right of the point.
#pragma once

namespace spc {

// Rounds to `decimals` places with halves away from zero, in single precision as the stored
// values are: truncate(value x 10^decimals + 1/2 x sign(value)) / 10^decimals. A value whose
// scaled form has no fraction left in a single is returned as it is.
float RoundTo(float value, int decimals);

}  // namespace spc

// Rounding as BASIC does it, and the one conversion of a typed or stored number to an
// integer.
#pragma once

#include <climits>
#include <cmath>

namespace spc {

// A number as an int without undefined behaviour: the fraction dropped, values beyond the
// int range held at its ends, NaN as 0. Every conversion of a typed or stored number to an
// integer goes through here, so a field typed as 9E9 is just out of every range.
inline int SaturatingInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

// CINT: to the nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4).
inline int RoundHalfEven(double value) {
  return SaturatingInt(std::nearbyint(value));
}

}  // namespace spc

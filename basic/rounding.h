// Rounding as BASIC does it.
#pragma once

#include <cmath>

namespace spc {

// CINT: to the nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4).
inline int RoundHalfEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace spc

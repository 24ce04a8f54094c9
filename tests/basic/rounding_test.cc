/*
 * Checks two conversions from double to int: RoundHalfEven goes to the nearest number and
 * SaturatingInt drops the fraction, so 7.6 gives 8 and 7.
 */
#include "basic/rounding.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace spc {
namespace {

TEST(Rounding, HalvesToEvenAndHugeValuesHeldAtTheEnds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int round_half_even;
    int saturating;
  };
  // A plain cast of NaN or of a value beyond int is undefined in C++; here both functions must
  // give 0 or the nearer end.
  const Case cases[] = {
      {2.5, 2, 2},
      {3.5, 4, 3},
      {-2.5, -2, -2},
      {-0.4, 0, 0},
      {7.6, 8, 7},
      {9e9, INT_MAX, INT_MAX},
      {-9e9, INT_MIN, INT_MIN},
      {inf, INT_MAX, INT_MAX},
      {-inf, INT_MIN, INT_MIN},
      {nan, 0, 0},
      {2147483647.4, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundHalfEven(c.value), c.round_half_even);
    EXPECT_EQ(SaturatingInt(c.value), c.saturating);
  }
}

}  // namespace
}  // namespace spc

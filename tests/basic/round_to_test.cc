#include "basic/round_to.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace spc {
namespace {

TEST(RoundTo, RoundsHalvesAwayFromZeroInSinglePrecision) {
  struct Case {
    float value;
    int decimals;
    float want;
  };
  const Case cases[] = {
      {10.125f, 2, 10.13f},   {-10.125f, 2, -10.13f},    {10.124f, 2, 10.12f}, {2.5f, 0, 3.0f},
      {-2.5f, 0, -3.0f},      {3.5f, 0, 4.0f},           {0.5f, 0, 1.0f},      {0.49f, 0, 0.0f},
      {1.005f, 2, 1.01f},     {0.0f, 3, 0.0f},           {7.0f, 3, 7.0f},      {-0.0004f, 3, 0.0f},
      {0.00005f, 4, 0.0001f}, {123.4567f, 7, 123.4567f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundTo(c.value, c.decimals), c.want) << c.value << " to " << c.decimals;
  }
}

TEST(RoundTo, LeavesValuesWithoutRoomForMoreDecimalsAlone) {
  // 16777215 x 10 needs more than a single's 24 bits: nothing left to round.
  EXPECT_EQ(RoundTo(16777215.0f, 1), 16777215.0f);
  EXPECT_EQ(RoundTo(FLT_MAX, 7), FLT_MAX);
  EXPECT_TRUE(std::isinf(RoundTo(INFINITY, 2)));
  EXPECT_EQ(RoundTo(5e-10f, 2), 0.0f);
  // No negative zero in the files, whether rounded to zero or typed as -0.
  EXPECT_FALSE(std::signbit(RoundTo(-0.0004f, 3)));
  EXPECT_FALSE(std::signbit(RoundTo(-0.0f, 2)));
}

}  // namespace
}  // namespace spc

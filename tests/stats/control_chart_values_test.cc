#include "stats/control_chart_values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "store/records.h"

namespace spc {
namespace {

// Twenty weekly costs of processing mortgage loan applications, a textbook individuals-chart
// example: mean 300.5, mean moving range 148 / 19 = 7.7894...
constexpr float kMean = 300.5f;
constexpr float kMeanRange = 148.0f / 19.0f;

TEST(ComputeControlValues, CalculatedLimitsUseTheSingleFactors) {
  ControlValues v = ComputeControlValues(kMean, kMeanRange, kNotSpecified, 0, 0);
  EXPECT_FALSE(v.stored);
  // 2.66 x 148 / 19 = 20.72 and 3.27 x 148 / 19 = 25.4715...
  EXPECT_FLOAT_EQ(v.ucl, 321.22f);
  EXPECT_FLOAT_EQ(v.lcl, 279.78f);
  EXPECT_FLOAT_EQ(v.uclr, 25.471579f);
  EXPECT_EQ(v.xbar, kMean);
  EXPECT_EQ(v.rbar, kMeanRange);
  // The single products, not those of the exact decimal factors.
  EXPECT_EQ(v.ucl, kMean + 2.66f * kMeanRange);
  EXPECT_EQ(v.uclr, 3.27f * kMeanRange);
}

TEST(ComputeControlValues, StoredLimitsGiveTheirCentreValues) {
  struct Case {
    float lcl_x, ucl_x, ucl_r;
    float xbar, rbar;
  };
  const Case cases[] = {
      {8, 12, 3.27f, 10, 1},
      {-5, 1, 6.54f, -2, 2},  // LCL may be negative
      {10, 10, 0, 10, 0},     // a degenerate set still computes
  };
  for (const Case& c : cases) {
    ControlValues v = ComputeControlValues(kMean, kMeanRange, c.lcl_x, c.ucl_x, c.ucl_r);
    EXPECT_TRUE(v.stored);
    EXPECT_EQ(v.ucl, c.ucl_x);
    EXPECT_EQ(v.lcl, c.lcl_x);
    EXPECT_EQ(v.uclr, c.ucl_r);
    EXPECT_FLOAT_EQ(v.xbar, c.xbar) << c.lcl_x << " " << c.ucl_x;
    EXPECT_FLOAT_EQ(v.rbar, c.rbar) << c.ucl_r;
  }
}

TEST(ChartCoordinates, CellCentresAndTextCellsOfBothDisplays) {
  struct Case {
    int cw, ch;
    int x10, x40, y4, y10, y16, y24;
  };
  // 8 x 8: 76, 316, 28, 76, 124, 188; 9 x 14: int(85.5), int(355.5), 49, 133, 217, 329.
  const Case cases[] = {{8, 8, 76, 316, 28, 76, 124, 188}, {9, 14, 85, 355, 49, 133, 217, 329}};
  for (const Case& c : cases) {
    EXPECT_EQ(ColumnCentre(c.cw, 10), c.x10);
    EXPECT_EQ(ColumnCentre(c.cw, 40), c.x40);
    EXPECT_EQ(RowCentre(c.ch, 4), c.y4);
    EXPECT_EQ(RowCentre(c.ch, 10), c.y10);
    EXPECT_EQ(RowCentre(c.ch, 16), c.y16);
    EXPECT_EQ(RowCentre(c.ch, 24), c.y24);
    // A cell's centre lies in that cell; its first and last pixel too.
    EXPECT_EQ(TextColumn(c.cw, c.x10), 10);
    EXPECT_EQ(TextRow(c.ch, c.y24), 24);
    EXPECT_EQ(TextColumn(c.cw, 0), 1);
    EXPECT_EQ(TextColumn(c.cw, c.cw - 1), 1);
    EXPECT_EQ(TextColumn(c.cw, c.cw), 2);
    EXPECT_EQ(TextRow(c.ch, c.ch * 3 - 1), 3);
  }
}

TEST(ChartCoordinates, SampleAxisEndsAtTheNextMultipleOf25) {
  const int cases[][2] = {{0, 25},  {1, 25},  {2, 25},  {25, 25},
                          {26, 50}, {50, 50}, {51, 75}, {100, 100}};
  for (const auto& c : cases) EXPECT_EQ(SampleAxisEnd(c[0]), c[1]) << c[0];
}

TEST(ChartCoordinates, PointsOfTheTextbookSetOnTheIndividualsHalf) {
  // 640 x 200: X1 76, X2 316, YT 28, YB 76; values 279.78 .. 321.22 (the limits).
  ChartAxes a{279.78f, 321.22f, 25, 76, 316, 28, 76};
  struct Case {
    float sample;
    int x;
  };
  // 76 + 240 s / 25: 85.6, 95.2, 268 and the end.
  for (Case c : {Case{1, 86}, Case{2, 95}, Case{20, 268}, Case{25, 316}, Case{0, 76}})
    EXPECT_EQ(PointX(a, c.sample), c.x) << c.sample;
  struct VCase {
    float value;
    int y;
  };
  // 28 + 48 (321.22 - v) / 41.44: 310 gives 40.996, 288 gives 66.47, 314 gives 36.36.
  for (VCase c : {VCase{321.22f, 28}, VCase{279.78f, 76}, VCase{300.5f, 52}, VCase{310, 41},
                  VCase{288, 66}, VCase{314, 36}})
    EXPECT_EQ(PointY(a, c.value), c.y) << c.value;
}

TEST(ChartCoordinates, HalvesGoToTheEvenPixel) {
  // 0 + 10 s / 4: 2.5 and 7.5 go to 2 and 8.
  ChartAxes a{0, 4, 4, 0, 10, 0, 10};
  EXPECT_EQ(PointX(a, 1), 2);
  EXPECT_EQ(PointX(a, 3), 8);
  EXPECT_EQ(PointY(a, 3), 2);
  EXPECT_EQ(PointY(a, 1), 8);
}

TEST(ChartCoordinates, ZeroHeightAxesAreWidenedAroundTheirValue) {
  // All individuals 10 with calculated limits: UCL = LCL = 10.
  ChartAxes a{10, 10, 25, 76, 316, 28, 76};
  WidenIndividualsAxis(a, 2);
  EXPECT_FLOAT_EQ(a.vmin, 9.97f);
  EXPECT_FLOAT_EQ(a.vmax, 10.03f);
  EXPECT_EQ(PointY(a, 10), 52);  // the middle of 28..76

  ChartAxes r{0, 0, 25, 76, 316, 124, 188};
  WidenRangeAxis(r, 1);
  EXPECT_EQ(r.vmin, 0);
  EXPECT_FLOAT_EQ(r.vmax, 0.4f);
  EXPECT_EQ(PointY(r, 0), 188);

  // A value so large that a step of the decimals is lost in a single still opens the axis.
  ChartAxes big{1e9f, 1e9f, 25, 76, 316, 28, 76};
  WidenIndividualsAxis(big, 3);
  EXPECT_LT(big.vmin, big.vmax);
  EXPECT_EQ(PointY(big, 1e9f), 52);

  // An axis with height is left alone.
  ChartAxes fine{1, 2, 25, 76, 316, 28, 76};
  WidenIndividualsAxis(fine, 2);
  WidenRangeAxis(fine, 2);
  EXPECT_EQ(fine.vmin, 1);
  EXPECT_EQ(fine.vmax, 2);
}

TEST(RoundForLabel, NearestMultipleWithHalvesToEven) {
  struct Case {
    float value;
    int decimals;
    float want;
  };
  const Case cases[] = {
      {265.96667f, 0, 266}, {307.40667f, 0, 307}, {300.5f, 1, 300.5f}, {7.7894737f, 1, 7.8f},
      {2.5f, 0, 2},         {3.5f, 0, 4},         {-2.5f, 0, -2},      {0.125f, 2, 0.12f},
      {0.375f, 2, 0.38f},   {-1.25f, 1, -1.2f},   {10.0f, 3, 10.0f},   {0.0f, 2, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(RoundForLabel(c.value, c.decimals), c.want) << c.value << " " << c.decimals;
}

TEST(RoundForLabel, ValuesBeyondA32BitWholeNumberStayWhole) {
  // 3e7 x 100 = 3e9 does not fit: the value comes back unrounded instead of overflowing.
  EXPECT_EQ(RoundForLabel(3e7f, 2), 3e7f);
  EXPECT_EQ(RoundForLabel(-3e7f, 2), -3e7f);
  EXPECT_EQ(RoundForLabel(1e12f, 0), 1e12f);
  // Just inside the range it still rounds.
  EXPECT_FLOAT_EQ(RoundForLabel(123456.78f, 1), 123456.8f);
  EXPECT_EQ(RoundForLabel(2147483520.0f, 0), 2147483520.0f);
}

}  // namespace
}  // namespace spc

// The histogram's fitted normal curves of both sigmas, its mean line and their legend.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "capability/pk_cap.h"
#include "tests/capability/capability_block.h"

namespace spc::test {
namespace {

// Michelson's speeds of light, 900 +200 -150, in the 7 automatic cells of 20 readings (the
// block's default): 615 to 1105, 70 wide, 6 readings in the fullest.
const std::vector<float> kMichelson = {850,  740, 900, 1070, 930, 850, 950,  980,  980, 880,
                                       1000, 980, 930, 650,  760, 810, 1000, 1000, 960, 960};
const Readings kSpeeds{.values = kMichelson, .nominal = 900, .upper_slot = 200, .lower_slot = -150};

bool Set(const Bitmap& f, int x, int y) {
  return f.pixels[static_cast<size_t>(y * f.width + x)] != 0;
}

// Any pixel set within one of (x, y).
bool Near(const Bitmap& f, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (Set(f, x + dx, y + dy)) return true;
  return false;
}

// The curves are the counts a 70-wide cell would hold, 20 x 70 x density / sigma, on a count
// scale of 7 (the within curve's peak, 6.84, passes the fullest cell). Worked out by hand on
// the 640 x 200 screen: the plotting area runs from x 76 to 572 and y 36 (count 7) to 156
// (count 0) over the values 602.75 to 1117.25 (the cells and 1100 with a fortieth each side).
// At x 472 (1013.52) the overall curve (s = 104.926) stands at count 3.2411, y 100; at x 478
// (1019.74) the within one (81.6536) at 2.7273, y 109, the overall one at 3.0502, y 104.
TEST(PkCapHistogram, FittedCurvesOfBothSigmasOnTheCountScale) {
  TestPc t;
  SharedBlock b = CapabilityBlock("HIS", 2, kSpeeds);
  b.histogram_cells = 7;
  RunCapability(t, b);
  const Graphics& g = t.pc().graphics();
  ASSERT_EQ(g.mode(), ScreenMode::kGraphics640);
  const auto y_of = [](double count) {
    return static_cast<int>(std::lround(156 - 120 * count / 7));
  };
  const auto count = [](double v, double sigma) {
    const double z = (v - 909) / sigma;
    return 20 * 70 * std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi) / sigma;
  };
  const auto value = [](int x) { return 602.75 + 514.5 * (x - 76) / 496; };
  EXPECT_EQ(GraphicsRow(g, 5).substr(1, 5), "    7");
  EXPECT_TRUE(Near(g.frame(), 472, y_of(count(value(472), 104.926))));
  EXPECT_TRUE(Near(g.frame(), 478, y_of(count(value(478), 81.6536))));
  EXPECT_TRUE(Near(g.frame(), 478, y_of(count(value(478), 104.926))));
  EXPECT_FALSE(Near(g.frame(), 478, 114));  // below both curves, inside a hollow bar
  EXPECT_EQ(GraphicsRow(g, 7).substr(73, 7), "OVERALL");
  EXPECT_EQ(GraphicsRow(g, 10).substr(73, 6), "WITHIN");
  EXPECT_EQ(GraphicsRow(g, 12).substr(75, 4), "MEAN");
}

// The mean's dotted line stands at 909: x 76 + 496 (909 - 602.75) / 514.5 = 371, from the top
// of the limit lines to the axis, with every other pair of pixels set.
TEST(PkCapHistogram, MeanLineIsDotted) {
  TestPc t;
  SharedBlock b = CapabilityBlock("HIS", 2, kSpeeds);
  b.histogram_cells = 7;
  RunCapability(t, b);
  const Bitmap& f = t.pc().graphics().frame();
  int set = 0, clear = 0;
  for (int y = 120; y < 150; ++y) (Set(f, 371, y) ? set : clear) += 1;
  EXPECT_EQ(set, 16);  // rows 120 to 149 hold no bar top and no curve at x 371
  EXPECT_EQ(clear, 14);
}

// The count scale follows the curves to twice the fullest cell at most: readings 1 to 20 in
// order have a within sigma of 1 / 1.128 and a peak of 20 x 4.75 / 0.8865 sqrt(2 pi) = 42.8
// over a fullest cell of 5, so the scale ends at 10. Readings all equal have no curve and
// the scale ends at the fullest cell.
TEST(PkCapHistogram, CountScaleReachesTheCurvesUpToTwiceTheFullestCell) {
  std::vector<float> rising;
  for (int i = 1; i <= 20; ++i) rising.push_back(static_cast<float>(i));
  struct Case {
    std::vector<float> values;
    const char* top;
  };
  const Case cases[] = {{rising, "   10"}, {std::vector<float>(20, 7.0f), "   20"}};
  for (const Case& c : cases) {
    TestPc t;
    RunCapability(t, CapabilityBlock("HIS", 2, {.values = c.values, .upper_slot = 30}));
    EXPECT_EQ(GraphicsRow(t.pc().graphics(), 5).substr(1, 5), c.top);
  }
}

}  // namespace
}  // namespace spc::test

#include "stats/zone_scores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spc {
namespace {

TEST(ZoneScores, TheBandOfAValue) {
  struct Case {
    float value;
    int score;
  };
  // Centre 10, sigma 0.5: bands end at 10.5, 11 and 11.5 (and as far below).
  const Case cases[] = {{10, 1}, {10.25f, 1}, {10.5f, 1}, {9.5f, 1},  {10.75f, 2}, {11, 2},
                        {9, 2},  {11.25f, 4}, {8.5f, 4},  {11.5f, 4}, {11.6f, 8},  {7, 8}};
  for (const Case& c : cases) EXPECT_EQ(ZoneScore(c.value, 10, 0.5f), c.score) << c.value;
  EXPECT_FLOAT_EQ(ZoneSigma(1.128f), 1.0f);
  EXPECT_FLOAT_EQ(ZoneSigma(0.564f), 0.5f);
}

// Worked by hand with centre 10 and sigma 1; the skipped and deleted rows are passed over
// and keep their place in the rows.
TEST(ZoneScores, SumsRunOnOneSideAndSignalAtEight) {
  const std::string letters = "TTSTTTFTTTTT";
  const std::vector<float> values = {10.5f, 11.5f, 0, 12, 9.2f, 7.5f, 40, 6, 8.9f, 10, 13, 12.5f};
  struct Want {
    int row;
    ZoneSide side;
    int score, sum;
    bool signal;
  };
  const Want want[] = {
      {0, ZoneSide::kAbove, 1, 1, false},
      {1, ZoneSide::kAbove, 2, 3, false},
      {3, ZoneSide::kAbove, 2, 5, false},  // two sigma exactly: the inner band
      {4, ZoneSide::kBelow, 1, 1, false},  // the other side: the sum starts again
      {5, ZoneSide::kBelow, 4, 5, false},
      {7, ZoneSide::kBelow, 8, 13, true},     // beyond three sigma
      {8, ZoneSide::kBelow, 2, 2, false},     // after a signal the sum starts again
      {9, ZoneSide::kOnCentre, 1, 3, false},  // on the line: no side, the sum goes on
      {10, ZoneSide::kAbove, 4, 4, false},    // crossing from below starts again
      {11, ZoneSide::kAbove, 4, 8, true},     // eight exactly is a signal
  };
  std::vector<SampleFlag> flags;
  for (char c : letters) flags.push_back(DecodeSampleFlag(c));
  const std::vector<ZonePoint> got = ScoreZones(flags, values, 10, 1);
  ASSERT_EQ(got.size(), std::size(want));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].row, want[i].row) << i;
    EXPECT_EQ(got[i].side, want[i].side) << i;
    EXPECT_EQ(got[i].score, want[i].score) << i;
    EXPECT_EQ(got[i].sum, want[i].sum) << i;
    EXPECT_EQ(got[i].signal, want[i].signal) << i;
  }
}

TEST(ZoneScores, APointOnTheLineFirstTakesTheSideOfTheNext) {
  // On the line, then below: the first score counts towards the side the points take.
  const std::vector<SampleFlag> flags(4, SampleFlag::kValid);
  const std::vector<ZonePoint> got =
      ScoreZones(flags, std::vector<float>{10, 7.5f, 7.5f, 12}, 10, 1);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[1].sum, 5);
  EXPECT_TRUE(got[2].signal);  // 1 + 4 + 4 = 9
  EXPECT_EQ(got[3].sum, 2);
}

TEST(ZoneScores, WithoutSpreadNothingIsScored) {
  const std::vector<SampleFlag> flags(9, SampleFlag::kValid);
  EXPECT_TRUE(ScoreZones(flags, std::vector<float>(9, 5.0f), 5, 0).empty());
}

}  // namespace
}  // namespace spc

#include "stats/histogram.h"

#include <gtest/gtest.h>

#include <vector>

namespace spc {
namespace {

TEST(DefaultCellCount, IsTheRootOfTheReadingsWithinFiveAndTwelve) {
  const std::pair<int, int> cases[] = {{50, 7}, {10, 5}, {200, 12}, {0, 5},    {25, 5},
                                       {36, 6}, {35, 5}, {143, 11}, {144, 12}, {600, 12}};
  for (auto [n, cells] : cases) EXPECT_EQ(DefaultCellCount(n), cells) << n;
}

TEST(ParseCellSetupText, ReadsTheSixNumbers) {
  auto a = ParseCellSetupText(" 1/ 0/ 0/ 0/ 0/ 0/");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->option, CellOption::kAutomatic);
  auto b = ParseCellSetupText(" 3/ 10.5/ .25/ 0/ 0/ 0/");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->option, CellOption::kBoundary);
  EXPECT_FLOAT_EQ(b->first, 10.5f);
  EXPECT_FLOAT_EQ(b->width, 0.25f);
  auto c = ParseCellSetupText(" 2/-1.5E-02/ 1/ 1/ 3/ 9/");
  ASSERT_TRUE(c);
  EXPECT_FLOAT_EQ(c->first, -0.015f);
  EXPECT_TRUE(c->plot_range);
  EXPECT_FLOAT_EQ(c->plot_to, 9);
  for (const char* bad : {"", " 1/ 0/ 0/", " 4/ 0/ 0/ 0/ 0/ 0/", " 0/ 0/ 0/ 0/ 0/ 0/"})
    EXPECT_FALSE(ParseCellSetupText(bad)) << bad;
}

// Michelson's 1879 speeds of light (first run): cells of 50 from 625 hold, counted by hand
// with the upper boundary in the cell, 1 0 2 1 2 2 5 6 1.
TEST(MakeHistogram, ACellHoldsItsUpperBoundary) {
  const std::vector<float> speeds = {850,  740, 900, 1070, 930, 850, 950,  980,  980, 880,
                                     1000, 980, 930, 650,  760, 810, 1000, 1000, 960, 960};
  CellSetup s;
  s.option = CellOption::kBoundary;
  s.first = 625;
  s.width = 50;
  auto h = MakeHistogram(speeds, 9, s, 1);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->counts, (std::vector<int>{1, 0, 2, 1, 2, 2, 5, 6, 1}));
  EXPECT_EQ(h->below + h->above, 0);

  // Boundaries at 650, 700, ...: 650 is the upper boundary of the first cell, so it falls
  // below the cells; 1000 lies in the cell ending at 1000, 1070 above the last (1050).
  s.first = 650;
  h = MakeHistogram(speeds, 8, s, 1);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->below, 1);
  EXPECT_EQ(h->above, 1);
  EXPECT_EQ(h->counts, (std::vector<int>{0, 1, 1, 3, 2, 3, 8, 0}));
}

TEST(MakeHistogram, MidvaluesAndDecimalBoundaries) {
  // Midvalue 10.6 of the first cell, width .2: cells (10.5, 10.7], (10.7, 10.9], ...
  const std::vector<float> r = {10.7f, 10.71f, 10.9f, 10.5f, 11.1f, 11.3f, 11.31f};
  CellSetup s;
  s.option = CellOption::kMidvalue;
  s.first = 10.6f;
  s.width = 0.2f;
  auto h = MakeHistogram(r, 5, s, 0.01f);
  ASSERT_TRUE(h);
  EXPECT_FLOAT_EQ(h->boundaries.front(), 10.5f);
  EXPECT_FLOAT_EQ(h->Midvalue(0), 10.6f);
  EXPECT_EQ(h->counts, (std::vector<int>{1, 2, 1, 1, 1}));  // 11.31 is in (11.3, 11.5]
  EXPECT_EQ(h->below, 1);                                   // 10.5 is on the first boundary
  EXPECT_EQ(h->above, 0);
}

TEST(MakeHistogram, AutomaticCellsCentreTheExtremes) {
  const std::vector<float> r = {1, 2, 3, 4, 5, 5, 9};
  auto h = MakeHistogram(r, 5, CellSetup{}, 1);
  ASSERT_TRUE(h);
  EXPECT_FLOAT_EQ(h->width, 2);
  EXPECT_FLOAT_EQ(h->Midvalue(0), 1);
  EXPECT_FLOAT_EQ(h->Midvalue(4), 9);
  EXPECT_EQ(h->counts, (std::vector<int>{2, 2, 2, 0, 1}));  // (0,2] (2,4] (4,6] (6,8] (8,10]

  // All equal: cells of the resolution with the readings in the middle one.
  const std::vector<float> same = {2.5f, 2.5f, 2.5f};
  h = MakeHistogram(same, 5, CellSetup{}, 0.1f);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->counts, (std::vector<int>{0, 0, 3, 0, 0}));
}

TEST(MakeHistogram, AWidthOfZeroOrBelowIsNoHistogram) {
  const std::vector<float> r = {1, 2, 3};
  for (float w : {0.0f, -1.0f}) {
    CellSetup s;
    s.option = CellOption::kBoundary;
    s.width = w;
    EXPECT_FALSE(MakeHistogram(r, 5, s, 1)) << w;
  }
}

}  // namespace
}  // namespace spc

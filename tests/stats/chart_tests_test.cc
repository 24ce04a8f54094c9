#include "stats/chart_tests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/records.h"

namespace spc {
namespace {

// Samples from a text of flags and the values and moving ranges beside them.
std::vector<ChartSample> Samples(const std::string& flags, const std::vector<float>& values,
                                 const std::vector<float>& ranges = {}) {
  std::vector<ChartSample> s;
  for (size_t i = 0; i < flags.size(); ++i)
    s.push_back({DecodeSampleFlag(flags[i]), values[i], i < ranges.size() ? ranges[i] : 0.0f});
  return s;
}

// Moving ranges as the data manager computes them: |y(i) - y(previous valid)|, 0 for the
// first valid sample and for skipped or deleted ones.
std::vector<ChartSample> WithRanges(const std::string& flags, const std::vector<float>& values) {
  std::vector<ChartSample> s = Samples(flags, values);
  bool have = false;
  float last = 0;
  for (ChartSample& x : s) {
    if (x.flag != SampleFlag::kValid) continue;
    x.range = have ? (x.value > last ? x.value - last : last - x.value) : 0.0f;
    have = true;
    last = x.value;
  }
  return s;
}

const ControlValues kCalculated{13, 7, 10, 4, 1.5f, false};
const ControlValues kStored{12, 8, 10, 3.27f, 1, true};
const ControlValues kWide{30, -10, 10, 10, 1.5f, false};

// The textbook mortgage-cost set: in control, no signal.
TEST(RunChartTests, TextbookSetInControlGivesNoSignal) {
  std::vector<float> y{310, 288, 297, 298, 307, 303, 294, 297, 308, 306,
                       294, 299, 297, 299, 314, 295, 293, 306, 301, 304};
  auto s = WithRanges(std::string(20, 'T'), y);
  ControlValues cv = ComputeControlValues(300.5f, 148.0f / 19.0f, kNotSpecified, 0, 0);
  EXPECT_EQ(RunChartTests(s, cv), "");
}

TEST(RunChartTests, FirstSignalNamesTheMessage) {
  struct Case {
    const char* name;
    std::string flags;
    std::vector<float> values;
    ControlValues limits;
    std::string want;
  };
  const Case cases[] = {
      {"one valid sample", "TFS", {10, 10, 10}, kCalculated, "INSUFFICIENT DATA"},
      {"no sample", "", {}, kCalculated, "INSUFFICIENT DATA"},
      {"above UCL", "TTTT", {10, 11, 13.5f, 10}, kCalculated, "INDIV. BEYOND CONTROL LIMIT"},
      {"below LCL", "TTTT", {10, 11, 6.5f, 10}, kCalculated, "INDIV. BEYOND CONTROL LIMIT"},
      {"on the limits is inside", "TTT", {13, 10, 10}, kCalculated, ""},
      // 8 to 12.5: range 4.5 above 4, both values inside.
      {"range above UCLR", "TTT", {8, 12.5f, 10}, kCalculated, "RANGE BEYOND CONTROL LIMIT"},
      // The individual of a sample is tested before its moving range: 13.5 after 9.
      {"individual before range", "TT", {9, 13.5f}, kCalculated, "INDIV. BEYOND CONTROL LIMIT"},
      // An earlier range signal wins over a later individual.
      {"earlier sample first",
       "TTTT",
       {8, 12.5f, 12.5f, 14},
       kCalculated,
       "RANGE BEYOND CONTROL LIMIT"},
      {"deleted beyond limit", "TFT", {10, 20, 10}, kCalculated, ""},
      {"skipped beyond limit", "TST", {10, 20, 10}, kCalculated, ""},
      {"run below",
       "TTTTTTT",
       {9, 9.5f, 9, 9.5f, 9, 9.5f, 9},
       kCalculated,
       "RUN BELOW CENTRE LINE"},
      {"run above",
       "TTTTTTT",
       {11, 10.5f, 11, 10.5f, 11, 10.5f, 11},
       kCalculated,
       "RUN ABOVE CENTRE LINE"},
      {"six above is no run", "TTTTTT", {11, 10.5f, 11, 10.5f, 11, 10.5f}, kCalculated, ""},
      // On the centre line breaks a run: the comparisons are strict.
      {"centre breaks run", "TTTTTTT", {11, 10.5f, 11, 10, 11, 10.5f, 11}, kCalculated, ""},
      // Deleted and skipped samples between do not break it.
      {"run across deleted",
       "TTTFTSTTT",
       {9, 9.5f, 9, 20, 9.5f, 1, 9, 9.5f, 9},
       kCalculated,
       "RUN BELOW CENTRE LINE"},
      // Steps of 1 and 2 keep the moving ranges about rbar, so only the trend fires.
      {"upward trend", "TTTTTTTT", {5, 6, 8, 9, 11, 12, 14, 15}, kWide, "UPWARD TREND"},
      {"downward trend", "TTTTTTTT", {15, 14, 12, 11, 9, 8, 6, 5}, kWide, "DOWNWARD TREND"},
      {"equal breaks trend", "TTTTTTTT", {5, 6, 8, 9, 9, 12, 14, 15}, kWide, ""},
      {"seven rising is no trend", "TTTTTTT", {5, 6, 8, 9, 11, 12, 14}, kWide, ""},
      {"trend across skipped", "TTTTSTTTT", {5, 6, 8, 9, 0, 11, 12, 14, 15}, kWide, "UPWARD TREND"},
  };
  for (const Case& c : cases) {
    auto s = WithRanges(c.flags, c.values);
    EXPECT_EQ(RunChartTests(s, c.limits), c.want) << c.name;
  }
}

TEST(RunChartTests, MovingRangeRunsAndTrends) {
  // Ranges are given directly; the first valid sample's range never counts.
  struct Case {
    const char* name;
    std::vector<float> ranges;
    std::string want;
  };
  const float x = 10;  // every individual on the centre line: no individual signal
  const Case cases[] = {
      {"run below rbar", {0, 1, 1, 1, 1, 1, 1, 1}, "RUN BELOW RBAR"},
      {"run above rbar", {0, 2, 2, 2, 2, 2, 2, 2}, "RUN ABOVE RBAR"},
      // h(1) below rbar is not a range: six after it are no run.
      {"first range is none", {1, 1, 1, 1, 1, 1, 1}, ""},
      {"on rbar breaks", {0, 1, 1, 1, 1.5f, 1, 1, 1}, ""},
      {"downward ranges", {0, 3.5f, 3, 2.5f, 2.2f, 1.8f, 1.2f, 0.9f, 0.5f, 2}, "DOWNWARD TREND"},
      {"upward ranges", {0, 0.5f, 0.9f, 1.2f, 1.8f, 2.2f, 2.5f, 3, 3.5f, 1}, "UPWARD TREND"},
      // Seven decreasing then an equal one.
      {"equal range breaks", {0, 3.5f, 3, 2.5f, 2.2f, 1.8f, 1.2f, 0.9f, 0.9f, 2}, ""},
      // Starting at h(1) a falling set of eight is only seven moving ranges.
      {"trend through first", {3.9f, 3.5f, 3, 2.5f, 2.2f, 1.8f, 1.2f, 0.9f, 2}, ""},
  };
  for (const Case& c : cases) {
    std::vector<float> values(c.ranges.size(), x);
    auto s = Samples(std::string(c.ranges.size(), 'T'), values, c.ranges);
    EXPECT_EQ(RunChartTests(s, kCalculated), c.want) << c.name;
  }
}

TEST(RunChartTests, StoredLimitsTestOnlyTheLastEightValidSamples) {
  struct Case {
    const char* name;
    std::string flags;
    std::vector<float> values;
    std::string want;
  };
  const Case cases[] = {
      // An old value beyond the limit is not tested, the latest is.
      {"old beyond limit", "TTTT", {13, 10, 10.5f, 10}, ""},
      {"latest beyond limit", "TTTT", {10, 10, 10.5f, 12.5f}, "INDIV. BEYOND CONTROL LIMIT"},
      // 8.5 to 11.9 is a range of 3.4 above 3.27.
      {"latest range", "TTT", {10, 8.5f, 11.9f}, "RANGE BEYOND CONTROL LIMIT"},
      // A deleted last sample: the latest valid one is tested.
      {"latest valid", "TTF", {10, 12.5f, 10}, "INDIV. BEYOND CONTROL LIMIT"},
      // Seven below the centre followed by two above: the run lies before the last eight.
      {"run too old", "TTTTTTTTT", {9, 9.5f, 9, 9.5f, 9, 9.5f, 9, 11, 11}, ""},
      {"run in last eight",
       "TTTTTTTTT",
       {11, 9, 9.5f, 9, 9.5f, 9, 9.5f, 9, 11},
       "RUN BELOW CENTRE LINE"},
      // Deleted samples do not count among the last eight.
      {"eight valid among deleted",
       "TFTTTFTTTTF",
       {9.5f, 1, 9, 9.5f, 9, 1, 9.5f, 9, 9.5f, 9.1f, 1},
       "RUN BELOW CENTRE LINE"},
      // Steps of 0.5 and 1.5 keep the moving ranges about rbar 1.
      {"trend in last eight",
       "TTTTTTTTTT",
       {11.5f, 11, 5.5f, 6, 7.5f, 8, 9.5f, 10, 11.5f, 12},
       "UPWARD TREND"},
      {"trend one too early", "TTTTTTTTT", {5.5f, 6, 7.5f, 8, 9.5f, 10, 11.5f, 12, 10}, ""},
  };
  for (const Case& c : cases) {
    auto s = WithRanges(c.flags, c.values);
    EXPECT_EQ(RunChartTests(s, kStored), c.want) << c.name;
  }
}

TEST(RunChartTests, MessagesAreWrittenWhole) {
  // Longer than twenty characters and kept so.
  EXPECT_EQ(kIndividualBeyondLimit.size(), 27u);
  auto s = WithRanges("TT", {9, 13.5f});
  EXPECT_EQ(RunChartTests(s, kCalculated).size(), 27u);
}

}  // namespace
}  // namespace spc

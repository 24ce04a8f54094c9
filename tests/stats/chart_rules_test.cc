#include "stats/chart_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/records.h"

namespace spc {
namespace {

// Samples from a text of flags, their values and, when given, their moving ranges.
std::vector<ChartSample> Samples(const std::string& flags, const std::vector<float>& values,
                                 const std::vector<float>& ranges = {}) {
  std::vector<ChartSample> s;
  for (size_t i = 0; i < flags.size(); ++i)
    s.push_back({DecodeSampleFlag(flags[i]), values[i], i < ranges.size() ? ranges[i] : 0.0f});
  return s;
}

// Moving ranges as the data manager computes them: |y(i) - y(previous valid)|.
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

std::vector<ChartSample> AllValid(const std::vector<float>& values) {
  return WithRanges(std::string(values.size(), 'T'), values);
}

// "X4 WE2+": the chart (X individuals, R moving ranges), the sample counted from 1, the rule
// and the side (+ above or rising, - below or falling).
std::string Describe(const std::vector<Signal>& signals) {
  static const char* const kNames[] = {"P1", "P2", "P3", "WE1", "WE2", "WE3", "WE4", "N1",
                                       "N2", "N3", "N4", "N5",  "N6",  "N7",  "N8"};
  std::string out;
  for (const Signal& s : signals) {
    if (!out.empty()) out += ' ';
    out += s.part == ChartPart::kIndividuals ? "X" : "R";
    out += std::to_string(s.sample + 1) + " " + kNames[static_cast<int>(s.rule)];
    if (s.side == Side::kHigh) out += '+';
    if (s.side == Side::kLow) out += '-';
  }
  return out;
}

std::vector<float> Repeat(std::vector<float> cycle, int times) {
  std::vector<float> v;
  for (int i = 0; i < times; ++i) v.insert(v.end(), cycle.begin(), cycle.end());
  return v;
}

std::vector<float> Join(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Centre 10 and sigma 1: the zones end at 11, 12 and the limits 13 (9, 8, 7 below). No moving
// range between 6.5 and 13.5 reaches the UCL of the ranges.
const ControlValues kZones{13, 7, 10, 8, 3, true};

struct Case {
  const char* name;
  std::vector<ChartSample> samples;
  std::string want;
};

void ExpectSignals(RuleSet set, const ControlValues& limits, const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(Describe(FindSignals(c.samples, limits, set)), c.want) << c.name;
}

TEST(FindSignals, WesternElectricRules) {
  ExpectSignals(
      RuleSet::kWesternElectric, kZones,
      {
          {"beyond 3 sigma on both sides", AllValid({10, 13.5f, 10, 6.5f, 10}), "X2 WE1+ X4 WE1-"},
          // 13 and 7 are beyond 2 sigma, but on opposite sides.
          {"on the limits is inside", AllValid({10, 13, 7, 10}), ""},
          {"2 of 3 beyond 2 sigma", AllValid({10, 12.5f, 10.5f, 12.5f}), "X4 WE2+"},
          {"2 of 3 below", AllValid({7.5f, 10, 7.5f}), "X3 WE2-"},
          // The pattern is complete at the second point; the third, inside, is not flagged.
          {"2 of 3 at the start", AllValid({12.5f, 12.5f, 10}), "X2 WE2+"},
          {"3 of 3 flags each from the second", AllValid({12.5f, 12.5f, 12.5f, 10}),
           "X2 WE2+ X3 WE2+"},
          {"2 beyond 2 sigma four apart", AllValid({12.5f, 10, 10, 12.5f}), ""},
          {"opposite sides do not add up", AllValid({12.5f, 7.5f, 10}), ""},
          {"on the 2 sigma line is not beyond", AllValid({12, 12.5f, 10}), ""},
          {"4 of 5 beyond 1 sigma", AllValid({11.5f, 11.5f, 10, 11.5f, 11.5f}), "X5 WE3+"},
          {"4 of 4 below at the start", AllValid({8.5f, 8.5f, 8.5f, 8.5f}), "X4 WE3-"},
          // Counting 11 as beyond would make 4 of 4 at the fourth point.
          {"on the 1 sigma line is not beyond", AllValid({11.5f, 11, 11.5f, 11.5f, 10.5f}), ""},
          {"8 in a row above, then a ninth", AllValid(Repeat({10.5f}, 9)), "X8 WE4+ X9 WE4+"},
          {"7 in a row is no signal", AllValid(Repeat({9.5f}, 7)), ""},
          {"the centre line breaks a run",
           AllValid(Join(Repeat({10.5f}, 4), Join({10}, Repeat({10.5f}, 4)))), ""},
          // Rows 4 (deleted, far above) and 8 (skipped) are not there: the eighth valid sample
          // is row 10.
          {"deleted and skipped passed over",
           WithRanges("TTTFTTTSTT", {9.5f, 9.5f, 9.5f, 20, 9.5f, 9.5f, 9.5f, 0, 9.5f, 9.5f}),
           "X10 WE4-"},
      });
}

TEST(FindSignals, NelsonRules) {
  const std::vector<float> alternating = Repeat({9.5f, 10.5f}, 7);  // 14 points
  const std::vector<float> pairs = Repeat({10.5f, 10.5f, 9.5f, 9.5f}, 4);
  ExpectSignals(
      RuleSet::kNelson, kZones,
      {
          {"beyond 3 sigma", AllValid({10, 13.5f, 10, 6.5f, 10}), "X2 N1+ X4 N1-"},
          {"9 in a row above, then a tenth", AllValid(Repeat({10.5f}, 10)), "X9 N2+ X10 N2+"},
          {"9 in a row below", AllValid(Repeat({9.5f}, 9)), "X9 N2-"},
          {"8 in a row is no signal", AllValid(Repeat({9.5f}, 8)), ""},
          {"6 rising, then a seventh", AllValid({9.2f, 9.4f, 9.6f, 9.8f, 10.2f, 10.4f, 10.6f}),
           "X6 N3+ X7 N3+"},
          {"6 falling", AllValid({10.6f, 10.4f, 10.2f, 9.8f, 9.6f, 9.4f}), "X6 N3-"},
          {"5 rising is no trend", AllValid({9.2f, 9.4f, 9.6f, 9.8f, 10.2f}), ""},
          {"an equal neighbour breaks a trend",
           AllValid({9.2f, 9.4f, 9.6f, 9.6f, 9.8f, 10.2f, 10.4f}), ""},
          {"14 alternating", AllValid(alternating), "X14 N4"},
          {"13 alternating is none",
           AllValid(std::vector<float>(alternating.begin(), alternating.end() - 1)), ""},
          // The fifteenth point lengthens the alternation and completes 15 within 1 sigma.
          {"two rules on one point", AllValid(Join(alternating, {9.5f})), "X14 N4 X15 N4 X15 N7"},
          {"an equal neighbour breaks an alternation",
           AllValid({9.5f, 10.5f, 9.5f, 10.5f, 9.5f, 10.5f, 10.5f, 9.5f, 10.5f, 9.5f, 10.5f, 9.5f,
                     10.5f, 9.5f}),
           ""},
          {"two steps up break an alternation",
           AllValid({9.5f, 10.5f, 9.5f, 10.5f, 9.5f, 10.5f, 10.8f, 9.5f, 10.5f, 9.5f, 10.5f, 9.5f,
                     10.5f, 9.5f}),
           ""},
          {"2 of 3 beyond 2 sigma", AllValid({10, 12.5f, 10.5f, 12.5f}), "X4 N5+"},
          {"4 of 5 beyond 1 sigma", AllValid({11.5f, 11.5f, 10, 11.5f, 11.5f}), "X5 N6+"},
          {"15 within 1 sigma", AllValid(std::vector<float>(pairs.begin(), pairs.begin() + 15)),
           "X15 N7"},
          {"14 within 1 sigma is none",
           AllValid(std::vector<float>(pairs.begin(), pairs.begin() + 14)), ""},
          // On the 1 sigma lines is within: neither beyond for rules 6 and 8 nor outside for 7.
          {"on the 1 sigma lines is within", AllValid(Repeat({11, 11, 9, 9}, 4)), "X15 N7 X16 N7"},
          {"8 beyond 1 sigma on both sides",
           AllValid({11.5f, 11.5f, 8.5f, 8.5f, 11.5f, 11.5f, 8.5f, 8.5f}), "X8 N8"},
          {"one within 1 sigma breaks them",
           AllValid({11.5f, 11.5f, 8.5f, 8.5f, 10.5f, 11.5f, 8.5f, 8.5f}), ""},
          // Both sides are not required; four of five on one side break rule 6 as well.
          {"8 beyond 1 sigma on one side", AllValid(Repeat({11.5f}, 8)),
           "X4 N6+ X5 N6+ X6 N6+ X7 N6+ X8 N6+ X8 N8"},
      });
}

// The chart's own tests, on every valid sample whatever the kind of limits. Individuals of
// 10.5, 12.5 and 11.5 in turn give moving ranges of 2, 1, 1: never 7 on one side of r-bar 1.5.
TEST(FindSignals, PackageTestsOnEverySample) {
  const ControlValues limits{13, 7, 10, 4, 1.5f, true};
  // Moving ranges 0.5 and 1 in turn about r-bar 0.75.
  const ControlValues trend_limits{13, 7, 10, 4, 0.75f, true};
  // Then 9.5, 11.5, 10.5, 8.5 twice: ranges of 1 and 2 in turn, runs of two at most.
  const std::vector<float> old_run = Join(Repeat({10.5f, 12.5f, 11.5f}, 2), {10.5f});
  const std::vector<float> after = Repeat({9.5f, 11.5f, 10.5f, 8.5f}, 2);
  ExpectSignals(
      RuleSet::kPackage, limits,
      {
          {"beyond the limits long before the last sample",
           AllValid({10, 13.5f, 10, 11, 9, 10, 12, 11, 9, 10, 6.5f, 10, 12, 11}), "X2 P1+ X11 P1-"},
          {"a run of 7 long before the last eight", AllValid(Join(old_run, after)), "X7 P2+"},
          {"a run of 9 flags its last three", AllValid(Join(Join(old_run, {12.5f, 11.5f}), after)),
           "X7 P2+ X8 P2+ X9 P2+"},
          {"6 above is no run",
           AllValid(Join({9.5f}, {12.5f, 11.5f, 10.5f, 12.5f, 11.5f, 10.5f, 9.5f})), ""},
      });
  ExpectSignals(
      RuleSet::kPackage, trend_limits,
      {
          {"upward trend", AllValid({7.5f, 8, 9, 9.5f, 10.5f, 11, 12, 12.5f}), "X8 P3+"},
          {"downward trend", AllValid({12.5f, 12, 11, 10.5f, 9.5f, 9, 8, 7.5f}), "X8 P3-"},
          {"7 rising is no trend", AllValid({7.5f, 8, 9, 9.5f, 10.5f, 11, 12}), ""},
      });
  // Individuals on the centre line; the moving ranges as given.
  auto ranges = [](std::vector<float> h) {
    return Samples(std::string(h.size(), 'T'), std::vector<float>(h.size(), 10), h);
  };
  ExpectSignals(RuleSet::kPackage, limits,
                {
                    {"range above its limit", ranges({0, 1, 4.5f, 1, 2}), "R3 P1+"},
                    {"run of 7 below r-bar", ranges({0, 1, 1, 1, 1, 1, 1, 1}), "R8 P2-"},
                    // The first valid sample's range is none: six after it are no run.
                    {"the first valid sample has no range", ranges({1, 1, 1, 1, 1, 1, 1}), ""},
                    {"upward trend of the ranges",
                     ranges({0, 0.5f, 0.9f, 1.2f, 1.8f, 2.2f, 2.5f, 3, 3.5f}), "R9 P3+"},
                });
}

// The case of the issue: specified limits UCL' 25.030 and LCL' 24.970 (centre 25.000, sigma
// 0.010), UCL.R' 0.040; a hundred samples, three in four above the centre line, samples 80 and
// 89 at 25.035, and a run above the centre line from sample 39 to 49. The chart's message,
// which tests the latest samples only, names none of it.
TEST(FindSignals, StoredLimitsOfABatchChartTestEverySample) {
  const ControlValues limits = ComputeControlValues(0, 0, 24.970f, 25.030f, 0.040f);
  // Sides above, below, above, above; moving ranges .012, .017, .010, .005 about r-bar .0122.
  std::vector<float> y = Repeat({25.010f, 24.998f, 25.015f, 25.005f}, 25);
  // Samples 40 to 49 above: with 39 above before them, a run of eleven.
  const float run[] = {25.005f, 25.020f, 25.012f};
  for (int s = 40; s <= 49; ++s) y[s - 1] = run[(s - 40) % 3];
  y[80 - 1] = 25.035f;
  y[89 - 1] = 25.035f;
  const std::vector<ChartSample> samples = AllValid(y);
  EXPECT_EQ(RunChartTests(samples, limits), "");
  EXPECT_EQ(Describe(FindSignals(samples, limits, RuleSet::kPackage)),
            "X45 P2+ X46 P2+ X47 P2+ X48 P2+ X49 P2+ X80 P1+ X89 P1+");
}

// Which rules look at the moving ranges: the chart's own tests and rule 1 of the others.
TEST(FindSignals, MovingRangesTakePartWhereTheRuleApplies) {
  const ControlValues limits{13, 7, 10, 4, 1.5f, true};
  // 7.5 and 12.5 lie beyond 2 sigma on opposite sides; their moving range of 5 is above 4.
  const auto jump = AllValid({10, 7.5f, 12.5f});
  // Nine moving ranges of 3.5 above r-bar, below their limit, individuals on the centre.
  const auto high_ranges = Samples(std::string(10, 'T'), std::vector<float>(10, 10),
                                   {0, 3.5f, 3.5f, 3.5f, 3.5f, 3.5f, 3.5f, 3.5f, 3.5f, 3.5f});
  struct SetCase {
    RuleSet set;
    std::string jump, high_ranges;
  };
  for (const SetCase& c : {SetCase{RuleSet::kPackage, "R3 P1+", "R8 P2+ R9 P2+ R10 P2+"},
                           SetCase{RuleSet::kWesternElectric, "R3 WE1+", ""},
                           SetCase{RuleSet::kNelson, "R3 N1+", ""}}) {
    EXPECT_EQ(Describe(FindSignals(jump, limits, c.set)), c.jump);
    EXPECT_EQ(Describe(FindSignals(high_ranges, limits, c.set)), c.high_ranges);
  }
}

TEST(FindSignals, FewerThanTwoValidSamplesGiveNone) {
  for (RuleSet set : {RuleSet::kPackage, RuleSet::kWesternElectric, RuleSet::kNelson}) {
    EXPECT_TRUE(FindSignals(WithRanges("TFS", {20, 10, 10}), kZones, set).empty());
    EXPECT_TRUE(FindSignals({}, kZones, set).empty());
  }
}

}  // namespace
}  // namespace spc

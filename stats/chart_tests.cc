/*
 * Returns the message of the first chart test that fires, or an empty string. Samples are first
 * compacted to the valid ones; then limit tests run before runs, and runs before trends, so a run
 * anywhere hides a trend that starts earlier. Stored limits confine the tests to the latest
 * samples, calculated ones cover them all.
 */
#include "stats/chart_tests.h"

#include <algorithm>
#include <vector>

namespace spc {
namespace {

// g(1..G) and h(1..G) of the valid samples; index 0 unused, as the tests count from 1.
struct Compacted {
  std::vector<float> g{0.0f};
  std::vector<float> h{0.0f};
  int count() const { return static_cast<int>(g.size()) - 1; }
};

// Dropping the other samples makes valid ones neighbours, so a run or trend continues across a
// deleted sample.
Compacted Compact(std::span<const ChartSample> samples) {
  Compacted c;
  for (const ChartSample& s : samples) {
    if (s.flag != SampleFlag::kValid) continue;
    c.g.push_back(s.value);
    c.h.push_back(s.range);
  }
  return c;
}

template <class Pred>
bool All(const std::vector<float>& v, int from, int length, Pred pred) {
  for (int i = from; i < from + length; ++i)
    if (!pred(v[i])) return false;
  return true;
}

template <class Less>
bool Trend(const std::vector<float>& v, int from, Less before) {
  // Eight points need seven comparisons, so the last pair starts one short of the end.
  for (int i = from; i + 1 < from + kTrendLength; ++i)
    if (!before(v[i], v[i + 1])) return false;
  return true;
}

}  // namespace

std::string RunChartTests(std::span<const ChartSample> samples, const ControlValues& cv) {
  Compacted c = Compact(samples);
  const int n = c.count();
  if (n < 2) return std::string(kInsufficientData);

  auto beyond_individual = [&](float g) { return g > cv.ucl || g < cv.lcl; };
  auto beyond_range = [&](float h) { return h > cv.uclr; };

  // Limit tests: stored limits look at the latest valid sample; calculated ones at all.
  if (cv.stored) {
    // n is at least 2 here, so h[n] below is never the unused range of the first valid sample.
    if (beyond_individual(c.g[n])) return std::string(kIndividualBeyondLimit);
    if (beyond_range(c.h[n])) return std::string(kRangeBeyondLimit);
  } else {
    for (int i = 1; i <= n; ++i) {
      if (beyond_individual(c.g[i])) return std::string(kIndividualBeyondLimit);
      if (i > 1 && beyond_range(c.h[i])) return std::string(kRangeBeyondLimit);
    }
  }

  // Stored limits leave only the last eight valid samples: n = 20 starts at 13, which allows two
  // windows of seven and one of eight.
  const int start = cv.stored ? std::max(1, n - 7) : 1;
  // Both comparisons are strict, so a point on the line breaks a run on either side.
  auto below = [](float limit) { return [limit](float v) { return v < limit; }; };
  auto above = [](float limit) { return [limit](float v) { return v > limit; }; };

  // The earliest window wins; within one window the order of the tests decides which message is
  // returned.
  for (int a = start; a + kRunLength - 1 <= n; ++a) {
    bool ranges = a > 1;  // h(1) is no moving range
    if (All(c.g, a, kRunLength, below(cv.xbar))) return std::string(kRunBelowCentre);
    if (ranges && All(c.h, a, kRunLength, below(cv.rbar))) return std::string(kRunBelowRbar);
    if (All(c.g, a, kRunLength, above(cv.xbar))) return std::string(kRunAboveCentre);
    if (ranges && All(c.h, a, kRunLength, above(cv.rbar))) return std::string(kRunAboveRbar);
  }

  auto rising = [](float x, float y) { return x < y; };
  auto falling = [](float x, float y) { return x > y; };
  for (int a = start; a + kTrendLength - 1 <= n; ++a) {
    bool ranges = a > 1;
    if (Trend(c.g, a, rising)) return std::string(kUpwardTrend);
    if (ranges && Trend(c.h, a, rising)) return std::string(kUpwardTrend);
    if (Trend(c.g, a, falling)) return std::string(kDownwardTrend);
    if (ranges && Trend(c.h, a, falling)) return std::string(kDownwardTrend);
  }
  return std::string();
}

}  // namespace spc

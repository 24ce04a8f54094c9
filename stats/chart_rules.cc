#include "stats/chart_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace spc {
namespace {

// The points of one half of the chart in order, each with the index of its sample.
struct Series {
  std::vector<double> v;
  std::vector<int> sample;
  int size() const { return static_cast<int>(v.size()); }
};

// Flags the points of one series that complete each pattern asked for.
class Finder {
 public:
  Finder(const Series& s, ChartPart part, std::vector<Signal>& out)
      : s_(s), part_(part), out_(out) {}

  // A point above `high` or below `low`.
  void Beyond(Rule rule, double high, double low) {
    for (int i = 0; i < s_.size(); ++i) {
      if (s_.v[i] > high) Flag(i, rule, Side::kHigh);
      if (s_.v[i] < low) Flag(i, rule, Side::kLow);
    }
  }

  // `length` points in a row strictly on one side of `centre`.
  void Run(Rule rule, double centre, int length) {
    int above = 0, below = 0;
    for (int i = 0; i < s_.size(); ++i) {
      above = s_.v[i] > centre ? above + 1 : 0;
      below = s_.v[i] < centre ? below + 1 : 0;
      if (above >= length) Flag(i, rule, Side::kHigh);
      if (below >= length) Flag(i, rule, Side::kLow);
    }
  }

  // `length` points in a row, each strictly above (below) the one before.
  void Trend(Rule rule, int length) {
    int rising = 1, falling = 1;
    for (int i = 1; i < s_.size(); ++i) {
      rising = s_.v[i] > s_.v[i - 1] ? rising + 1 : 1;
      falling = s_.v[i] < s_.v[i - 1] ? falling + 1 : 1;
      if (rising >= length) Flag(i, rule, Side::kHigh);
      if (falling >= length) Flag(i, rule, Side::kLow);
    }
  }

  // `length` points in a row, going up and down in turn.
  void Alternating(Rule rule, int length) {
    int count = 1, last_step = 0;
    for (int i = 1; i < s_.size(); ++i) {
      const int step = s_.v[i] > s_.v[i - 1] ? 1 : s_.v[i] < s_.v[i - 1] ? -1 : 0;
      if (step == 0) {
        count = 1;
      } else {
        count = step == -last_step ? count + 1 : 2;
      }
      last_step = step;
      if (count >= length) Flag(i, rule, Side::kNone);
    }
  }

  // A point more than `distance` from `centre` with at least k - 1 more on its side among the
  // m - 1 before it.
  void KOfM(Rule rule, double centre, double distance, int k, int m) {
    auto high = [&](int i) { return s_.v[i] > centre + distance; };
    auto low = [&](int i) { return s_.v[i] < centre - distance; };
    for (int i = 0; i < s_.size(); ++i) {
      int highs = 0, lows = 0;
      for (int j = std::max(0, i - m + 1); j <= i; ++j) {
        highs += high(j);
        lows += low(j);
      }
      if (high(i) && highs >= k) Flag(i, rule, Side::kHigh);
      if (low(i) && lows >= k) Flag(i, rule, Side::kLow);
    }
  }

  // `length` points in a row no further than `distance` from `centre` (inside is true), or
  // each further (inside is false).
  void Band(Rule rule, double centre, double distance, int length, bool inside) {
    int count = 0;
    for (int i = 0; i < s_.size(); ++i) {
      const bool within = std::fabs(s_.v[i] - centre) <= distance;
      count = within == inside ? count + 1 : 0;
      if (count >= length) Flag(i, rule, Side::kNone);
    }
  }

 private:
  void Flag(int i, Rule rule, Side side) { out_.push_back({s_.sample[i], part_, rule, side}); }

  const Series& s_;
  ChartPart part_;
  std::vector<Signal>& out_;
};

}  // namespace

std::vector<Signal> FindSignals(std::span<const ChartSample> samples, const ControlValues& cv,
                                RuleSet set) {
  Series values, ranges;
  for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
    if (samples[i].flag != SampleFlag::kValid) continue;
    // The first valid sample has no moving range.
    if (values.size() > 0) {
      ranges.v.push_back(samples[i].range);
      ranges.sample.push_back(i);
    }
    values.v.push_back(samples[i].value);
    values.sample.push_back(i);
  }
  std::vector<Signal> out;
  if (values.size() < 2) return out;

  Finder x(values, ChartPart::kIndividuals, out);
  Finder mr(ranges, ChartPart::kMovingRanges, out);
  const double centre = cv.xbar;
  // Limits stored upside down would turn the zones inside out: they shrink to the line.
  const double sigma = std::max(0.0, (static_cast<double>(cv.ucl) - centre) / 3.0);
  // Moving ranges have no lower limit.
  const double no_low = -std::numeric_limits<double>::infinity();
  switch (set) {
    case RuleSet::kPackage:
      x.Beyond(Rule::kBeyondLimit, cv.ucl, cv.lcl);
      x.Run(Rule::kRunOfSeven, centre, kRunLength);
      x.Trend(Rule::kTrendOfEight, kTrendLength);
      mr.Beyond(Rule::kBeyondLimit, cv.uclr, no_low);
      mr.Run(Rule::kRunOfSeven, cv.rbar, kRunLength);
      mr.Trend(Rule::kTrendOfEight, kTrendLength);
      break;
    case RuleSet::kWesternElectric:
      x.Beyond(Rule::kWe1, cv.ucl, cv.lcl);
      x.KOfM(Rule::kWe2, centre, 2 * sigma, 2, 3);
      x.KOfM(Rule::kWe3, centre, sigma, 4, 5);
      x.Run(Rule::kWe4, centre, 8);
      mr.Beyond(Rule::kWe1, cv.uclr, no_low);
      break;
    case RuleSet::kNelson:
      x.Beyond(Rule::kNelson1, cv.ucl, cv.lcl);
      x.Run(Rule::kNelson2, centre, 9);
      x.Trend(Rule::kNelson3, 6);
      x.Alternating(Rule::kNelson4, 14);
      x.KOfM(Rule::kNelson5, centre, 2 * sigma, 2, 3);
      x.KOfM(Rule::kNelson6, centre, sigma, 4, 5);
      x.Band(Rule::kNelson7, centre, sigma, 15, true);
      x.Band(Rule::kNelson8, centre, sigma, 8, false);
      mr.Beyond(Rule::kNelson1, cv.uclr, no_low);
      break;
  }
  std::stable_sort(out.begin(), out.end(), [](const Signal& a, const Signal& b) {
    return std::tie(a.sample, a.part, a.rule) < std::tie(b.sample, b.part, b.rule);
  });
  return out;
}

}  // namespace spc

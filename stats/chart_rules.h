// Every point of the individuals and moving-range chart that breaks a rule of a rule set, for
// the signals view. Unlike the chart's message (stats/chart_tests.h), which names the first
// signal only, every valid sample is tested against the limits in force, calculated or stored.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "stats/chart_tests.h"  // ChartSample
#include "stats/control_chart_values.h"

namespace spc {

enum class RuleSet : uint8_t {
  kPackage,          // the chart's own tests: limits, runs of 7, trends of 8
  kWesternElectric,  // rules 1 to 4
  kNelson,           // rules 1 to 8
};

enum class ChartPart : uint8_t { kIndividuals, kMovingRanges };

enum class Rule : uint8_t {
  // The chart's own tests.
  kBeyondLimit,   // above UCL or below LCL; a moving range above the UCL of the ranges
  kRunOfSeven,    // 7 in a row strictly on one side of the centre line or r-bar
  kTrendOfEight,  // 8 in a row, each strictly above (below) the one before
  // Western Electric.
  kWe1,  // 1 beyond 3 sigma
  kWe2,  // 2 of 3 beyond 2 sigma, same side
  kWe3,  // 4 of 5 beyond 1 sigma, same side
  kWe4,  // 8 in a row on one side
  // Nelson.
  kNelson1,  // 1 beyond 3 sigma
  kNelson2,  // 9 in a row on one side
  kNelson3,  // 6 in a row rising or falling
  kNelson4,  // 14 in a row alternating up and down
  kNelson5,  // 2 of 3 beyond 2 sigma, same side
  kNelson6,  // 4 of 5 beyond 1 sigma, same side
  kNelson7,  // 15 in a row within 1 sigma
  kNelson8,  // 8 in a row beyond 1 sigma, either side
};

// Which way the pattern lies: above (or rising), below (or falling), or neither (alternating,
// within or beyond 1 sigma on both sides).
enum class Side : uint8_t { kNone, kHigh, kLow };

struct Signal {
  int sample = 0;  // index in the samples given, from 0
  ChartPart part = ChartPart::kIndividuals;
  Rule rule = Rule::kBeyondLimit;
  Side side = Side::kNone;
  bool operator==(const Signal&) const = default;
};

// Every point that breaks a rule of `set`, in the order of the samples, individuals before
// moving ranges, then in the rules' order. Only valid samples take part: deleted and skipped
// ones are passed over as if not there, and the first valid sample has no moving range. Fewer
// than two valid samples give none.
//
// The moving ranges are tested by all of the chart's own tests, but only by rule 1 of Western
// Electric and Nelson: they lie neither evenly about r-bar nor apart from each other
// (neighbours share a value), which the zone and run rules assume.
//
// The point flagged is the one that completes the pattern: the last of a run or trend (and
// every further point that lengthens it), and for "k of m" the latest point beyond the zone
// with at least k of the last m points (fewer at the start) beyond it on its side. Sigma is
// (UCL - centre line) / 3 of the limits in force; rule 1 compares with UCL and LCL themselves.
// All comparisons are strict: a point on a line is not beyond it, and is within it; a point
// on the centre line is on neither side and breaks a run; an equal neighbour breaks a trend
// and an alternation.
std::vector<Signal> FindSignals(std::span<const ChartSample> samples, const ControlValues& limits,
                                RuleSet set);

}  // namespace spc

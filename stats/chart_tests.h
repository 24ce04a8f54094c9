// The out-of-control tests of the individuals and moving-range chart: the first signal found
// names the message of the chart.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "stats/control_chart_values.h"
#include "store/records.h"  // SampleFlag

namespace spc {

inline constexpr std::string_view kInsufficientData = "INSUFFICIENT DATA";
inline constexpr std::string_view kIndividualBeyondLimit = "INDIV. BEYOND CONTROL LIMIT";
inline constexpr std::string_view kRangeBeyondLimit = "RANGE BEYOND CONTROL LIMIT";
inline constexpr std::string_view kRunBelowCentre = "RUN BELOW CENTRE LINE";
inline constexpr std::string_view kRunBelowRbar = "RUN BELOW RBAR";
inline constexpr std::string_view kRunAboveCentre = "RUN ABOVE CENTRE LINE";
inline constexpr std::string_view kRunAboveRbar = "RUN ABOVE RBAR";
inline constexpr std::string_view kUpwardTrend = "UPWARD TREND";
inline constexpr std::string_view kDownwardTrend = "DOWNWARD TREND";

inline constexpr int kRunLength = 7;
inline constexpr int kTrendLength = 8;

// One selected sample as the tests see it.
struct ChartSample {
  SampleFlag flag = SampleFlag::kValid;
  float value = 0;  // individual value
  float range = 0;  // moving range
};

// The message of the first signal, or an empty text when none fires. Only valid samples take
// part, deleted ones whether they are shown or not. With calculated limits every valid sample
// is tested; with stored limits only the last eight valid samples are, and the limit tests
// look at the latest one alone. Comparisons are strict, and the first valid sample has no
// moving range to test.
std::string RunChartTests(std::span<const ChartSample> samples, const ControlValues& limits);

}  // namespace spc

// The drawing of the individuals and moving-range chart on the graphics screen, shared by
// option 2 and the batch chart.
#pragma once

#include <array>
#include <string>

#include "platform/pc.h"
#include "report/report_state.h"
#include "stats/control_chart_values.h"

namespace spc {

// The average and range code of each row of the selection; two blanks where a sample has
// none.
struct CorrectiveCodes {
  std::array<std::string, kMaxSamples + 1> average;
  std::array<std::string, kMaxSamples + 1> range;
  CorrectiveCodes() {
    average.fill("  ");
    range.fill("  ");
  }
};

// Reads the codes of the characteristic from the study's corrective action file: record
// range_from + row - 1 for each row. A missing or empty file has no codes.
CorrectiveCodes ReadChartCorrectiveCodes(Pc& pc, ReportState& r);

// The valid samples' message line: the first signal, or 20 blanks when none fires.
inline constexpr int kChartMessageRow = 13;
inline constexpr int kChartMessageCol = 50;

}  // namespace spc

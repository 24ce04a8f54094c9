// The zone chart of one characteristic: bands of one sigma (average moving range / 1.128)
// either side of the centre line (the mean of the valid samples), each valid sample plotted
// and scored by its band, the running sums' signals marked and listed. docs/zone-charts.md
// gives the rule.
#pragma once

#include <string>
#include <vector>

#include "platform/pc.h"
#include "stats/zone_scores.h"
#include "store/shared_block.h"
#include "zone/zone_data.h"

namespace spc {

struct ZoneChart {
  float centre = 0;
  float sigma = 0;
  std::vector<ZonePoint> points;  // row: the index of the sample in the chart data
};

// The centre, sigma and scored points of a characteristic with two valid samples or more.
ZoneChart ScoreChart(const ChartData& d);

// Draws the chart of `d` (of study `c`) on the graphics screen, with the key legend on row
// 24. A characteristic with fewer than two valid samples, or without a record, says so.
void DrawZoneChart(Pc& pc, const SharedBlock& b, const StudyCharts& c, const ChartData& d);

// The printed table of the chart: every valid sample with its value, side, score and sum,
// the signals marked; CR LF lines, a form feed after each page.
std::string ZoneTablePrintout(const StudyCharts& c, const ChartData& d);

}  // namespace spc

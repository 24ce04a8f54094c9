// The individuals and moving-range control chart (report menu option 2) and what follows it.
#pragma once

#include <span>

#include "platform/pc.h"
#include "report/control_chart_picture.h"
#include "report/report_state.h"

namespace spc {

// Computes the control values, draws the chart on the graphics screen and runs the tests;
// the points of `marks` get a box around them.
void DrawControlChart(Pc& pc, ReportState& r, std::span<const ChartMark> marks = {});
// Option 2 whole: report type "XBR", the chart, the after-chart keys (print menu, screen
// print, enhanced printout). Returns to the report menu, the display still in the chart's
// mode; the menu returns to text mode itself.
void RunControlChartReport(Pc& pc, ReportState& r);

}  // namespace spc

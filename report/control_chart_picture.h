// The picture of the individuals and moving-range chart, drawn onto a canvas: the graphics
// screen of the report program, or a vector page of the plotting program.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/pc.h"
#include "report/report_state.h"
#include "stats/chart_rules.h"

namespace spc {

// Positions are those of the screen layout: text in 80 x 25 cells of cell_width x
// cell_height points, lines and boxes in points from the top left.
class ChartCanvas {
 public:
  virtual ~ChartCanvas() = default;
  virtual int cell_width() const = 0;
  virtual int cell_height() const = 0;
  // True where positions are kept as the formulas give them instead of whole pixels.
  virtual bool exact() const = 0;
  // Text from (row, col), counted from 1, written over what the cells held.
  virtual void Text(int row, int col, const std::string& text) = 0;
  // A line, both ends included; style is the 16-bit dash pattern (0xFFFF solid).
  virtual void Line(double x1, double y1, double x2, double y2, uint16_t style = 0xFFFF) = 0;
  // The rectangle filled, both corners included.
  virtual void FillBox(double x1, double y1, double x2, double y2) = 0;
};

// The control values of the chart into r.chart_limits (stored limits write their centre
// values back to the shared block), and the corrective action codes unless they are off.
void PrepareControlChart(Pc& pc, ReportState& r);

// A point to mark with a box: retrieved row i (from 1) on one half of the chart.
struct ChartMark {
  int row = 0;
  ChartPart part = ChartPart::kIndividuals;
};

// Both halves, the right-hand panel and the tests with their message, in that order; the
// report type code is "RNG" afterwards. Marks of rows that are not valid samples, or of the
// first valid one on the moving ranges, are not drawn.
void DrawChartPicture(ChartCanvas& canvas, ReportState& r, std::span<const ChartMark> marks = {});

}  // namespace spc

/*
 * Puts text into character cells and turns values into pixels for the plots. All text ends in
 * Canvas::Text, which does the cutting at the screen's edges, and the plot's lines, levels and
 * marks all pass through Px and Py. Those two divide by the width of the scale, so its ends must
 * differ; PaddedScale makes such ends.
 */
#include "gage/chart_canvas.h"

#include <algorithm>
#include <cmath>

#include "gage/results.h"

namespace spc {

void Canvas::Text(int row, int col, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int at = col + static_cast<int>(i);
    if (at >= 1 && at <= kCellCols) g.DrawChar(row, at, static_cast<uint8_t>(text[i]));
  }
}

void Canvas::TextAround(int row, int px, std::string_view text) {
  const int n = static_cast<int>(text.size());
  // A text of 10 characters can start no later than column 71. For one wider than the screen the
  // inner max keeps the upper bound at 1, as clamp needs bounds in order.
  Text(row, std::clamp(Col(px) - n / 2, 1, std::max(1, kCellCols + 1 - n)), text);
}

void ChartHeading(Canvas& c, std::string_view title, std::string_view subtitle) {
  c.Text(1, 41 - static_cast<int>(title.size()) / 2, title);
  c.Text(2, 41 - static_cast<int>(subtitle.size()) / 2, subtitle);
}

std::pair<double, double> PaddedScale(double lo, double hi) {
  if (hi < lo) std::swap(lo, hi);
  double span = hi - lo;
  // Equal ends of 50 get a span of 5 and become 47.5 to 52.5; two zeros become -0.5 to 0.5.
  if (span <= 0) span = lo != 0 ? std::fabs(lo) / 10 : 1;
  const double margin = span / 20;
  if (hi == lo) return {lo - span / 2, hi + span / 2};
  return {lo - margin, hi + margin};
}

int Plot::Px(double x) const {
  const double f = (x - x_lo) / (x_hi - x_lo);
  // A value far off the scale lands at most a tenth of the plot's width outside it.
  return left + static_cast<int>(std::lround((right - left) * std::clamp(f, -0.1, 1.1)));
}

int Plot::Py(double y) const {
  // Pixel rows grow downward, so the distance is taken from the bottom.
  const double f = (y - y_lo) / (y_hi - y_lo);
  return bottom - static_cast<int>(std::lround((bottom - top) * std::clamp(f, -0.1, 1.1)));
}

void Plot::Axes() {
  c.g.Line(left, top, left, bottom);
  c.g.Line(left, bottom, right, bottom);
  const int label_end = c.Col(left) - 1;
  for (double v : {y_hi, (y_lo + y_hi) / 2, y_lo}) {
    const std::string t = Figure(v);
    const int y = Py(v);
    c.g.Line(left - 3, y, left, y);
    c.Text(c.Row(y), std::max(1, label_end - static_cast<int>(t.size()) + 1), t);
  }
}

void Plot::Level(double y, uint16_t style, std::string_view label) {
  const int py = Py(y);
  c.g.Line(left + 1, py, right, py, 1, style);
  c.Text(c.Row(py), c.Col(right) + 1, label);
}

void Plot::Line(double x1, double y1, double x2, double y2, uint16_t style) {
  c.g.Line(Px(x1), Py(y1), Px(x2), Py(y2), 1, style);
}

void Plot::Mark(double x, double y, bool box) {
  const int px = Px(x), py = Py(y);
  if (box) {
    c.g.Box(px - 2, py - 2, px + 2, py + 2);
  } else {
    c.g.FillBox(px - 1, py - 1, px + 1, py + 1);
  }
}

}  // namespace spc

/*
 * Divides the graphics screen into a grid of panels and draws one individuals chart in each.
 * DrawMultiCharts switches the mode, writes the heading and legend, and hands each characteristic
 * its block of text cells. DrawPanel turns that block into pixels, sets up the axes and draws the
 * limits before the points. The count in a panel's title row and the boxes around points both rest
 * on Beyond, so they agree.
 */
#include "zone/multi_charts.h"

#include <algorithm>
#include <string>

#include "basic/number_text.h"
#include "basic/print_using.h"
#include "basic/trim.h"
#include "basic/value_masks.h"
#include "stats/control_chart_values.h"
#include "zone/chart_screen.h"

namespace spc {
namespace {

// Sixteen-bit line patterns: four dots on and four off, and one dot in four.
constexpr uint16_t kDashed = 0xF0F0;
constexpr uint16_t kDotted = 0x8888;
constexpr int kFirstRow = 2;
constexpr int kPanelRows = 22;  // rows 2 to 23
constexpr int kLabelWidth = 13;

std::string Value(float v, const Characteristic& c) {
  return Trim(
      PrintUsing(ValueMask(c.digits_left, c.digits_right), {RoundForLabel(v, c.digits_right)}));
}
// The centre line is rounded to one decimal more than the values: with 2 right digits, to 3.
std::string Centre(float v, const Characteristic& c) {
  return Trim(PrintUsing(CentreValueMask(c.digits_left, c.digits_right),
                         {RoundForLabel(v, c.digits_right + 1)}));
}

bool Beyond(float v, const ControlValues& cv) {
  // Strict comparisons on the unrounded value: a point exactly on a limit is not beyond it.
  return v > cv.ucl || v < cv.lcl;
}

// One panel: its text cells (top row, left column, size) and the chart inside them.
void DrawPanel(ChartScreen& s, const ChartData& d, int top, int left, int rows, int cols) {
  Graphics& g = s.g;
  // The insets keep neighbouring frames apart. With 8 x 8 cells, a panel 40 columns wide at column
  // 1 spans x 2 to 317, and the next one, at column 41, starts at 322.
  const int x_left = (left - 1) * s.cw + 2, x_right = (left - 1 + cols) * s.cw - 3;
  const int y_top = (top - 1) * s.ch + 1, y_bottom = (top - 1 + rows) * s.ch - 1;
  g.Box(x_left, y_top, x_right, y_bottom);
  s.Text(top, left + 1, NumText(d.number) + " " + Trim(d.record.name));
  const int middle = top + rows / 2;
  if (!d.has_record) {
    s.Text(middle, left + 2, "NO RECORD IN THE CHARACTERISTIC FILE");
    return;
  }
  const CharacteristicFigures& f = d.figures;
  if (!f.enough()) {
    s.Text(middle, left + 2, "FEWER THAN 2 VALID SAMPLES");
    return;
  }
  const ControlValues& cv = f.limits;
  const int beyond = PointsBeyondLimits(d);
  if (beyond > 0) {
    const std::string text = NumText(beyond) + " BEYOND";
    // Right-aligned so that the text ends one cell short of the panel's last column, which holds
    // the border.
    s.Text(top, left + cols - 1 - static_cast<int>(text.size()), text);
  }

  // The limits keep their places: a quarter of their distance is left above and below them,
  // and a point further out is drawn at the edge, marked like every point beyond.
  ChartAxes a;
  // Limits of 10 and 14 give a margin of 1 and an axis from 9 to 15, before any widening.
  const float margin = (cv.ucl - cv.lcl) / 4;
  a.vmin = cv.lcl - margin;
  a.vmax = cv.ucl + margin;
  // Written as a negated comparison so that it also catches limits that are not numbers. The axis
  // then shrinks to the centre value and its range is left to WidenIndividualsAxis.
  if (!(a.vmax > a.vmin)) a.vmin = a.vmax = cv.xbar;
  WidenIndividualsAxis(a, d.record.digits_right);
  const int n = static_cast<int>(f.values.size());
  a.xmax = SampleAxisEnd(n);
  a.x1 = static_cast<int16_t>(x_left + s.cw);
  // The last 13 columns are kept for labels. In a 40-column panel at column 1 the plot ends at x
  // 216 and the labels take columns 29 to 39.
  a.x2 = static_cast<int16_t>((left - 1 + cols - kLabelWidth) * s.cw);
  a.yt = static_cast<int16_t>(top * s.ch + 2);
  a.yb = static_cast<int16_t>(y_bottom - 4);
  const auto y_of = [&](float v) { return PointY(a, std::clamp(v, a.vmin, a.vmax)); };

  const int label_col = left + cols - kLabelWidth + 1;
  const std::string mark = cv.stored ? "'" : "";
  const struct {
    float value;
    uint16_t style;
    std::string label;
  } lines[] = {{cv.ucl, kDashed, "UCL" + mark + " " + Value(cv.ucl, d.record)},
               {cv.xbar, kDotted, "CL" + mark + "  " + Centre(cv.xbar, d.record)},
               {cv.lcl, kDashed, "LCL" + mark + " " + Value(cv.lcl, d.record)}};
  // A panel of three plotting rows has room for the limits' labels only.
  const bool centre_label = rows > 4;
  int last_row = 0;
  for (const auto& l : lines) {
    const int p = y_of(l.value);
    g.Line(a.x1, p, a.x2, p, 1, l.style);
    const int row = TextRow(s.ch, p);
    // Skipped before last_row is set, so an unprinted centre label cannot suppress the lower
    // limit's label.
    if (&l == &lines[1] && !centre_label) continue;
    // When two lines fall in the same text row, the label of the upper one stays and the next is
    // left out.
    if (row != last_row) s.Text(row, label_col, l.label.substr(0, kLabelWidth - 2));
    last_row = row;
  }
  g.Line(a.x1, a.yt, a.x1, a.yb);
  // The bottom edge again, where a label's cell took it.
  g.Line(x_left, y_bottom, x_right, y_bottom);

  bool joined = false;
  int last_q = 0, last_p = 0;
  for (int i = 0; i < n; ++i) {
    // A sample that is not valid keeps its place on the axis, since x comes from the index; the
    // joining line runs straight across the gap.
    if (f.flags[static_cast<size_t>(i)] != SampleFlag::kValid) continue;
    const float v = f.values[static_cast<size_t>(i)];
    const int q = PointX(a, static_cast<float>(i + 1));
    const int p = y_of(v);
    if (joined) g.Line(last_q, last_p, q, p);
    g.FillBox(q - 1, p - 1, q + 1, p + 1);
    if (Beyond(v, cv)) g.Box(q - 2, p - 2, q + 2, p + 2);
    joined = true;
    last_q = q;
    last_p = p;
  }
}

}  // namespace

PanelGrid GridFor(int characteristics) {
  if (characteristics <= 1) return {1, 1};
  if (characteristics == 2) return {1, 2};
  // Rounds up: 5 characteristics give 2 columns by 3 rows with the last cell empty. The fields are
  // columns first, then rows.
  return {2, (characteristics + 1) / 2};
}

int PointsBeyondLimits(const ChartData& d) {
  // Panels that show a message instead of a chart count as having no points beyond.
  if (!d.has_record || !d.figures.enough()) return 0;
  int beyond = 0;
  for (size_t i = 0; i < d.figures.values.size(); ++i)
    if (d.figures.flags[i] == SampleFlag::kValid && Beyond(d.figures.values[i], d.figures.limits))
      ++beyond;
  return beyond;
}

void DrawMultiCharts(Pc& pc, const SharedBlock& b, const StudyCharts& c) {
  ChartScreen s(pc, b.display());
  s.Text(1, 2,
         "MULTI CHARTS " + Trim(c.product.name) + " STUDY " + NumText(c.study) + " SAMPLES " +
             NumText(c.range.range.from) + "-" + NumText(c.range.range.to) + " " +
             Trim(c.range.start_date) + " TO " + Trim(c.range.end_date));
  s.Legend("<P> PRINT   <F2> MENU     ' THE CHARACTERISTIC'S OWN LIMITS   BOXED: BEYOND THEM");
  const int count = static_cast<int>(c.characteristics.size());
  const PanelGrid grid = GridFor(count);
  // Integer division leaves spare rows at the bottom: three rows of panels get 7 text rows each,
  // ending at row 22. Row 24 stays free for the legend.
  const int rows = kPanelRows / grid.rows;
  const int cols = kScreenCols / grid.columns;
  for (int k = 0; k < count; ++k) {
    // With 5 characteristics, k = 3 goes to grid row 1, column 1: top 2 + 7 = 9, left 1 + 40 = 41.
    const int top = kFirstRow + (k / grid.columns) * rows;
    const int left = 1 + (k % grid.columns) * cols;
    DrawPanel(s, c.characteristics[static_cast<size_t>(k)], top, left, rows, cols);
  }
}

}  // namespace spc

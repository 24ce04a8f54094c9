#include "report/control_chart.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "basic/number_text.h"
#include "basic/print_using.h"
#include "report/after_chart.h"
#include "report/control_chart_picture.h"
#include "report/data_table.h"
#include "report/report_screen.h"
#include "stats/chart_tests.h"

namespace spc {
namespace {

constexpr uint16_t kDashed = 0xF0F0;
constexpr float kNoLow = 1e11f;
constexpr float kNoHigh = -1e11f;
constexpr int kPanelCol = 57;
constexpr int kMessageRow = 13;
constexpr int kMessageCol = 50;

SampleFlag Flag(const SharedBlock& b, int i) {
  return RowFlag(b, i);
}

// One half of the chart: its axes and the drawing steps both halves share.
class ChartHalf {
 public:
  ChartHalf(ChartCanvas& canvas, const ReportState& r, int n, bool deleted_shown)
      : canvas_(canvas), r_(r), n_(n), deleted_shown_(deleted_shown) {
    cw_ = canvas.cell_width();
    ch_ = canvas.cell_height();
  }

  void Geometry(int top_row, int bottom_row) {
    axes_.xmax = SampleAxisEnd(n_);
    axes_.x1 = ColumnCentre(cw_, 10);
    axes_.x2 = ColumnCentre(cw_, 40);
    axes_.yt = RowCentre(ch_, top_row);
    axes_.yb = RowCentre(ch_, bottom_row);
  }

  ChartAxes& axes() { return axes_; }
  int cw() const { return cw_; }
  int ch() const { return ch_; }
  ChartCanvas& g() { return canvas_; }

  // Text is written without a line end, so that row 25 does not scroll the screen.
  void Text(int row, int col, const std::string& text) { canvas_.Text(row, col, text); }

  // Where sample s and value v lie: whole pixels on the screen, exact on paper.
  double Px(float s) const { return canvas_.exact() ? ExactX(axes_, s) : PointX(axes_, s); }
  double Py(float v) const { return canvas_.exact() ? ExactY(axes_, v) : PointY(axes_, v); }

  // A value label at column 1 and its tick across the vertical axis.
  void ValueLabel(float v) {
    const double p = Py(v);
    const int decimals = r_.shared.digits_right;
    Text(TextRow(ch_, p), 1, PrintUsing(r_.display_mask, {RoundForLabel(v, decimals)}));
    g().Line(axes_.x1 - 3, p, axes_.x1 + 3, p);
  }

  // Five sample labels at `row`, with their ticks across the horizontal axis at y.
  void SampleLabels(int row, double y) {
    for (int j = 1; j <= 5; ++j) {
      const float s = axes_.xmax * static_cast<float>(j) / 5.0f;
      const double q = Px(s);
      Text(row, TextColumn(cw_, q) - 1, PrintNumber(static_cast<int>(s)));
      g().Line(q, y - 3, q, y + 3);
    }
  }

  // The valid samples from the `first`-th one on, each a filled 3 x 3 square joined to the
  // one before; deleted and skipped samples between are passed over.
  template <class Value>
  void Points(int first, Value value, const std::array<std::string, kMaxSamples + 1>& codes) {
    int valid = 0;
    bool joined = false;
    double last_q = 0, last_p = 0;
    for (int i = 1; i <= n_; ++i) {
      if (Flag(r_.shared, i) != SampleFlag::kValid) continue;
      if (++valid < first) continue;
      const double q = Px(static_cast<float>(i));
      const double p = Py(value(i));
      if (joined) g().Line(last_q, last_p, q, p);
      g().FillBox(q - 1, p - 1, q + 1, p + 1);
      last_q = q;
      last_p = p;
      joined = true;
      ShowCorrectiveLetters(q, p, codes[i]);
    }
  }

  // The deleted samples as crosses of the diagonals of their 3 x 3 square, when shown.
  template <class Value>
  void Crosses(Value value) {
    if (!deleted_shown_) return;
    for (int i = 1; i <= n_; ++i) {
      if (Flag(r_.shared, i) != SampleFlag::kDeleted) continue;
      const double q = Px(static_cast<float>(i));
      const double p = Py(value(i));
      g().Line(q - 1, p - 1, q + 1, p + 1);
      g().Line(q - 1, p + 1, q + 1, p - 1);
    }
  }

  // A box around the point of sample s, clear of its 3 x 3 square: 9 points wide, and 7 high
  // in 8 x 8 cells or 11 in 9 x 14 cells, so that it stands as high on either screen.
  void Mark(float s, float v) {
    const double q = Px(s), p = Py(v);
    const double w = cw_ / 2, h = ch_ < 14 ? 3 : 5;
    g().Line(q - w, p - h, q + w, p - h);
    g().Line(q + w, p - h, q + w, p + h);
    g().Line(q + w, p + h, q - w, p + h);
    g().Line(q - w, p + h, q - w, p - h);
  }

  // A dashed control line across the plotting area and its label at column 42; stored
  // limits are marked with an apostrophe before the equals sign.
  void ControlLine(float v, const std::string& label) {
    const double p = Py(v);
    g().Line(axes_.x1, p, axes_.x2, p, kDashed);
    const int row = TextRow(ch_, p);
    Text(row, 42, label);
    if (r_.chart_limits.stored) Text(row, 45, "'");
  }

 private:
  // The sample's two-letter code, one letter under the other, left of the point; only with
  // at most 25 samples, where the points stand far enough apart for the letters.
  void ShowCorrectiveLetters(double q, double p, const std::string& code) {
    if (n_ > 25 || code.size() < 2 || code == "  ") return;
    const int row = TextRow(ch_, p), col = TextColumn(cw_, q) - 1;
    Text(row, col, code.substr(0, 1));
    Text(row + 1, col, code.substr(1, 1));
  }

  ChartCanvas& canvas_;
  const ReportState& r_;
  int n_;
  bool deleted_shown_;
  int cw_ = 8, ch_ = 8;
  ChartAxes axes_;
};

class Chart {
 public:
  Chart(ChartCanvas& canvas, ReportState& r, std::span<const ChartMark> marks)
      : canvas_(canvas), r_(r), b_(r.shared), marks_(marks) {
    n_ = std::clamp<int>(b_.retrieved_count, 0, kMaxSamples);
  }

  void Draw() {
    b_.report_type_code = "XBR";
    DrawIndividuals();
    b_.report_type_code = "RNG";
    DrawMovingRanges();
    DrawPanel();
    RunTests();
  }

 private:
  bool DeletedShown() const { return !b_.display_flags.empty() && b_.display_flags[0] == 'T'; }
  // Whether sample i widens the value axis: skipped ones never, deleted ones when shown.
  bool OnAxis(int i) const {
    const SampleFlag f = Flag(b_, i);
    return f != SampleFlag::kSkipped && !(f == SampleFlag::kDeleted && !DeletedShown());
  }

  // The marks of one half on points that are drawn: valid samples, from the `first`-th.
  template <class Value>
  void Marks(ChartHalf& h, ChartPart part, int first, Value value) {
    for (const ChartMark& m : marks_) {
      if (m.part != part || m.row < 1 || m.row > n_) continue;
      if (Flag(b_, m.row) != SampleFlag::kValid || ValidBefore(m.row) + 1 < first) continue;
      h.Mark(static_cast<float>(m.row), value(m.row));
    }
  }
  int ValidBefore(int row) const {
    int valid = 0;
    for (int i = 1; i < row; ++i) valid += Flag(b_, i) == SampleFlag::kValid;
    return valid;
  }

  void DrawIndividuals() {
    const ControlValues& cv = r_.chart_limits;
    ChartHalf h(canvas_, r_, n_, DeletedShown());
    ChartAxes& a = h.axes();
    a.vmin = kNoLow;
    a.vmax = kNoHigh;
    for (int i = 1; i <= n_; ++i) {
      if (!OnAxis(i)) continue;
      a.vmin = std::min(a.vmin, b_.individual_values[i]);
      a.vmax = std::max(a.vmax, b_.individual_values[i]);
    }
    a.vmin = std::min(a.vmin, cv.lcl);
    a.vmax = std::max(a.vmax, cv.ucl);
    WidenIndividualsAxis(a, b_.digits_right);
    h.Geometry(4, 10);
    const int cw = h.cw(), ch = h.ch();

    h.Text(2, 6, "X");
    h.Text(3, 19, "INDIVIDUALS");
    h.g().Line(a.x1, a.yt - 2 * ch, a.x1, a.yb + 2 * ch);
    h.g().Line(a.x1, a.yb + 2 * ch, a.x2 + 2 * cw, a.yb + 2 * ch);
    // k = -1 stands at the level of the horizontal axis.
    for (int k = -1; k <= 3; ++k)
      h.ValueLabel(a.vmin + (a.vmax - a.vmin) * static_cast<float>(k) / 3.0f);
    h.SampleLabels(13, a.yb + 2 * ch);

    auto value = [&](int i) { return b_.individual_values[i]; };
    h.Points(1, value, r_.average_codes);
    h.Crosses(value);
    Marks(h, ChartPart::kIndividuals, 1, value);

    const int r = b_.digits_right;
    h.ControlLine(cv.ucl, PrintUsing("UCL =" + r_.display_mask, {RoundForLabel(cv.ucl, r)}));
    h.ControlLine(cv.xbar,
                  PrintUsing("XB  =" + r_.centre_line_mask, {RoundForLabel(cv.xbar, r + 1)}));
    h.ControlLine(cv.lcl, PrintUsing("LCL =" + r_.display_mask, {RoundForLabel(cv.lcl, r)}));
  }

  void DrawMovingRanges() {
    const ControlValues& cv = r_.chart_limits;
    ChartHalf h(canvas_, r_, n_, DeletedShown());
    ChartAxes& a = h.axes();
    a.vmin = 0;
    a.vmax = kNoHigh;
    for (int i = 2; i <= n_; ++i) {
      if (OnAxis(i)) a.vmax = std::max(a.vmax, b_.moving_ranges[i]);
    }
    a.vmax = std::max(a.vmax, cv.uclr);
    WidenRangeAxis(a, b_.digits_right);
    h.Geometry(16, 24);
    const int cw = h.cw(), ch = h.ch();

    h.Text(14, 6, "MR");
    h.Text(15, 19, "MOVING RANGE");
    // The horizontal axis is the zero line.
    h.g().Line(a.x1, a.yt - 2 * ch, a.x1, a.yb);
    h.g().Line(a.x1, a.yb, a.x2 + 2 * cw, a.yb);
    for (int k = 0; k <= 4; ++k) h.ValueLabel(a.vmax * static_cast<float>(k) / 4.0f);
    h.SampleLabels(25, a.yb);

    // The first valid sample has no moving range: the points start at the second.
    auto value = [&](int i) { return b_.moving_ranges[i]; };
    h.Points(2, value, r_.range_codes);
    h.Crosses(value);
    Marks(h, ChartPart::kMovingRanges, 2, value);

    const int r = b_.digits_right;
    h.ControlLine(cv.uclr, PrintUsing("UCL =" + r_.display_mask, {RoundForLabel(cv.uclr, r)}));
    h.ControlLine(cv.rbar, "MRB =" + PrintNumber(RoundForLabel(cv.rbar, r + 1)));
  }

  // What the chart shows, right of the control-line labels (columns 42-55) and clear of them;
  // each line cut at the screen's edge.
  void DrawPanel() {
    auto line = [&](int row, const std::string& text) {
      canvas_.Text(row, kPanelCol, text.substr(0, kScreenCols - kPanelCol + 1));
    };
    line(2, "PRODUCT:");
    line(3, b_.product_name);
    line(4, "ID : " + b_.product_id);
    line(5, PrintUsing("STUDY NO. : ###", {static_cast<int>(b_.study_number)}));
    line(6, PrintUsing("CHARACTERISTIC  NO. ##", {static_cast<int>(b_.characteristic_number)}));
    line(7, b_.characteristic_name);
    line(8, "UNITS: " + b_.units);
    line(9, PrintUsing("SAMPLES ##### TO #####",
                       {static_cast<int>(b_.range_from), static_cast<int>(b_.range_to)}));
    line(10, PrintUsing("& TO &", {b_.range_start_date, b_.range_end_date}));
    canvas_.Text(14, kMessageCol,
                 r_.chart_limits.stored ? "** CONTROL LIMITS SPECIFIED **"
                                        : "** CONTROL LIMITS CALCULATED **");
  }

  void RunTests() {
    ChartCanvas& d = canvas_;
    d.Text(kMessageRow, kMessageCol, ">> PLEASE WAIT <<");
    std::vector<ChartSample> samples;
    for (int i = 1; i <= n_; ++i)
      samples.push_back({Flag(b_, i), b_.individual_values[i], b_.moving_ranges[i]});
    std::string message = RunChartTests(samples, r_.chart_limits);
    if (message.empty()) message = std::string(20, ' ');
    r_.chart_message = message;
    d.Text(kMessageRow, kMessageCol, std::string(20, ' '));
    d.Text(kMessageRow, kMessageCol, message);
  }

  ChartCanvas& canvas_;
  ReportState& r_;
  SharedBlock& b_;
  std::span<const ChartMark> marks_;
  int n_ = 0;
};

// The graphics screen: whole pixels, text through the display into its cells.
class ScreenCanvas : public ChartCanvas {
 public:
  explicit ScreenCanvas(Pc& pc) : pc_(pc) {}
  int cell_width() const override { return pc_.graphics().cell_width(); }
  int cell_height() const override { return pc_.graphics().cell_height(); }
  bool exact() const override { return false; }
  void Text(int row, int col, const std::string& text) override {
    pc_.display().PrintAt(row, col, text);
  }
  void Line(double x1, double y1, double x2, double y2, uint16_t style) override {
    pc_.graphics().Line(Whole(x1), Whole(y1), Whole(x2), Whole(y2), 1, style);
  }
  void FillBox(double x1, double y1, double x2, double y2) override {
    pc_.graphics().FillBox(Whole(x1), Whole(y1), Whole(x2), Whole(y2));
  }

 private:
  static int Whole(double v) { return static_cast<int>(std::lround(v)); }
  Pc& pc_;
};

}  // namespace

void PrepareControlChart(Pc& pc, ReportState& r) {
  SharedBlock& b = r.shared;
  ControlValues& cv = r.chart_limits;
  cv = ComputeControlValues(b.mean, b.average_moving_range, b.lcl_x, b.ucl_x, b.ucl_r);
  if (cv.stored) {
    // The programs started afterwards see the centre values drawn.
    b.mean = cv.xbar;
    b.average_moving_range = cv.rbar;
  }
  if (r.corrective_display != "N") ReadCorrectiveCodes(pc, r);
}

void DrawChartPicture(ChartCanvas& canvas, ReportState& r, std::span<const ChartMark> marks) {
  Chart(canvas, r, marks).Draw();
}

void DrawControlChart(Pc& pc, ReportState& r, std::span<const ChartMark> marks) {
  PrepareControlChart(pc, r);
  TextDisplay& d = pc.display();
  if (r.shared.display() == DisplayType::kColour) {
    SelectTextMode(pc);
    d.Cls();
    pc.graphics().SetMode(ScreenMode::kGraphics640);
  } else {
    d.Cls();
    pc.graphics().SetMode(ScreenMode::kGraphics720);
  }
  ScreenCanvas canvas(pc);
  DrawChartPicture(canvas, r, marks);
}

void RunControlChartReport(Pc& pc, ReportState& r) {
  r.shared.report_type_code = "XBR";
  DrawControlChart(pc, r);
  ShowSignalsKey(pc);
  RunAfterChartKeys(pc, r);
}

}  // namespace spc

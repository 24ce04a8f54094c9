#include "capability/pk_cap.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "basic/number_text.h"
#include "basic/print_using.h"
#include "basic/trim.h"
#include "handed/handed_block.h"
#include "platform/trap.h"
#include "stats/chart_tests.h"
#include "stats/control_chart_values.h"
#include "stats/histogram.h"
#include "stats/normal_probability.h"
#include "store/places.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr uint16_t kDashed = 0xF0F0;

// Row 25 as it stood before a prompt covered it, put back when the prompt goes: the report
// stays whole on the screen and in a screen print tried again after the prompt.
class SavedBottomRow {
 public:
  explicit SavedBottomRow(Pc& pc) : pc_(pc) {
    Graphics& g = pc.graphics();
    if (g.graphics()) {
      top_ = (kScreenRows - 1) * g.cell_height();
      picture_ = g.GetRect(0, top_, g.width() - 1, g.height() - 1);
      for (int col = 1; col <= kScreenCols; ++col)
        text_.push_back(static_cast<char>(g.CellText(kScreenRows, col).value_or(' ')));
    } else {
      const Page& p = pc.display().active();
      for (int col = 1; col < kScreenCols; ++col) cells_.push_back(p.at(kScreenRows, col));
    }
  }
  void Restore() {
    Graphics& g = pc_.graphics();
    TextDisplay& d = pc_.display();
    if (g.graphics()) {
      g.PutRect(0, top_, picture_);
      for (int col = 1; col <= kScreenCols; ++col)
        if (text_[static_cast<size_t>(col - 1)] != ' ')
          g.DrawChar(kScreenRows, col, static_cast<uint8_t>(text_[static_cast<size_t>(col - 1)]));
      return;
    }
    const int fg = d.foreground(), bg = d.background();
    for (int col = 1; col < kScreenCols; ++col) {
      const Cell& c = cells_[static_cast<size_t>(col - 1)];
      d.Color((c.attr & 15) + (c.blink ? 16 : 0), c.attr >> 4);
      d.PrintAt(kScreenRows, col, std::string(1, static_cast<char>(c.ch)));
    }
    d.Color(fg, bg);
  }

 private:
  Pc& pc_;
  int top_ = 0;
  Bitmap picture_;
  std::string text_;
  std::vector<Cell> cells_;
};

// Printer faults prompt on row 25: F10 tries again, F2 gives up the printout. Anything else
// ends the program with the system-error message.
class CapTrap : public ErrorTrap {
 public:
  explicit CapTrap(Pc& pc) : pc_(pc) {}
  TrapAction Handle(int place, int code) override {
    TextDisplay& d = pc_.display();
    const std::string_view word = DeviceErrorClassWord(code);
    if (!word.empty()) {
      SavedBottomRow row(pc_);
      d.PrintAt(25, 1, std::string(word) + " CORRECT AND PRESS <F10>   <F2> STOP PRINTING");
      for (;;) {
        Key k = pc_.WaitKey();
        const uint8_t c = key::ExtendedCode(k);
        if (c == key::kF10 || c == key::kF2) {
          d.PrintAt(25, 1, std::string(79, ' '));
          row.Restore();
          return c == key::kF10 ? TrapAction::kRetry : TrapAction::kAbandon;
        }
      }
    }
    d.PrintAt(25, 1,
              "SYSTEM ERROR # " + PrintNumber(code) + " AT LINE # " + PrintNumber(place) +
                  ".  PRESS ANY KEY TO EXIT.");
    pc_.WaitKey();
    return TrapAction::kEnd;
  }

 private:
  Pc& pc_;
};

bool Valid(const SharedBlock& b, int row) {
  return RowFlag(b, row) == SampleFlag::kValid;
}

int Decimals(const SharedBlock& b) {
  return std::clamp<int>(b.digits_right, 0, 7);
}

// A value with `decimals` places in a field of nine positions before the point.
std::string Value(double v, int decimals) {
  std::string mask = "#########";
  if (decimals > 0) mask += "." + std::string(static_cast<size_t>(decimals), '#');
  return Trim(PrintUsing(mask, {v}));
}

// An index in the eight positions of "####.###". One that does not fit them is shown as the
// bound it passes, which says what matters (far above or below any goal) in the same width.
std::string Index(const std::optional<float>& v) {
  if (!v) return "     N/A";
  const std::string text = PrintUsing("####.###", {*v});
  if (std::isfinite(*v) && text.size() == 8 && text[0] != '%') return text;
  return *v > 0 ? ">9999.99" : "<-999.99";
}

std::string Percent(const std::optional<float>& v) {
  return v ? PrintUsing("###.###", {static_cast<double>(*v) * 100}) + "%" : "    N/A ";
}

std::string ToleranceName(Tolerancing t) {
  switch (t) {
    case Tolerancing::kBilateral:
      return "BI-LATERAL";
    case Tolerancing::kUpperOnly:
      return "UPPER LIMIT";
    case Tolerancing::kLowerOnly:
      return "LOWER LIMIT";
  }
  return "";
}

std::string Limit(const std::optional<float>& v, int decimals) {
  return v ? Value(*v, decimals) : "NONE";
}

// In place of the indices and shares, which limits that cross would make nonsense of.
constexpr const char* kCrossedLimitsLines[] = {
    "THE LIMITS CROSS: USL LIES BELOW LSL.",
    "NO INDEX OR SHARE IS COMPUTED. CORRECT THE",
    "TOLERANCES OF THE CHARACTERISTIC (A SIGN?).",
};

// The lines of the capability report, at most 46 characters each.
std::vector<std::string> CapabilityLines(const SharedBlock& b, const CapabilityData& data) {
  const Capability& c = data.capability;
  const int r = Decimals(b);
  std::vector<std::string> l;
  l.push_back("TOLERANCING       : " + ToleranceName(data.limits.type));
  l.push_back(std::string("SIGMA BASIS       : ") +
              (data.basis == SigmaBasis::kEstimated ? "ESTIMATED (RB/d2)" : "ACTUAL"));
  l.push_back("VALID SAMPLES     : " + Trim(PrintUsing("#####", {data.valid_samples})));
  l.push_back("READINGS USED     : " + Trim(PrintUsing("#####", {c.readings})));
  l.push_back("UPPER LIMIT (USL) : " + Limit(data.limits.upper, r));
  l.push_back("LOWER LIMIT (LSL) : " + Limit(data.limits.lower, r));
  l.push_back("MEAN              : " + Value(c.mean, r + 1));
  l.push_back("SIGMA             : " + Value(c.sigma, r + 2));
  l.push_back("");
  if (data.limits.Crossed()) {
    for (const char* line : kCrossedLimitsLines) l.push_back(line);
    return l;
  }
  const bool bilateral = data.limits.type == Tolerancing::kBilateral;
  if (bilateral) {
    l.push_back("Cp                :" + Index(c.cp));
    l.push_back("CAP. RATIO (1/Cp) :" + Index(c.ratio));
    l.push_back("Cpk               :" + Index(c.cpk));
  }
  if (data.limits.upper) l.push_back("Cpu               :" + Index(c.cpu));
  if (data.limits.lower) l.push_back("Cpl               :" + Index(c.cpl));
  l.push_back("");
  l.push_back("OUTSIDE LIMITS       OBSERVED  EXPECTED");
  if (data.limits.upper)
    l.push_back("  ABOVE USL          " + Percent(c.observed_above) + "  " +
                Percent(c.expected_above));
  if (data.limits.lower)
    l.push_back("  BELOW LSL          " + Percent(c.observed_below) + "  " +
                Percent(c.expected_below));
  l.push_back("  TOTAL              " + Percent(c.observed_outside) + "  " +
              Percent(c.expected_outside));
  if (c.expected_outside)
    l.push_back("  EXPECTED PPM                " +
                PrintUsing("#########", {static_cast<double>(*c.expected_outside) * 1e6}));
  return l;
}

// The batch printout of the report menu: its block still holds the cell set-up of the last
// interactive histogram, even one given up, which is no set-up for this report. (A volume's
// walk comes through the data manager, which clears the set-up.)
bool BatchOfReportMenu(const SharedBlock& b) {
  return Trim(b.report_type_code) == "RNG" && b.handoff_code == handoff::kReportBatchChart;
}

// The shares of one side in percent and parts per million, observed then expected.
std::string ShareColumns(float observed, const std::optional<float>& expected) {
  const auto pair = [](const std::optional<float>& v) {
    if (!v) return std::string("    N/A         ");
    const double share = *v;
    return PrintUsing("###.###% #######", {share * 100, share * 1e6});
  };
  return pair(observed) + "  " + pair(expected);
}

// The indices of one sigma: Cp and Cpk with their 95 % intervals, then Cpu and Cpl; named
// with "C" (within) or "P" (overall).
void AddSigmaIndices(std::vector<std::string>& l, const CapabilityData& data, const SigmaIndices& s,
                     char letter) {
  const std::string p(1, letter);
  const auto interval = [](const std::optional<Interval>& i) {
    return i ? "  95% CI " + Index(i->lower) + " TO " + Index(i->upper) : std::string();
  };
  const auto index = [](const std::string& name, const std::optional<float>& v) {
    return "  " + name + std::string(4 - name.size(), ' ') + ":" + Index(v);
  };
  if (data.limits.Crossed()) return;
  if (data.limits.type == Tolerancing::kBilateral)
    l.push_back(index(p + "p", s.cp) + interval(s.cp_interval));
  l.push_back(index(p + "pk", s.cpk) + interval(s.cpk_interval));
  std::string sides;
  if (data.limits.upper) sides += index(p + "pu", s.cpu);
  if (data.limits.lower) sides += index(p + "pl", s.cpl);
  l.push_back(sides);
}

constexpr std::string_view kSignalLine = "CHART SIGNAL: ";

// The second page: both sigmas by their usual names with their indices, Cpm, the headline by
// the sigma basis, the normality test, the shares on each side in percent and ppm, and what
// the chart tests find. At most 21 lines of 46 characters.
std::vector<std::string> SecondPageLines(const SharedBlock& b, const CapabilityData& data) {
  const CapabilityStudy& c = data.study;
  const int r = Decimals(b);
  const bool within_basis = data.basis == SigmaBasis::kEstimated;
  std::vector<std::string> l;
  l.push_back("SIGMA WITHIN  (RB/1.128) : " + Value(c.within.sigma, r + 2));
  AddSigmaIndices(l, data, c.within, 'C');
  l.push_back("SIGMA OVERALL (s)        : " + Value(c.overall.sigma, r + 2));
  AddSigmaIndices(l, data, c.overall, 'P');
  if (data.limits.Crossed()) {
    l.push_back("");
    for (const char* line : kCrossedLimitsLines) l.push_back(line);
  } else {
    if (data.limits.target)
      l.push_back("  Cpm :" + Index(c.cpm) + "  TARGET " + Value(*data.limits.target, r));
    const SigmaIndices& h = c.Headline();
    l.push_back(std::string("HEADLINE, SIGMA BASIS ") + (within_basis ? "E" : "A") + ": " +
                (within_basis ? "Cpk" : "Ppk") + Index(h.cpk) +
                (within_basis ? " (WITHIN)" : " (OVERALL)"));
  }
  l.push_back("");
  if (data.normality) {
    l.push_back("NORMALITY, ANDERSON-DARLING: P =" +
                PrintUsing("##.####", {data.normality->p_value}));
    l.push_back("  A2* =" + PrintUsing("###.###", {data.normality->a2_adjusted}) + "   " +
                (data.normality->p_value < 0.05f ? "NOT NORMAL AT 5%" : "NORMAL AT 5%"));
  } else {
    l.push_back("NORMALITY: NOT TESTED, IT NEEDS AT LEAST 8");
    l.push_back("  READINGS THAT ARE NOT ALL EQUAL");
  }
  if (!data.limits.Crossed()) {
    l.push_back("");
    l.push_back(std::string("OUTSIDE        OBSERVED      EXPECTED ") +
                (within_basis ? "WITHIN" : "OVERALL"));
    l.push_back("                  %     PPM         %     PPM");
    const std::optional<Shares>& e = c.expected;
    const auto side = [&](float Shares::*share) {
      return e ? std::optional<float>((*e).*share) : std::nullopt;
    };
    if (data.limits.upper)
      l.push_back("ABOVE USL  " + ShareColumns(c.observed.above, side(&Shares::above)));
    if (data.limits.lower)
      l.push_back("BELOW LSL  " + ShareColumns(c.observed.below, side(&Shares::below)));
    l.push_back("TOTAL      " + ShareColumns(c.observed.outside, side(&Shares::outside)));
  }
  l.push_back("");
  if (!data.chart_signal.empty()) {
    l.push_back(std::string(kSignalLine) + data.chart_signal);
  } else if (data.valid_samples >= 2) {
    l.push_back("CHART TESTS: NO SIGNAL");
  }
  return l;
}

// The cells of the set-up the report program handed over; automatic cells when the set-up
// text cannot be read, and for the report menu's batch printout.
std::optional<Histogram> HistogramOf(const SharedBlock& b, const CapabilityData& data) {
  const CellSetup setup = BatchOfReportMenu(b)
                              ? CellSetup{}
                              : ParseCellSetupText(b.cell_setup_text).value_or(CellSetup{});
  return MakeHistogram(data.readings, b.histogram_cells, setup,
                       static_cast<float>(std::pow(10.0, -Decimals(b))));
}

// The histogram as lines of the printout: each cell's boundaries, its count and a bar.
std::vector<std::string> HistogramLines(const SharedBlock& b, const CapabilityData& data) {
  constexpr int kBarWidth = 30;
  std::vector<std::string> l;
  std::optional<Histogram> h = HistogramOf(b, data);
  if (!h) {
    l.push_back("HISTOGRAM: NO CELLS (THE CELL WIDTH IS NOT ABOVE 0)");
    return l;
  }
  const int r = Decimals(b) + 1;
  const auto field = [&](double v) {
    std::string t = Value(v, r);
    return std::string(t.size() < 12 ? 12 - t.size() : 0, ' ') + t;
  };
  l.push_back("HISTOGRAM (A CELL INCLUDES ITS UPPER BOUNDARY)");
  l.push_back("       ABOVE       UP TO   COUNT");
  const int top = std::max(1, *std::max_element(h->counts.begin(), h->counts.end()));
  for (size_t j = 0; j < h->counts.size(); ++j) {
    const int n = h->counts[j];
    l.push_back(field(h->boundaries[j]) + field(h->boundaries[j + 1]) +
                PrintUsing("  #####  ", {n}) +
                std::string(static_cast<size_t>((kBarWidth * n + top - 1) / top), '*'));
  }
  l.push_back("AT OR BELOW THE FIRST CELL:" + NumberText(h->below) +
              "   ABOVE THE LAST CELL:" + NumberText(h->above));
  return l;
}

ScreenContext ContextOf(const SharedBlock& b) {
  return ScreenContext{
      b.display(), b.colour_set, b.family_code, AttributesFor(b.colour_set), b.volume_letter, ""};
}

// Product, study, characteristic and samples, at column 49 from row 3.
void ShowPanel(Pc& pc, const SharedBlock& b) {
  TextDisplay& d = pc.display();
  d.PrintAt(3, 49, "PRODUCT : " + b.product_name);
  d.PrintAt(4, 49, "IDENTIFICATION: " + b.product_id);
  d.PrintAt(5, 49, PrintUsing("STUDY NO. : ###", {static_cast<int>(b.study_number)}));
  d.PrintAt(7, 49,
            PrintUsing("CHARACTERISTIC  NO. ##", {static_cast<int>(b.characteristic_number)}));
  d.PrintAt(8, 49, PrintUsing("CHAR. MEAS. : &", {b.characteristic_name}));
  d.PrintAt(9, 49,
            PrintUsing("SAMPLES ##### TO #####",
                       {static_cast<int>(b.range_from), static_cast<int>(b.range_to)}));
  d.PrintAt(10, 49, "UNITS: " + b.units);
}

// --- Graphics -------------------------------------------------------------------------------

// The graphics screen with the text cells of its mode.
struct Canvas {
  Pc& pc;
  Graphics& g;
  int cw, ch;
  explicit Canvas(Pc& p, const SharedBlock& b) : pc(p), g(p.graphics()), cw(0), ch(0) {
    g.SetMode(b.display() == DisplayType::kColour ? ScreenMode::kGraphics640
                                                  : ScreenMode::kGraphics720);
    cw = g.cell_width();
    ch = g.cell_height();
  }
  int X(int col) const { return static_cast<int>(cw * (col - 0.5)); }
  int Y(int row) const { return static_cast<int>(ch * (row - 0.5)); }
  int Col(int px) const { return px / cw + 1; }
  int Row(int py) const { return py / ch + 1; }
  void Text(int row, int col, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
      g.DrawChar(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]));
  }
  // A text centred on pixel column px.
  void TextAround(int row, int px, std::string_view text) {
    Text(row, Col(px) - static_cast<int>(text.size()) / 2, text);
  }
};

void Heading(Canvas& c, const SharedBlock& b, std::string_view title) {
  c.Text(1, 41 - static_cast<int>(title.size()) / 2, title);
  c.Text(2, 2,
         Trim(b.product_name) + "  " + Trim(b.product_id) + "   CHAR. " +
             NumText(static_cast<int>(b.characteristic_number)) + " " +
             Trim(b.characteristic_name) + "  " + Trim(b.units));
}

// Line styles of the histogram beside the dashed tolerance limits.
constexpr uint16_t kMeanLine = 0xCCCC;  // dotted
constexpr int kCurveStep = 2;           // pixels between the points of a curve
constexpr int kDashSteps = 4;           // the within curve: so many steps drawn, so many not

// The normal curves of both sigmas about the mean, as the counts a cell of the histogram's
// width would hold (n w / sigma times the density), on the count scale whose top is `top`:
// the overall one solid, the within one dashed; the mean as a dotted line; and a legend of
// the three right of the scale.
void DrawFittedCurves(Canvas& c, const CapabilityData& data, const Histogram& h, int top, double lo,
                      double hi, int x1, int x2, int yt, int yb) {
  const double n = static_cast<double>(data.readings.size());
  const double mean = data.study.mean;
  const auto y_of = [&](double count) {
    const double y = yb - (yb - yt) * count / top;
    return static_cast<int>(std::lround(std::max<double>(y, yt)));
  };
  const auto curve = [&](double sigma, bool dashed) {
    if (!(sigma > 0)) return;
    int step = 0, px = x1, py = 0;
    for (int x = x1; x <= x2; x += kCurveStep, ++step) {
      const double v = lo + (hi - lo) * (x - x1) / (x2 - x1);
      const int y = y_of(n * h.width * NormalDensity((v - mean) / sigma) / sigma);
      if (x > x1 && (!dashed || (step / kDashSteps) % 2 == 0)) c.g.Line(px, py, x, y);
      px = x;
      py = y;
    }
  };
  curve(data.study.overall.sigma, false);
  curve(data.study.within.sigma, true);
  if (!data.readings.empty() && mean >= lo && mean <= hi) {
    const int x = x1 + static_cast<int>(std::lround((x2 - x1) * (mean - lo) / (hi - lo)));
    c.g.Line(x, yt - c.ch, x, yb, 1, kMeanLine);
  }
  // The legend: a sample of each curve above its name, and of the mean's line before it.
  const int left = c.X(74) - c.cw / 2, right = c.g.width() - 2;
  const auto curve_sample = [&](int row, std::string_view name, bool dashed) {
    const int y = c.Y(row), dash = kCurveStep * kDashSteps;
    for (int x = left; x < right; x += dashed ? 2 * dash : right - left)
      c.g.Line(x, y, dashed ? std::min(x + dash, right) : right, y);
    c.Text(row + 1, 74, name);
  };
  curve_sample(6, "OVERALL", false);
  curve_sample(9, "WITHIN", true);
  c.g.Line(c.X(74), c.Y(12) - c.ch / 2, c.X(74), c.Y(12) + c.ch / 2 - 1, 1, kMeanLine);
  c.Text(12, 76, "MEAN");
}

void DrawHistogram(Canvas& c, const SharedBlock& b, const CapabilityData& data) {
  Heading(c, b, "HISTOGRAM");
  const int r = Decimals(b);
  std::optional<Histogram> h = HistogramOf(b, data);
  const int x1 = c.X(10), x2 = c.X(72), yt = c.Y(5), yb = c.Y(20);
  c.g.Line(x1, yt - c.ch, x1, yb);
  c.g.Line(x1, yb, x2 + c.cw, yb);
  if (!h) {
    c.Text(12, 25, "NO CELLS: THE CELL WIDTH IS NOT ABOVE 0");
    return;
  }
  const int k = static_cast<int>(h->counts.size());
  const int tallest = std::max(1, *std::max_element(h->counts.begin(), h->counts.end()));
  // The count scale reaches the peak of the fitted curves too, n w / sigma sqrt(2 pi), so
  // that bars and curves can be compared whole; but never past twice the tallest bar, so
  // that a very narrow within curve is cut at the top rather than the bars squashed.
  const double readings = static_cast<double>(data.readings.size());
  const auto peak = [&](double sigma) {
    return sigma > 0 ? readings * h->width * NormalDensity(0) / sigma : 0;
  };
  const double curve_top = std::max(peak(data.study.within.sigma), peak(data.study.overall.sigma));
  const int top = std::clamp(static_cast<int>(std::ceil(curve_top - 1e-9)), tallest, 2 * tallest);
  // The scale spans the cells and the tolerance limits, unless a limit lies further than
  // three times the cells' span away; such a limit is named beside the scale instead.
  const double first = h->boundaries.front(), last = h->boundaries.back();
  const double span = last - first;
  const auto near = [&](const std::optional<float>& v) {
    return v && *v >= first - 3 * span && *v <= last + 3 * span;
  };
  double lo = first, hi = last;
  if (near(data.limits.lower)) lo = std::min<double>(lo, *data.limits.lower);
  if (near(data.limits.upper)) hi = std::max<double>(hi, *data.limits.upper);
  // A margin each side keeps a limit at the end of the scale off the count axis, where its
  // dashed line would not show.
  const double margin = (hi - lo) / 40;
  lo -= margin;
  hi += margin;
  const auto px = [&](double v) {
    return x1 + static_cast<int>(std::lround((x2 - x1) * (v - lo) / (hi - lo)));
  };
  const auto bar_x = [&](int j) { return px(h->boundaries[static_cast<size_t>(j)]); };
  for (int j = 0; j < k; ++j) {
    const int n = h->counts[static_cast<size_t>(j)];
    const int y = yb - (yb - yt) * n / top;
    // Hollow bars, so that a tolerance line through one stays visible.
    if (n > 0) c.g.Box(bar_x(j), y, bar_x(j + 1), yb);
    c.TextAround(c.Row(y) - 1, (bar_x(j) + bar_x(j + 1)) / 2, NumText(n));
  }
  // Count scale and the boundaries, each label only where it does not run into the last.
  c.Text(c.Row(yb), 2, PrintUsing("#####", {0}));
  c.Text(c.Row(yt), 2, PrintUsing("#####", {top}));
  int free_col = 1;
  for (int j = 0; j <= k; ++j) {
    const std::string label = Value(h->boundaries[static_cast<size_t>(j)], r + 1);
    const int col = c.Col(bar_x(j)) - static_cast<int>(label.size()) / 2;
    if (col < free_col) continue;
    c.Text(21, col, label);
    free_col = col + static_cast<int>(label.size()) + 1;
  }
  // Tolerance limits as dashed lines, their names above and values below the cells.
  const auto text_of = [&](const std::optional<float>& v, std::string_view name) {
    return std::string(name) + " " + Value(*v, r);
  };
  const auto mark = [&](const std::optional<float>& v, std::string_view name) {
    if (!v) return;
    if (!near(v)) {
      c.Text(23, name == "LSL" ? 2 : 42,
             text_of(v, name) + (*v < first ? " (LEFT OF SCALE)" : " (RIGHT OF SCALE)"));
      return;
    }
    c.g.Line(px(*v), yt - c.ch, px(*v), yb, 1, kDashed);
  };
  mark(data.limits.lower, "LSL");
  mark(data.limits.upper, "USL");
  DrawFittedCurves(c, data, *h, top, lo, hi, x1, x2, yt, yb);
  if (data.limits.Crossed()) c.Text(1, 2, "THE LIMITS CROSS: USL BELOW LSL");
  // Each label centred on its line; two that would run into each other are written as one,
  // centred between the lines, so that neither covers the other.
  const auto labels = [&](int row, const std::string& lsl, const std::string& usl) {
    const bool lower = near(data.limits.lower), upper = near(data.limits.upper);
    const int xl = lower ? px(*data.limits.lower) : 0, xu = upper ? px(*data.limits.upper) : 0;
    const auto start = [&](int x, const std::string& t) {
      return c.Col(x) - static_cast<int>(t.size()) / 2;
    };
    if (lower && upper && start(xu, usl) <= start(xl, lsl) + static_cast<int>(lsl.size())) {
      const std::string both = lsl + " " + usl;
      const int col = std::clamp(start((xl + xu) / 2, both), 1, 81 - static_cast<int>(both.size()));
      c.Text(row, col, both);
      return;
    }
    if (lower) c.TextAround(row, xl, lsl);
    if (upper) c.TextAround(row, xu, usl);
  };
  labels(3, "LSL", "USL");
  labels(22, data.limits.lower ? text_of(data.limits.lower, "LSL") : "",
         data.limits.upper ? text_of(data.limits.upper, "USL") : "");
  c.Text(24, 2,
         "CELLS:" + NumberText(k) + "  WIDTH: " + Value(h->width, r + 1) +
             "  READINGS:" + NumberText(data.capability.readings) +
             "  BELOW:" + NumberText(h->below) + "  ABOVE:" + NumberText(h->above));
  c.Text(25, 2, "<P> PRINT   <F2> EXIT      A cell includes its upper boundary.");
}

void DrawNormalPlot(Canvas& c, const SharedBlock& b, const CapabilityData& data) {
  Heading(c, b, "NORMAL PROBABILITY PLOT");
  const int r = Decimals(b);
  NormalPlot p = MakeNormalPlot(data.readings);
  const int x1 = c.X(10), x2 = c.X(58), yt = c.Y(4), yb = c.Y(20);
  c.g.Line(x1, yt - c.ch, x1, yb);
  c.g.Line(x1, yb, x2 + c.cw, yb);
  constexpr double kZ = 3.0;
  const auto py = [&](double z) {
    z = std::clamp(z, -kZ, kZ);
    return yt + static_cast<int>(std::lround((yb - yt) * (kZ - z) / (2 * kZ)));
  };
  // The percent scale of the normal distribution.
  for (double pct : {1.0, 5.0, 10.0, 25.0, 50.0, 75.0, 90.0, 95.0, 99.0}) {
    const int y = py(NormalQuantile(pct / 100));
    c.g.Line(x1 - 3, y, x1 + 3, y);
    c.g.Line(x1 + 4, y, x2, y, 1, 0x8080);
    c.Text(c.Row(y), 3, PrintUsing("##.#%", {pct}));
  }
  if (p.sorted.empty()) return;
  double lo = p.sorted.front(), hi = p.sorted.back();
  // A margin of a twentieth each side keeps the extreme points off the axis.
  const double margin = hi > lo ? (hi - lo) / 20 : 1;
  lo -= margin;
  hi += margin;
  const auto px = [&](double v) {
    return x1 + static_cast<int>(std::lround((x2 - x1) * (v - lo) / (hi - lo)));
  };
  for (size_t i = 0; i < p.sorted.size(); ++i) {
    const int x = px(p.sorted[i]), y = py(p.scores[i]);
    c.g.FillBox(x - 1, y - 1, x + 1, y + 1);
  }
  if (p.sigma > 0) {
    // The fitted line between the ends of the value scale.
    const double za = (lo - p.mean) / p.sigma, zb = (hi - p.mean) / p.sigma;
    c.g.Line(px(lo), py(za), px(hi), py(zb));
  }
  c.Text(21, c.Col(x1) - 2, Value(lo, r));
  c.Text(21, c.Col((x1 + x2) / 2) - 2, Value((lo + hi) / 2, r));
  c.Text(21, c.Col(x2) - 2, Value(hi, r));

  int row = 5;
  c.Text(row++, 62, "READINGS: " + Trim(PrintUsing("#####", {static_cast<int>(p.sorted.size())})));
  c.Text(row++, 62, "MEAN : " + Value(p.mean, r + 1));
  c.Text(row++, 62, "SIGMA: " + Value(p.sigma, r + 2));
  row++;
  c.Text(row++, 62, "ANDERSON-DARLING");
  if (auto t = AndersonDarling(data.readings)) {
    c.Text(row++, 62, "A2     =" + PrintUsing("###.###", {t->a2}));
    c.Text(row++, 62, "A2*    =" + PrintUsing("###.###", {t->a2_adjusted}));
    c.Text(row++, 62, "P-VALUE=" + PrintUsing("##.####", {t->p_value}));
    c.Text(row++, 62, t->p_value < 0.05f ? "NOT NORMAL AT 5%" : "NORMAL AT 5%");
  } else {
    c.Text(row++, 62, "TOO FEW READINGS");
    c.Text(row++, 62, "(AT LEAST 8, NOT");
    c.Text(row++, 62, " ALL EQUAL)");
  }
  c.Text(25, 2, "<P> PRINT   <F2> EXIT      Line: mean and sigma of the readings.");
}

// --- Printing and the screens ----------------------------------------------------------------

// The head of a printed report: the report heading and the title centred, then the product,
// study, characteristic, units and samples; lines ending CR LF.
std::string PrintedHead(const SharedBlock& b, std::string_view title) {
  std::string out;
  const auto line = [&](const std::string& text) { out += text + "\r\n"; };
  const auto centred = [&](std::string_view text) {
    line(std::string(static_cast<size_t>(std::max(0, (80 - static_cast<int>(text.size())) / 2)),
                     ' ') +
         std::string(text));
  };
  centred(Trim(b.report_heading));
  centred(title);
  line("");
  line(PrintUsing("PRODUCT : \\              \\  IDENTIFICATION: &",
                  {b.product_name, b.product_id}));
  line(PrintUsing("STUDY NO. : ###   CHARACTERISTIC NO. ##  &",
                  {static_cast<int>(b.study_number), static_cast<int>(b.characteristic_number),
                   Trim(b.characteristic_name)}));
  line("UNITS: " + Trim(b.units));
  line(PrintUsing("SAMPLES ##### TO #####   & TO &",
                  {static_cast<int>(b.range_from), static_cast<int>(b.range_to), b.range_start_date,
                   b.range_end_date}));
  return out;
}

void Print(Pc& pc, ErrorTrap& trap, Place place, const std::string& bytes) {
  Guarded(trap, PlaceNumber(place), [&] { pc.printer().Write(bytes); });
}

// The graphics report as a report page: the printed head (and a note the screen gives on
// row 1) over the picture without the screen's own heading rows and its keys' row, so that
// no key is printed on paper; then a form feed.
void PrintGraphicsReport(Pc& pc, ErrorTrap& trap, const SharedBlock& b, const CapabilityData& data,
                         std::string_view title) {
  std::string head = PrintedHead(b, title);
  if (data.limits.Crossed()) head += "THE LIMITS CROSS: USL BELOW LSL\r\n";
  Print(pc, trap, Place::kCapPrint, head + "\r\n");
  const Graphics& g = pc.graphics();
  Bitmap picture = g.frame();
  const auto clear_rows = [&](int from_row, int to_row) {
    const int y0 = (from_row - 1) * g.cell_height();
    const int y1 = std::min(picture.height, to_row * g.cell_height());
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < picture.width; ++x) picture.set(x, y, 0);
  };
  clear_rows(1, 2);
  clear_rows(kScreenRows, kScreenRows);
  Guarded(trap, PlaceNumber(Place::kCapPrintScreen),
          [&] { pc.printer().PrintReportPicture(picture); });
  Print(pc, trap, Place::kCapPrint, "\f");
}

// Waits for P (print) or F2, Esc or Enter (leave); any other key goes to `other`.
template <class PrintOp, class OtherKey>
void KeyLoop(Pc& pc, ErrorTrap& trap, PrintOp print, OtherKey other) {
  for (;;) {
    Key k = GetKey(pc);
    if (k == "P") {
      try {
        print();
        Guarded(trap, PlaceNumber(Place::kCapPrint), [&] { pc.printer().EndJob(); });
      } catch (const AbandonOperation&) {
        // F2 at the printer prompt: the report stays on the screen.
      }
    } else if (key::ExtendedCode(k) == key::kF2 || k == "\x1b" || k == "\r") {
      return;
    } else {
      other(k);
    }
  }
}

template <class PrintOp>
void KeyLoop(Pc& pc, ErrorTrap& trap, PrintOp print) {
  KeyLoop(pc, trap, print, [](const Key&) {});
}

// The two pages of the capability screen: the report by the product's sigma basis as it has
// always stood, and today's terms beside it.
enum class CapabilityPage { kReport, kWithinAndOverall };

void DrawCapabilityPage(Pc& pc, const SharedBlock& b, const CapabilityData& data,
                        CapabilityPage page) {
  const ScreenContext ctx = ContextOf(b);
  const bool first = page == CapabilityPage::kReport;
  DrawFrame(pc, ctx, first ? "CAPABILITY" : "CAPABILITY, PAGE 2");
  ShowPanel(pc, b);
  TextDisplay& d = pc.display();
  int row = 3;
  for (const std::string& line : first ? CapabilityLines(b, data) : SecondPageLines(b, data)) {
    if (row > 23) break;
    const bool signal = line.starts_with(kSignalLine);
    if (signal) SetHighlightAttributes(pc, ctx);
    d.PrintAt(row++, 2, line.substr(0, 46));
    if (signal) SetNormalAttributes(pc, ctx);
  }
  // On the first page only: the second names the signal in a line of its own.
  if (first && !data.chart_signal.empty()) {
    SetHighlightAttributes(pc, ctx);
    d.PrintAt(15, 49, "WARNING: THE CHART TESTS FIND");
    d.PrintAt(16, 49, data.chart_signal);
    d.PrintAt(17, 49, "THE INDICES MAY NOT HOLD.");
    SetNormalAttributes(pc, ctx);
  }
  d.PrintAt(19, 49, "<P> PRINT REPORT");
  d.PrintAt(21, 49, first ? "<PgDn> WITHIN AND OVERALL" : "<PgUp> FIRST PAGE");
  d.PrintAt(24, 49, "<F2> EXIT");
}

void ShowCapabilityScreen(Pc& pc, ErrorTrap& trap, const SharedBlock& b,
                          const CapabilityData& data) {
  CapabilityPage page = CapabilityPage::kReport;
  DrawCapabilityPage(pc, b, data, page);
  KeyLoop(
      pc, trap, [&] { Print(pc, trap, Place::kCapPrint, CapabilityPrintout(b, data)); },
      [&](const Key& k) {
        const uint8_t code = key::ExtendedCode(k);
        const CapabilityPage want = code == key::kPgDn   ? CapabilityPage::kWithinAndOverall
                                    : code == key::kPgUp ? CapabilityPage::kReport
                                                         : page;
        if (want == page) return;
        page = want;
        DrawCapabilityPage(pc, b, data, page);
      });
}

[[noreturn]] void HandBack(Pc& pc, ErrorTrap& trap, SharedBlock& b) {
  pc.graphics().SetMode(ScreenMode::kText);
  const std::string next = b.handoff_code == handoff::kBatch ? "IRX-MAN" : "IRX-REPA";
  for (;;) {
    Guarded(trap, PlaceNumber(Place::kCapStartProgram),
            [&] { pc.StartProgram(next, EncodeSharedBlock(b)); });
  }
}

}  // namespace

CapabilityData CapabilityDataOf(const SharedBlock& b) {
  CapabilityData d;
  const int rows = std::clamp<int>(b.retrieved_count, 0, kMaxSamples);
  const int per_sample = std::clamp<int>(b.readings_per_sample, 1, kMaxReadings);
  for (int i = 1; i <= rows; ++i) {
    if (!Valid(b, i)) continue;
    ++d.valid_samples;
    const auto& row = b.readings[static_cast<size_t>(i)];
    for (int k = 1; k <= per_sample; ++k) d.readings.push_back(row[static_cast<size_t>(k)]);
    d.individuals.push_back(row[1]);
  }
  d.limits = LimitsOfTolerance(b.specified_value, b.tolerance_plus, b.tolerance_minus);
  d.basis = SigmaBasisOf(b.sigma_basis.empty() ? 'A' : b.sigma_basis[0]);
  d.capability = ComputeCapability(d.readings, d.individuals, d.basis, d.limits);
  d.study = StudyCapability(d.readings, d.individuals, d.basis, d.limits);
  d.normality = AndersonDarling(d.readings);
  // The chart's own samples and limits, as the report program tests them.
  std::vector<ChartSample> samples;
  for (int i = 1; i <= rows; ++i) {
    const auto row = static_cast<size_t>(i);
    samples.push_back({RowFlag(b, i), b.individual_values[row], b.moving_ranges[row]});
  }
  d.chart_signal = RunChartTests(
      samples, ComputeControlValues(b.mean, b.average_moving_range, b.lcl_x, b.ucl_x, b.ucl_r));
  if (d.chart_signal == kInsufficientData) d.chart_signal.clear();
  return d;
}

std::string CapabilityPrintout(const SharedBlock& b, const CapabilityData& data) {
  std::string out = PrintedHead(b, "CAPABILITY REPORT");
  const auto line = [&](const std::string& text) { out += text + "\r\n"; };
  line("");
  for (const std::string& l : CapabilityLines(b, data)) line(l.empty() ? l : "     " + l);
  line("");
  for (const std::string& l : HistogramLines(b, data)) line("     " + l);
  out += "\f";
  return out;
}

void RunCapabilityProgram(Pc& pc, SharedBlock& b) {
  CapTrap trap(pc);
  const CapabilityData data = CapabilityDataOf(b);
  const std::string type = Trim(b.report_type_code);
  try {
    if (type == "RNG") {
      // Batch: the capability report with its histogram as text follows the chart, with no
      // screen of its own, so that a volume prints fast.
      Print(pc, trap, Place::kCapPrint, CapabilityPrintout(b, data));
      Guarded(trap, PlaceNumber(Place::kCapPrint), [&] { pc.printer().EndJob(); });
    } else if (type == "HIS" || type == "NORM") {
      Canvas c(pc, b);
      if (type == "HIS") {
        DrawHistogram(c, b, data);
      } else {
        DrawNormalPlot(c, b, data);
      }
      KeyLoop(pc, trap, [&] {
        PrintGraphicsReport(pc, trap, b, data,
                            type == "HIS" ? "HISTOGRAM" : "NORMAL PROBABILITY PLOT");
      });
    } else {
      ShowCapabilityScreen(pc, trap, b, data);
    }
  } catch (const AbandonOperation&) {
    // The batch printout given up at the printer prompt: the walk goes on all the same, and
    // the chart's job, held for this report, ends without it rather than taking in the next
    // characteristic's printing.
    if (type == "RNG") pc.printer().EndHeldJob();
  }
  HandBack(pc, trap, b);
}

void PkCapMain(Pc& pc) {
  SharedBlock block = HandedBlockOrPackageMenu(
      pc, "PK-CAP", " is started by the report program with a characteristic.");
  RunCapabilityProgram(pc, block);
}

}  // namespace spc

// GR-BIAS: gage accuracy. One part of known reference value is measured again and again; the
// mean's distance from the reference is the bias, tested against zero.
#include <algorithm>
#include <cmath>

#include "basic/number_text.h"
#include "gage/method.h"
#include "stats/histogram.h"

namespace spc {
namespace {

// A reading not yet entered counts as 0, so the result has as many values as the study has places
// for readings.
std::vector<double> Readings(const GageStudy& s) {
  std::vector<double> v;
  for (const auto& r : s.readings) v.push_back(r.value_or(0));
  return v;
}

// Fills r.bias, which Pages, Report, Texts and Chart dereference without a test: this must have
// run on the same results before any of them.
void Compute(const GageStudy& s, StudyResults& r) {
  const std::vector<double> readings = Readings(s);
  r.bias = GageBias(readings, s.reference.value_or(0), ReferenceOf(s));
}

// The ends belong to the interval: a CI of 0 to 0.4 is not significant, one of 0.1 to 0.4 is.
std::string Verdict(const BiasStudy& m) {
  return m.ci_low <= 0 && m.ci_high >= 0 ? "NO SIGNIFICANT BIAS: 0 IS IN THE CI"
                                         : "SIGNIFICANT BIAS: 0 IS OUTSIDE THE CI";
}

// Pages and Report both show these lines, so a change here alters the screen and the printed study
// alike.
std::vector<std::string> FigureLines(const GageStudy& s, const BiasStudy& m) {
  constexpr size_t w = 20;
  return {
      Column("READINGS (N)", w) + NumText(m.n),
      Column("REFERENCE VALUE", w) + Figure(s.reference.value_or(0)),
      Column("MEAN", w) + Figure(m.mean),
      Column("BIAS", w) + Figure(m.bias),
      Column("REPEATABILITY SIGMA", w) + Figure(m.repeatability_sigma),
      Column("STANDARD ERROR", w) + Figure(m.standard_error),
      Column("T", w) + Figure(m.t),
      Column("DF", w) + NumText(m.df),
      Column("P (TWO-SIDED)", w) + Figure(m.p),
      Column("95% CI OF THE BIAS", w) + Figure(m.ci_low) + " TO " + Figure(m.ci_high),
      Column("%BIAS OF PROCESS", w) + Percent(m.percent_of_process),
      Column("%BIAS OF TOLERANCE", w) + Percent(m.percent_of_tolerance),
      "",
      Verdict(m),
  };
}

std::vector<ResultPage> Pages(const GageStudy& s, const StudyResults& r) {
  const BiasStudy& m = *r.bias;
  return {{"GAGE ACCURACY (BIAS)", m.error.empty() ? FigureLines(s, m) : ErrorLines(m.error, 44)}};
}

std::vector<std::string> Report(const GageStudy& s, const StudyResults& r) {
  const BiasStudy& m = *r.bias;
  std::vector<std::string> lines{"GAGE ACCURACY (BIAS)", ""};
  // Either branch yields a temporary vector that lives until the loop ends, so its strings can be
  // moved out.
  for (std::string& l : m.error.empty() ? FigureLines(s, m) : ErrorLines(m.error, 76))
    lines.push_back(std::move(l));
  return lines;
}

ResultTexts Texts(const GageStudy& s, const StudyResults& r) {
  const BiasStudy& m = *r.bias;
  return {
      "REF " + Figure(s.reference.value_or(0)) + " MEAN " + Figure(m.mean) + " N " + NumText(m.n),
      "BIAS " + Figure(m.bias) + " T " + Figure(m.t) + " DF " + NumText(m.df),
      "P " + Figure(m.p) + " CI " + Figure(m.ci_low) + " TO " + Figure(m.ci_high),
      "%BIAS PROC. " + Percent(m.percent_of_process) + " TOL. " + Percent(m.percent_of_tolerance)};
}

// The histogram of the readings, with the reference value and the mean as lines across it.
void Chart(Canvas& c, const GageStudy& s, const StudyResults& r) {
  const BiasStudy& m = *r.bias;
  const double reference = s.reference.value_or(0);
  std::vector<float> readings;
  for (double v : Readings(s)) readings.push_back(static_cast<float>(v));
  const auto [lo_it, hi_it] = std::minmax_element(readings.begin(), readings.end());
  const float spread = *hi_it - *lo_it;
  // The last argument is a hundredth of the spread, 0.004 for readings from 9.8 to 10.2. Equal
  // readings have no spread and get 1e-6, so it is never zero.
  const std::optional<Histogram> h =
      MakeHistogram(readings, DefaultCellCount(static_cast<int>(readings.size())), CellSetup{},
                    spread > 0 ? spread / 100 : 1e-6f);
  if (!h) return;
  // At least 1, because Plot::Py divides by the height of the count scale.
  const int top_count = std::max(1, *std::max_element(h->counts.begin(), h->counts.end()));
  // The reference may lie outside all the cells; taking it into the scale keeps its line within
  // the plot.
  auto [x_lo, x_hi] = PaddedScale(std::min<double>(h->boundaries.front(), reference),
                                  std::max<double>(h->boundaries.back(), reference));
  Plot plot{c, c.X(10), c.Y(5), c.X(70), c.Y(20), x_lo, x_hi, 0, static_cast<double>(top_count)};
  c.g.Line(plot.left, plot.top, plot.left, plot.bottom);
  c.g.Line(plot.left, plot.bottom, plot.right, plot.bottom);
  c.Text(c.Row(plot.bottom), 2, Column(NumText(0), 6, true));
  c.Text(c.Row(plot.top), 2, Column(NumText(top_count), 6, true));
  c.Text(3, 2, "COUNT");
  // Cell j lies between boundaries j and j + 1, so there must be one boundary more than there are
  // counts.
  for (size_t j = 0; j < h->counts.size(); ++j) {
    const int n = h->counts[j];
    const int x1 = plot.Px(h->boundaries[j]), x2 = plot.Px(h->boundaries[j + 1]);
    if (n > 0) c.g.Box(x1, plot.Py(n), x2, plot.bottom);
  }
  // Boundary labels where they do not run into the one before.
  int free_col = 1;
  for (float b : h->boundaries) {
    const std::string t = Figure(b);
    // Centres the label on its boundary. A label of 5 characters at column 20 starts at 18 and
    // moves free_col to 24, one blank after its end; a later label that would start before 24 is
    // left out.
    const int col = c.Col(plot.Px(b)) - static_cast<int>(t.size()) / 2;
    if (col < free_col) continue;
    c.Text(21, col, t);
    free_col = col + static_cast<int>(t.size()) + 1;
  }
  // The line starts one text row above the plot, so it still shows where a full-height box stands.
  const auto mark = [&](double x, uint16_t style, const std::string& label, int row) {
    c.g.Line(plot.Px(x), plot.top - c.ch, plot.Px(x), plot.bottom, 1, style);
    c.TextAround(row, plot.Px(x), label);
  };
  // The two labels stand on different rows, above and below the plot, so they cannot overwrite
  // each other when the mean is close to the reference.
  mark(reference, kDashed, "REF " + Figure(reference), 3);
  mark(m.mean, 0xFFFF, "MEAN " + Figure(m.mean), 22);
  c.Text(23, 2,
         "BIAS " + Figure(m.bias) + "   95% CI " + Figure(m.ci_low) + " TO " + Figure(m.ci_high) +
             "   N " + NumText(m.n));
}

}  // namespace

// Built at the first call and kept, so the reference stays valid. The functions are matched to
// StudyMethod's members by position alone.
const StudyMethod& BiasMethodParts() {
  static const StudyMethod parts{Compute, Pages, Report, Texts, Chart};
  return parts;
}

}  // namespace spc

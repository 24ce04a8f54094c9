// GR-SLOPE: gage linearity. Parts of known reference values across the gage's range are each
// measured several times; the line of the bias against the reference value shows whether the
// bias changes over the range.
#include <algorithm>
#include <cmath>

#include "basic/number_text.h"
#include "gage/method.h"

namespace spc {
namespace {

// Fills only r.linearity. Pages, Report, Texts and Chart read *r.linearity without testing it, so
// Compute must run before them.
void Compute(const GageStudy& s, StudyResults& r) {
  const std::vector<LinearityPoint> points = PointsOf(s);
  r.linearity = GageLinearity(points, ReferenceOf(s));
}

// Shared by Pages and Report, so screen and report give the same figures under the same labels.
// Only LINEARITY can be missing, since it needs the process sigma; %LINEARITY rests on the slope
// alone.
std::vector<std::string> FigureLines(const LinearityStudy& m) {
  constexpr size_t w = 14;
  return {
      Column("SLOPE", w) + Figure(m.slope),
      Column("  T", w) + Column(Figure(m.t_slope), 12) + "P " + Figure(m.p_slope),
      Column("INTERCEPT", w) + Figure(m.intercept),
      Column("  T", w) + Column(Figure(m.t_intercept), 12) + "P " + Figure(m.p_intercept),
      Column("R-SQ", w) + Figure(m.r_squared),
      Column("S", w) + Figure(m.s),
      Column("N", w) + Column(NumText(m.n), 12) + "DF " + NumText(m.df),
      Column("LINEARITY", w) + (m.linearity ? Figure(*m.linearity) : "N/A (NO PROCESS SIGMA)"),
      Column("%LINEARITY", w) + Figure(m.percent_linearity),
      "",
      "LINEARITY = |SLOPE| X 6 X PROCESS SIGMA",
      "%LINEARITY = 100 X |SLOPE|",
  };
}

// The loop follows the references; one without an average gets its line with the second column
// empty, instead of an index past the end of average_bias.
std::vector<std::string> BiasLines(const LinearityStudy& m) {
  std::vector<std::string> lines{Column("REFERENCE", 16) + "AVERAGE BIAS"};
  for (size_t i = 0; i < m.references.size(); ++i)
    lines.push_back(Column(Figure(m.references[i]), 16) +
                    (i < m.average_bias.size() ? Figure(m.average_bias[i]) : ""));
  return lines;
}

std::vector<ResultPage> Pages(const GageStudy&, const StudyResults& r) {
  const LinearityStudy& m = *r.linearity;
  // A failed fit gives one page with the reason in place of both pages, so its figures are not
  // shown.
  if (!m.error.empty()) return {{"GAGE LINEARITY", ErrorLines(m.error, 44)}};
  return {{"GAGE LINEARITY", FigureLines(m)}, {"AVERAGE BIAS BY REFERENCE", BiasLines(m)}};
}

std::vector<std::string> Report(const GageStudy&, const StudyResults& r) {
  const LinearityStudy& m = *r.linearity;
  std::vector<std::string> lines{"GAGE LINEARITY", ""};
  if (!m.error.empty()) {
    // The vector ErrorLines returns lives until the loop ends, so its strings can be moved out
    // rather than copied.
    for (std::string& l : ErrorLines(m.error, 76)) lines.push_back(std::move(l));
    return lines;
  }
  for (std::string& l : FigureLines(m)) lines.push_back(std::move(l));
  lines.push_back("");
  for (std::string& l : BiasLines(m)) lines.push_back(std::move(l));
  return lines;
}

// The linearity is written as N/A when there is no process sigma, as an empty optional must not be
// dereferenced.
ResultTexts Texts(const GageStudy&, const StudyResults& r) {
  const LinearityStudy& m = *r.linearity;
  return {"SLOPE " + Figure(m.slope) + " INTERCEPT " + Figure(m.intercept),
          "R-SQ " + Figure(m.r_squared) + " S " + Figure(m.s) + " N " + NumText(m.n),
          "LINEARITY " + (m.linearity ? Figure(*m.linearity) : std::string("N/A")) +
              " %LINEARITY " + Figure(m.percent_linearity),
          "P SLOPE " + Figure(m.p_slope) + " P INTERCEPT " + Figure(m.p_intercept)};
}

// Each reading's bias against its reference value, the average bias of each reference, the
// fitted line and its 95 % confidence band.
void Chart(Canvas& c, const GageStudy& s, const StudyResults& r) {
  // The x range starts from the first point, so there must be at least one.
  const LinearityStudy& m = *r.linearity;
  const std::vector<LinearityPoint> points = PointsOf(s);
  double x_min = points.front().reference, x_max = x_min;
  // Starting both ends at 0 keeps the BIAS 0 level inside the scale even when the readings all lie
  // to one side of it.
  double y_min = 0, y_max = 0;
  for (const LinearityPoint& p : points) {
    x_min = std::min(x_min, p.reference);
    x_max = std::max(x_max, p.reference);
    y_min = std::min(y_min, p.reading - p.reference);
    y_max = std::max(y_max, p.reading - p.reference);
  }
  // The band of a fitted line widens away from the mean reference, so its outermost values within
  // the range lie at one of the two ends; no point between needs testing.
  for (double x : {x_min, x_max}) {
    y_min = std::min(y_min, m.Fit(x) - m.BandHalfWidth(x));
    y_max = std::max(y_max, m.Fit(x) + m.BandHalfWidth(x));
  }
  auto [x_lo, x_hi] = PaddedScale(x_min, x_max);
  auto [y_lo, y_hi] = PaddedScale(y_min, y_max);
  Plot plot{c, c.X(12), c.Y(4), c.X(66), c.Y(20), x_lo, x_hi, y_lo, y_hi};
  plot.Axes();
  c.Text(3, 2, "BIAS");
  plot.Level(0, kDotted, "BIAS 0");
  for (const LinearityPoint& p : points) plot.Mark(p.reference, p.reading - p.reference);
  for (size_t i = 0; i < m.references.size() && i < m.average_bias.size(); ++i)
    plot.Mark(m.references[i], m.average_bias[i], true);
  // The line stops at the smallest and largest reference and is not carried on into the padding of
  // the scale.
  plot.Line(x_min, m.Fit(x_min), x_max, m.Fit(x_max));
  // The band is curved: drawn as short lines between points across the range.
  constexpr int kSteps = 40;
  // Side -1 draws the lower edge and 1 the upper. With references from 2 to 10 each piece spans
  // 0.2: the first runs from 2 to 2.2, the last from 9.8 to 10, and each starts where the one
  // before ended.
  for (int side : {-1, 1}) {
    for (int i = 0; i < kSteps; ++i) {
      const double xa = x_min + (x_max - x_min) * i / kSteps;
      const double xb = x_min + (x_max - x_min) * (i + 1) / kSteps;
      plot.Line(xa, m.Fit(xa) + side * m.BandHalfWidth(xa), xb,
                m.Fit(xb) + side * m.BandHalfWidth(xb), kDashed);
    }
  }
  c.Text(c.Row(plot.Py(m.Fit(x_max))), c.Col(plot.right) + 1, "FIT");
  // The first column the next label may use. A label of 4 characters centred on column 22 starts
  // at 20 and sets this to 25; one that would start at 24 is left out, so labels neither touch nor
  // overlap.
  int free_col = 1;
  for (double x : m.references) {
    const std::string t = Figure(x);
    const int col = c.Col(plot.Px(x)) - static_cast<int>(t.size()) / 2;
    if (col < free_col) continue;
    c.Text(21, col, t);
    free_col = col + static_cast<int>(t.size()) + 1;
  }
  c.TextAround(22, (plot.left + plot.right) / 2, "REFERENCE VALUE");
  // The sign is written apart from the size of the slope, so a slope of -0.5 reads "- 0.5" and not
  // "+ -0.5".
  c.Text(23, 2,
         "BIAS = " + Figure(m.intercept) + (m.slope < 0 ? " - " : " + ") +
             Figure(std::fabs(m.slope)) + " X REFERENCE   R-SQ " + Figure(m.r_squared));
  c.Text(24, 2, "DOTS: READINGS   BOXES: AVERAGE BIAS   DASHES: 95% CONFIDENCE BAND");
}

}  // namespace

const StudyMethod& SlopeMethodParts() {
  // The initializers go by position, so their order must match the members of StudyMethod.
  static const StudyMethod parts{Compute, Pages, Report, Texts, Chart};
  return parts;
}

}  // namespace spc

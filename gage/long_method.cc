// GR-FULL: the long method. Every appraiser measures every part two or three times; the
// study is worked out by the average-and-range method and by the ANOVA, and both are shown.
#include <algorithm>

#include "basic/number_text.h"
#include "gage/method.h"

namespace spc {
namespace {

// Works both methods out from the same readings and reference, and fills the two optional results.
// Pages, Report, Texts and Chart dereference them without a test, so this has to run before any of
// them.
void Compute(const GageStudy& s, StudyResults& r) {
  const CrossedReadings readings = CrossedOf(s);
  const GageReference ref = ReferenceOf(s);
  r.average_range = AverageRangeMethod(readings, ref);
  r.anova = AnovaMethod(readings, ref);
}

// The lines serve both the screen and the printout: one for each appraiser, then the averages with
// their limit, the constants and the table of figures. An appraiser without a range gets a blank
// in the last column, so the two lists may differ in length.
std::vector<std::string> AverageRangeLines(const AverageRangeStudy& m) {
  std::vector<std::string> lines{Column("APPRAISER", 14) + Column("AVERAGE", 14) + "AVERAGE RANGE"};
  for (size_t a = 0; a < m.appraiser_averages.size(); ++a)
    lines.push_back(Column(std::string(1, AppraiserLetter(static_cast<int>(a))), 14) +
                    Column(Figure(m.appraiser_averages[a]), 14) +
                    (a < m.appraiser_ranges.size() ? Figure(m.appraiser_ranges[a]) : ""));
  lines.push_back(Column("R-DOUBLE-BAR", 14) + Column(Figure(m.average_range), 14) + "UCL(R) " +
                  Figure(m.ucl_range));
  lines.push_back(Column("X-DIFF", 14) + Column(Figure(m.appraiser_difference), 14) + "RP     " +
                  Figure(m.part_range));
  lines.push_back("K1 " + Figure(m.k1) + "   K2 " + Figure(m.k2) + "   K3 " + Figure(m.k3));
  lines.push_back("");
  for (std::string& l : RnRTable(m.figures)) lines.push_back(std::move(l));
  return lines;
}

// "PART X APPRAISER" is 16 characters and would overrun the screen table's 15-character column.
// Other names come back as a pointer into `source`, valid only as long as that string lives
// unchanged; the callers pass a row of the table and use the result at once.
const char* ShortSource(const std::string& source) {
  if (source == "PART X APPRAISER") return "PART X APPR.";
  if (source == "REPEATABILITY") return "REPEATABILITY";
  return source.c_str();
}

// Not every row of the table has a mean square, F or P; a missing one prints as a blank, not as 0.
std::string Optional(const std::optional<double>& v) {
  return v ? Figure(*v) : "";
}

// The table in two halves that fit the screen's 46 columns: DF, SS and MS, then F and P.
std::vector<std::string> AnovaTableLines(const std::vector<AnovaRow>& table) {
  // The columns take 15 + 4 + 2 + 12 = 33 characters, which leaves 13 of the 46 for MS.
  std::vector<std::string> lines{Column("SOURCE", 15) + Column("DF", 4, true) + "  " +
                                 Column("SS", 12) + "MS"};
  for (const AnovaRow& row : table)
    lines.push_back(Column(ShortSource(row.source), 15) + Column(NumText(row.df), 4, true) + "  " +
                    Column(Figure(row.ss), 12) + Optional(row.ms));
  lines.push_back("");
  lines.push_back(Column("SOURCE", 19) + Column("F", 12) + "P");
  // Only rows that were tested have an F, so the second half is shorter than the first.
  for (const AnovaRow& row : table)
    if (row.f)
      lines.push_back(Column(ShortSource(row.source), 19) + Column(Optional(row.f), 12) +
                      Optional(row.p));
  return lines;
}

// The whole table on one line a source, for the printout's 80 columns.
std::vector<std::string> AnovaTablePrint(const std::vector<AnovaRow>& table) {
  // The columns before P take 20 + 5 + 3 + 3 x 13 = 67 characters, leaving 13 of the 80 for P.
  // Full source names fit here, so they are not shortened.
  std::vector<std::string> lines{Column("SOURCE", 20) + Column("DF", 5, true) + "   " +
                                 Column("SS", 13) + Column("MS", 13) + Column("F", 13) + "P"};
  for (const AnovaRow& row : table)
    lines.push_back(Column(row.source, 20) + Column(NumText(row.df), 5, true) + "   " +
                    Column(Figure(row.ss), 13) + Column(Optional(row.ms), 13) +
                    Column(Optional(row.f), 13) + Optional(row.p));
  return lines;
}

// Only words the choice already made in the ANOVA; the flag decides, and no P value is compared
// here. The .05 in the text has to follow any change to the level used there.
std::string PoolingLine(const AnovaStudy& m) {
  return m.interaction_pooled ? "INTERACTION P > .05: POOLED WITH REPEATABILITY"
                              : "INTERACTION P <= .05: KEPT IN THE MODEL";
}

std::vector<std::string> VarianceLines(const AnovaStudy& m) {
  return {Column("VARIANCE COMPONENTS", 24),
          Column("  REPEATABILITY", 24) + Figure(m.repeatability_variance),
          Column("  APPRAISER", 24) + Figure(m.appraiser_variance),
          Column("  PART X APPRAISER", 24) + Figure(m.interaction_variance),
          Column("  PART", 24) + Figure(m.part_variance)};
}

// Each method reports its own error, so a failure of the first does not hide the second. An ANOVA
// that failed gives one page of error text and ends the list at two pages; otherwise there are
// three, or four when the interaction was pooled and the second table is added.
std::vector<ResultPage> Pages(const GageStudy&, const StudyResults& r) {
  std::vector<ResultPage> pages;
  const AverageRangeStudy& ar = *r.average_range;
  pages.push_back({"AVERAGE AND RANGE METHOD",
                   ar.error.empty() ? AverageRangeLines(ar) : ErrorLines(ar.error, 44)});
  const AnovaStudy& an = *r.anova;
  if (!an.error.empty()) {
    pages.push_back({"ANOVA METHOD", ErrorLines(an.error, 44)});
    return pages;
  }
  ResultPage table{"ANOVA TABLE", AnovaTableLines(an.table)};
  table.lines.push_back("");
  table.lines.push_back(PoolingLine(an));
  pages.push_back(std::move(table));
  if (an.interaction_pooled)
    pages.push_back({"ANOVA TABLE WITHOUT INTERACTION", AnovaTableLines(an.pooled_table)});
  ResultPage figures{"ANOVA METHOD", RnRTable(an.figures)};
  figures.lines.push_back("");
  for (std::string& l : VarianceLines(an)) figures.lines.push_back(std::move(l));
  pages.push_back(std::move(figures));
  return pages;
}

// Follows the order of the screen pages but runs on as one list, with the wide ANOVA table and
// errors wrapped at 76 characters instead of 44.
std::vector<std::string> Report(const GageStudy&, const StudyResults& r) {
  std::vector<std::string> lines{"AVERAGE AND RANGE METHOD", ""};
  // Takes its list by value, so the strings can be moved out of it whether the caller passes a
  // temporary or a copy.
  const auto add = [&](std::vector<std::string> more) {
    for (std::string& l : more) lines.push_back(std::move(l));
  };
  const AverageRangeStudy& ar = *r.average_range;
  add(ar.error.empty() ? AverageRangeLines(ar) : ErrorLines(ar.error, 76));
  lines.push_back("");
  lines.push_back("ANOVA METHOD");
  lines.push_back("");
  const AnovaStudy& an = *r.anova;
  // With no ANOVA to show, the report ends after the error; the average-and-range part above it
  // stays.
  if (!an.error.empty()) {
    add(ErrorLines(an.error, 76));
    return lines;
  }
  add(AnovaTablePrint(an.table));
  lines.push_back(PoolingLine(an));
  // The first table still has the interaction in it, so the pooled one is printed as well to show
  // what the figures below rest on.
  if (an.interaction_pooled) {
    lines.push_back("");
    lines.push_back("WITHOUT INTERACTION");
    add(AnovaTablePrint(an.pooled_table));
  }
  lines.push_back("");
  add(RnRTable(an.figures));
  lines.push_back("");
  add(VarianceLines(an));
  return lines;
}

// The short texts that stand for the whole study: three lines from the average-and-range method,
// marked (A&R) on the first, and one from the ANOVA. Figures of the two methods can differ, so the
// marks have to stay with them.
ResultTexts Texts(const GageStudy&, const StudyResults& r) {
  const GageRnR& ar = r.average_range->figures;
  const GageRnR& an = r.anova->figures;
  return {
      "EV " + Figure(ar.ev.value) + " AV " + Figure(ar.av.value) + " (A&R)",
      "GRR " + Figure(ar.grr.value) + " PV " + Figure(ar.pv.value) + " TV " + Figure(ar.tv.value),
      "%GRR TV " + Percent(ar.grr.percent_of_total) + " TOL " +
          Percent(ar.grr.percent_of_tolerance) + " NDC " + NumText(ar.ndc),
      "ANOVA GRR " + Figure(an.grr.value) + " %TV " + Percent(an.grr.percent_of_total) + " NDC " +
          NumText(an.ndc)};
}

// The range chart of the trials above and the averages by appraiser below, the parts of
// each appraiser side by side.
void Chart(Canvas& c, const GageStudy& s, const StudyResults& r) {
  // The drawing below indexes the ranges by appraiser and part without checks, so their shape is
  // compared with the study first. If the method gave no complete set, nothing is drawn.
  const AverageRangeStudy& m = *r.average_range;
  if (m.ranges.size() != static_cast<size_t>(s.appraisers) ||
      m.appraiser_averages.size() != static_cast<size_t>(s.appraisers))
    return;
  for (const auto& ranges : m.ranges)
    if (ranges.size() != static_cast<size_t>(s.parts)) return;
  // Every part of every appraiser has a slot of width 1, with half a slot free at either end: 3
  // appraisers and 10 parts give 30 slots on a scale from -0.5 to 29.5.
  const int n = s.appraisers * s.parts;
  const int left = c.X(12), right = c.X(66);
  const double x_lo = -0.5, x_hi = n - 0.5;
  // With 10 parts, the fourth part of appraiser B (a = 1, p = 3) stands at 13.
  const auto x_of = [&](int a, int p) { return static_cast<double>(a * s.parts + p); };
  // Each chart's band of rows: the range chart on rows 4 to 11, the averages on 15 to 22.
  const auto draw = [&](int top_row, int bottom_row, const char* name, bool from_zero,
                        auto value_of, auto levels) {
    double lo = value_of(0, 0), hi = lo;
    for (int a = 0; a < s.appraisers; ++a)
      for (int p = 0; p < s.parts; ++p) {
        lo = std::min(lo, value_of(a, p));
        hi = std::max(hi, value_of(a, p));
      }
    // The level lines widen the scale too; otherwise a limit above every point would fall outside
    // the plot.
    for (auto [v, style, label] : levels) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    auto [y_lo, y_hi] = PaddedScale(lo, hi);
    // Ranges are never below 0: their scale starts there.
    if (from_zero) y_lo = 0;
    Plot plot{c, left, c.Y(top_row), right, c.Y(bottom_row), x_lo, x_hi, y_lo, y_hi};
    plot.Axes();
    c.Text(top_row - 1, 2, name);
    for (auto [v, style, label] : levels) plot.Level(v, style, label);
    for (int a = 0; a < s.appraisers; ++a) {
      for (int p = 0; p < s.parts; ++p) {
        plot.Mark(x_of(a, p), value_of(a, p));
        // Joined only to the part before it of the same appraiser, so the curve breaks between
        // appraisers.
        if (p > 0) plot.Line(x_of(a, p - 1), value_of(a, p - 1), x_of(a, p), value_of(a, p));
      }
      // The appraiser's letter under the middle of its parts, a divider after them.
      c.TextAround(bottom_row + 1, plot.Px(x_of(a, 0) + (s.parts - 1) / 2.0),
                   std::string(1, AppraiserLetter(a)));
      // The divider stands halfway between two slots: with 10 parts the first is at 9.5, between
      // B's first part at 10 and A's last at 9. The first appraiser needs none.
      if (a > 0) {
        const int x = plot.Px(x_of(a, 0) - 0.5);
        c.g.Line(x, plot.top, x, plot.bottom, 1, kDotted);
      }
    }
  };
  // Unpacked by position in the loops above, so the order value, style, label matters.
  struct LevelLine {
    double value;
    uint16_t style;
    std::string label;
  };
  const auto range_of = [&](int a, int p) {
    return m.ranges[static_cast<size_t>(a)][static_cast<size_t>(p)];
  };
  draw(4, 11, "RANGE OF THE TRIALS", true, range_of,
       std::vector<LevelLine>{{m.ucl_range, kDashed, "UCL " + Figure(m.ucl_range)},
                              {m.average_range, 0xFFFF, "R-BAR " + Figure(m.average_range)}});
  double grand = 0;
  for (double v : m.appraiser_averages) grand += v;
  // The plain mean of the appraisers' averages, each weighing the same; the lower bound of 1 keeps
  // an empty list from dividing by zero.
  grand /= std::max<size_t>(1, m.appraiser_averages.size());
  // The averages of single parts are worked out here from the study's readings: trials of 2, 4 and
  // 6 plot at 4.
  const auto average_of = [&](int a, int p) {
    double sum = 0;
    for (int t = 0; t < s.trials; ++t) sum += s.reading(a, p, t).value_or(0);
    return sum / s.trials;
  };
  draw(15, 22, "AVERAGES BY APPRAISER", false, average_of,
       std::vector<LevelLine>{{grand, kDashed, "X-BAR " + Figure(grand)}});
  c.Text(24, 2,
         "PARTS 1 TO " + NumText(s.parts) + " OF EACH APPRAISER, " + NumText(s.trials) + " TRIALS");
}

}  // namespace

// The functions are given by position, in the order StudyMethod declares them. The one static
// object lives until the program ends, so callers may keep the reference.
const StudyMethod& LongMethodParts() {
  static const StudyMethod parts{Compute, Pages, Report, Texts, Chart};
  return parts;
}

}  // namespace spc

// GR-QUICK: the range (short) method. Each appraiser measures each part once; the average of
// the parts' ranges over d2* is the gage's R&R.
#include "basic/number_text.h"
#include "gage/method.h"

namespace spc {
namespace {

// Fills `range` alone; the other methods' studies stay empty. The functions below read `*r.range`
// untested, so they need this to have run first.
void Compute(const GageStudy& s, StudyResults& r) {
  r.range = RangeMethod(CrossedOf(s), ReferenceOf(s));
}

// One line a part: its readings by appraiser and their range.
std::vector<std::string> PartLines(const GageStudy& s, const RangeMethodStudy& m) {
  // With three appraisers the range begins after 6 + 3 x 9 = 33 characters, which leaves 13 of the
  // page's 46 for it.
  constexpr size_t width = 9;
  std::vector<std::string> lines;
  std::string head = Column("PART", 6);
  for (int a = 0; a < s.appraisers; ++a) head += Column(std::string(1, AppraiserLetter(a)), width);
  lines.push_back(head + "RANGE");
  for (int p = 0; p < s.parts; ++p) {
    std::string line = Column(NumText(p + 1), 6);
    for (int a = 0; a < s.appraisers; ++a)
      line += Column(ValueText(s.reading(a, p, 0).value_or(0), static_cast<int>(width) - 1), width);
    // The arithmetic may hand back fewer ranges than there are parts; such a part keeps its line,
    // without a range.
    if (static_cast<size_t>(p) < m.part_ranges.size()) line += Figure(m.part_ranges[p]);
    lines.push_back(line);
  }
  return lines;
}

// Shared by Pages and Report, so the screen and the printout show the same figures under the same
// labels.
std::vector<std::string> FigureLines(const RangeMethodStudy& m) {
  return {
      Column("AVERAGE RANGE (R-BAR)", 24) + Figure(m.average_range),
      Column("D2*", 24) + Figure(m.d2_star),
      Column("GRR = R-BAR / D2*", 24) + Figure(m.grr.value),
      Column("%GRR OF PROCESS", 24) + Percent(m.grr.percent_of_process),
      Column("%GRR OF TOLERANCE", 24) + Percent(m.grr.percent_of_tolerance),
  };
}

std::vector<ResultPage> Pages(const GageStudy& s, const StudyResults& r) {
  ResultPage page{"RANGE METHOD", {}};
  const RangeMethodStudy& m = *r.range;
  if (!m.error.empty()) {
    // Wrapped at 44 to stay inside the page's 46 characters; the report uses 76 of its 80. With an
    // error there are no figures to list, so the reason is the whole page.
    page.lines = ErrorLines(m.error, 44);
    return {page};
  }
  page.lines = PartLines(s, m);
  page.lines.push_back("");
  for (std::string& l : FigureLines(m)) page.lines.push_back(std::move(l));
  return {page};
}

std::vector<std::string> Report(const GageStudy& s, const StudyResults& r) {
  const RangeMethodStudy& m = *r.range;
  std::vector<std::string> lines{"RANGE METHOD", ""};
  if (!m.error.empty()) {
    for (std::string& l : ErrorLines(m.error, 76)) lines.push_back(std::move(l));
    return lines;
  }
  // The readings are in the printout's table already: here each part's range.
  lines.push_back(Column("PART", 10) + "RANGE");
  // Stops at the shorter of the two counts, so a part without a range gets no line here, unlike on
  // the page.
  for (int p = 0; p < s.parts && static_cast<size_t>(p) < m.part_ranges.size(); ++p)
    lines.push_back(Column(NumText(p + 1), 10) + Figure(m.part_ranges[static_cast<size_t>(p)]));
  lines.push_back("");
  for (std::string& l : FigureLines(m)) lines.push_back(std::move(l));
  return lines;
}

// The first text is the longest: "R-BAR 1.2346E-05 D2* 1.2346 3 APPR. 10 PARTS" is 44 characters,
// one below the limit of 45. Longer wording would no longer fit.
ResultTexts Texts(const GageStudy& s, const StudyResults& r) {
  const RangeMethodStudy& m = *r.range;
  return {"R-BAR " + Figure(m.average_range) + " D2* " + Figure(m.d2_star) + " " +
              NumText(s.appraisers) + " APPR. " + NumText(s.parts) + " PARTS",
          "GRR " + Figure(m.grr.value), "%GRR OF PROCESS " + Percent(m.grr.percent_of_process),
          "%GRR OF TOLERANCE " + Percent(m.grr.percent_of_tolerance)};
}

}  // namespace

const StudyMethod& RangeMethodParts() {
  // One table for the whole run, handed out by reference. The null chart makes DrawStudyChart
  // return false and keeps F3 off the results screen.
  static const StudyMethod parts{Compute, Pages, Report, Texts, nullptr};
  return parts;
}

}  // namespace spc

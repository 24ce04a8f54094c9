// What the programs write of a study's figures: the pages, the printout and the transfer
// texts, from figures made by hand (not by the arithmetic), the widest a figure text can be.
#include "gage/results.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basic/trim.h"
#include "gage/method.h"
#include "gage/printout.h"
#include "gage/transfer.h"
#include "store/coding.h"

namespace spc {
namespace {

// The widest text of a figure: a sign, five digits, a point and an exponent.
constexpr double kWide = -1.2345678e-15;
// For the figures that have no sign, such as ranges, sigmas and probabilities. Its text is one
// character shorter than that of kWide, so using kWide for them would test widths that cannot
// occur.
constexpr double kWidePositive = 1.2345678e-15;

GageFigure WideFigure() {
  return GageFigure{kWidePositive, kWidePositive, kWidePositive, kWidePositive};
}

GageRnR WideRnR() {
  GageRnR g;
  g.ev = g.av = g.grr = g.pv = g.tv = WideFigure();
  // The largest 16-bit count, five digits wide.
  g.ndc = 32767;
  return g;
}

AnovaRow WideRow(const char* source) {
  return AnovaRow{source, 32767, kWidePositive, kWidePositive, kWidePositive, kWidePositive};
}

// A study with every text at its full width and the most appraisers, parts and trials its method
// takes. It has no name, as a study that was not saved; tests that need a name set one.
GageStudy WideStudy(Method method) {
  GageStudy s = NewStudy(method, "12-31-2099");
  const MethodRules& rules = RulesOf(method);
  s.gage_id = std::string(20, 'G');
  s.characteristic = std::string(20, 'C');
  s.description = std::string(20, 'D');
  s.units = std::string(8, 'U');
  s.reference = kWide;
  // The counts come before the loops because they decide how many readings and references there
  // are. Filled first, the places added afterwards would be left empty.
  SetCounts(s, rules.appraisers.most, rules.parts.most, rules.trials.most);
  for (auto& r : s.readings) r = kWide;
  for (auto& r : s.references) r = kWide;
  return s;
}

// Builds the results of one method by hand and leaves those of the others unset. The average and
// range method is the exception with two sets, its own and the analysis of variance, since its
// pages and texts draw on both.
StudyResults WideResults(Method method, const GageStudy& s) {
  StudyResults r;
  switch (method) {
    case Method::kRange:
      // d2* is a constant of a table, not a figure of the readings.
      r.range =
          RangeMethodStudy{"", std::vector<double>(static_cast<size_t>(s.parts), kWidePositive),
                           kWidePositive, 1.19105, WideFigure()};
      break;
    case Method::kAverageRange: {
      AverageRangeStudy ar;
      // Three appraisers and ten parts, the same counts as WideStudy gives this method. The lists
      // here must agree with the study's counts, because both are passed together to the code that
      // writes the pages.
      ar.appraiser_averages.assign(3, kWide);
      ar.appraiser_ranges.assign(3, kWidePositive);
      ar.ranges.assign(3, std::vector<double>(10, kWidePositive));
      ar.part_averages.assign(10, kWide);
      ar.average_range = ar.appraiser_difference = ar.part_range = ar.ucl_range = kWidePositive;
      // Like d2* above, these three are not made wide, so the lines that show them are measured
      // with four decimals.
      ar.k1 = 0.5908;
      ar.k2 = 0.5231;
      ar.k3 = 0.3146;
      ar.figures = WideRnR();
      r.average_range = ar;
      AnovaStudy an;
      for (const char* source :
           {"PART", "APPRAISER", "PART X APPRAISER", "REPEATABILITY", "TOTAL"}) {
        an.table.push_back(WideRow(source));
        an.pooled_table.push_back(WideRow(source));
      }
      // Both tables are filled and the pooled one is marked as in use, so the rows are at their
      // widest whichever of the two is written.
      an.interaction_pooled = true;
      an.repeatability_variance = an.appraiser_variance = an.interaction_variance =
          an.part_variance = kWidePositive;
      an.figures = WideRnR();
      r.anova = an;
      break;
    }
    case Method::kBias: {
      BiasStudy b;
      b.n = 100;
      b.mean = b.bias = b.t = b.ci_low = b.ci_high = kWide;
      b.repeatability_sigma = b.standard_error = b.p = kWidePositive;
      // One less than n, to go with the 100 readings above, the most this method takes.
      b.df = 99;
      b.percent_of_process = b.percent_of_tolerance = kWidePositive;
      r.bias = b;
      break;
    }
    case Method::kLinearity: {
      LinearityStudy l;
      // 10 references of 25 readings each, the most the method takes; the degrees of freedom are
      // two less, 248.
      l.n = 250;
      l.df = 248;
      l.slope = l.intercept = l.t_slope = l.t_intercept = kWide;
      l.s = l.p_slope = l.p_intercept = l.r_squared = l.percent_linearity = kWidePositive;
      l.linearity = kWidePositive;
      l.references.assign(10, kWide);
      l.average_bias.assign(10, kWide);
      r.linearity = l;
      break;
    }
  }
  return r;
}

constexpr Method kMethods[] = {Method::kRange, Method::kAverageRange, Method::kBias,
                               Method::kLinearity};

// No text is ever cut: a cut figure would be a wrong one.
TEST(GageFigures, TheWidestFiguresFitEveryPageLineAndTransferText) {
  for (Method m : kMethods) {
    SCOPED_TRACE(RulesOf(m).program);
    const GageStudy s = WideStudy(m);
    const StudyResults r = WideResults(m, s);
    for (const ResultPage& page : MethodOf(m).pages(s, r)) {
      // A line of a results page has 46 columns. The report below has 80, and a transfer text has
      // kResultTextWidth.
      EXPECT_LE(page.heading.size(), 46u);
      for (const std::string& line : page.lines) EXPECT_LE(line.size(), 46u) << line;
    }
    for (const std::string& line : MethodOf(m).report(s, r)) EXPECT_LE(line.size(), 80u) << line;
    const ResultTexts t = MethodOf(m).texts(s, r);
    // Result A is not among these texts: TransferBlockOf makes it from the gage's name and the
    // characteristic.
    for (const std::string* text : {&t.b, &t.c, &t.d, &t.e})
      EXPECT_LE(text->size(), kResultTextWidth) << *text;
    const TransferBlock b = TransferBlockOf(s, r, "C");
    // At their widest the two names and the " / " between them take 20 + 3 + 20 = 43 characters,
    // which fits the text's 45. The trim removes the spaces that fill up the rest.
    EXPECT_EQ(RightTrim(b.result_a), std::string(20, 'G') + " / " + std::string(20, 'C'));
  }
}

TEST(GageFigures, AFigureHasFiveSignificantDigitsAndAPercentMayBeMissing) {
  // The zero before the point is dropped, and zeros that follow the point do not count as digits:
  // 0.0123456 keeps 1, 2, 3, 4 and a 6 rounded up from 5.
  EXPECT_EQ(Figure(0.0123456), ".012346");
  EXPECT_EQ(Figure(kWide), "-1.2346E-15");
  EXPECT_EQ(Percent(std::nullopt), "N/A");
  EXPECT_EQ(Percent(12.3449), "12.345");
  EXPECT_EQ(Figure(std::nan("")), "N/A");
  // A value need not be NaN to be shown as N/A; this one is a finite double but far too large for
  // a figure.
  EXPECT_EQ(Figure(1e300), "N/A");
}

TEST(GageTransferBlock, CarriesWhatCalXferReadsAndTheStudysName) {
  const std::pair<Method, int16_t> types[] = {
      {Method::kRange, 1}, {Method::kAverageRange, 2}, {Method::kBias, 3}, {Method::kLinearity, 4}};
  for (auto [m, type] : types) {
    GageStudy s = WideStudy(m);
    // The name has eight characters, just what the block's two unused fields of four bytes hold
    // together. It is split between them as RUN- and 0042, and StudyNameOf joins the halves again,
    // so a study can be found when CALXFER returns.
    s.name = "RUN-0042";
    s.gage_id = "MIC-001";
    s.characteristic = "";
    const TransferBlock b = TransferBlockOf(s, WideResults(m, s), "M");
    EXPECT_EQ(b.default_directory, "C:\\");
    EXPECT_EQ(b.colour_set, "M");
    EXPECT_EQ(b.first_transfer, "N");
    EXPECT_EQ(b.study_type, type);
    EXPECT_EQ(b.result_a, FitText("MIC-001", kResultTextWidth));  // no " / " without one
    EXPECT_EQ(b.result_f, "12-31-2099");
    // The length is given because the four bytes are an array without a closing NUL.
    EXPECT_EQ(std::string(b.unused1.data(), 4), "RUN-");
    EXPECT_EQ(std::string(b.unused2.data(), 4), "0042");
    EXPECT_EQ(StudyNameOf(b), "RUN-0042");
    for (const std::string* text : {&b.result_b, &b.result_c, &b.result_d, &b.result_e})
      EXPECT_EQ(text->size(), kResultTextWidth);
  }
  GageStudy unsaved = WideStudy(Method::kBias);
  // A study without a name must come back as an empty name, not as eight filler characters.
  EXPECT_EQ(StudyNameOf(TransferBlockOf(unsaved, WideResults(Method::kBias, unsaved), "C")), "");
}

// What each result text starts with: the names the calibration data base shows them by.
TEST(GageTransferBlock, EachTextNamesItsFigures) {
  struct Case {
    Method method;
    const char* b;
    const char* c;
    const char* d;
    const char* e;
  };
  // Each label ends with its space, so it must match as a whole word: "GRR " would not be
  // satisfied by a longer name that only begins with GRR. The column decides which of the texts B
  // to E carries the figure.
  const Case cases[] = {
      {Method::kRange, "R-BAR ", "GRR ", "%GRR OF PROCESS ", "%GRR OF TOLERANCE "},
      {Method::kAverageRange, "EV ", "GRR ", "%GRR TV ", "ANOVA GRR "},
      {Method::kBias, "REF ", "BIAS ", "P ", "%BIAS PROC. "},
      {Method::kLinearity, "SLOPE ", "R-SQ ", "LINEARITY ", "P SLOPE "},
  };
  for (const Case& c : cases) {
    const GageStudy s = WideStudy(c.method);
    const ResultTexts t = MethodOf(c.method).texts(s, WideResults(c.method, s));
    EXPECT_TRUE(t.b.starts_with(c.b)) << t.b;
    EXPECT_TRUE(t.c.starts_with(c.c)) << t.c;
    EXPECT_TRUE(t.d.starts_with(c.d)) << t.d;
    EXPECT_TRUE(t.e.starts_with(c.e)) << t.e;
  }
}

// Cuts the report at each CR LF and leaves the line ends out. What follows the last one is
// dropped, so the closing form feed does not appear as a line: "A\r\nB\r\n\f" gives A and B.
std::vector<std::string> ReportLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

TEST(GagePrintout, NamesTheStudyListsItsReadingsAndEndsTheSheet) {
  for (Method m : kMethods) {
    SCOPED_TRACE(RulesOf(m).program);
    GageStudy s = WideStudy(m);
    // A reading of as many characters as a field of the grid holds.
    for (auto& v : s.readings) v = -12.3456;
    // Only the linearity method has reference values; for the others this loop has nothing to do.
    // The single reference value of the study keeps kWide, so it is not counted among the readings
    // further down.
    for (auto& v : s.references) v = -12.3456;
    const std::string report = ResultsReport(
        s, WideResults(m, s), ReportHeading{"ACME", RulesOf(m).program, "06-15-1994", "RUN.CSV"});
    // The form feed comes after a complete line, so the last line is printed before the sheet is
    // ejected.
    ASSERT_TRUE(report.ends_with("\r\n\f"));
    const std::vector<std::string> lines = ReportLines(report);
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 80u) << line;
      EXPECT_FALSE(line.ends_with(" ")) << line;
    }
    ASSERT_GT(lines.size(), 12u);
    // The company name is centred on 80 columns: (80 - 4) / 2 = 38 spaces before ACME.
    EXPECT_EQ(lines[0], std::string(38, ' ') + "ACME");
    EXPECT_NE(lines[1].find(RulesOf(m).title), std::string::npos);
    EXPECT_NE(report.find("READINGS FROM: RUN.CSV"), std::string::npos);
    EXPECT_NE(report.find("PRINTED 06-15-1994"), std::string::npos);
    EXPECT_NE(report.find("GAGE ID       : " + s.gage_id), std::string::npos);
    // Every reading is in the table, to its last digit.
    size_t readings = 0;
    // The space in the search text makes sure that neighbouring columns do not run together: a
    // reading printed right against the one before it would be missed and the count would fall
    // short.
    for (size_t at = 0; (at = report.find(" -12.3456", at)) != std::string::npos; ++at) ++readings;
    // For the linearity method this is 250 + 10 = 260, for the range method 3 x 10 = 30.
    EXPECT_EQ(readings, s.readings.size() + s.references.size());
  }
}

TEST(GagePrintout, AStudyWithoutFiguresSaysWhy) {
  GageStudy s = WideStudy(Method::kRange);
  StudyResults r;
  // Values not entered are told by the results as a whole, with no method's figures set. The
  // second half of the test has figures, but with an error inside them, and gets another heading.
  r.missing = "3 OF 30 VALUES NOT ENTERED";
  const std::string report = ResultsReport(s, r, ReportHeading{"", "GR-QUICK", "", ""});
  EXPECT_NE(report.find("NO RESULTS: 3 OF 30 VALUES NOT ENTERED"), std::string::npos);
  r = WideResults(Method::kRange, s);
  r.range->error = "NO VARIATION IN THE READINGS";
  const std::string error_report = ResultsReport(s, r, ReportHeading{"", "GR-QUICK", "", ""});
  EXPECT_NE(error_report.find("NO FIGURES:\r\nNO VARIATION IN THE READINGS"), std::string::npos);
  // WideResults has filled in the figures, yet none may be printed once the error is set.
  EXPECT_EQ(error_report.find("GRR ="), std::string::npos);
}

}  // namespace
}  // namespace spc

// The capability screen's second page (both sigmas by their usual names, the intervals, Cpm,
// the normality test, the shares in % and ppm) and the warning of the chart tests.
#include <gtest/gtest.h>

#include "capability/pk_cap.h"
#include "tests/capability/capability_block.h"

namespace spc::test {
namespace {

// Michelson's 1879 speeds of light (first run, km/s less 299000), 900 +200 -150; heights of
// 31 black cherry trees (Ryan, Joiner and Ryan 1976) against a lower limit of 65.
const std::vector<float> kMichelson = {850,  740, 900, 1070, 930, 850, 950,  980,  980, 880,
                                       1000, 980, 930, 650,  760, 810, 1000, 1000, 960, 960};
const std::vector<float> kTrees = {70, 65, 63, 72, 81, 83, 66, 75, 80, 75, 79, 76, 76, 69, 75, 74,
                                   85, 86, 71, 64, 78, 80, 74, 72, 77, 81, 82, 80, 80, 80, 87};

const Readings kSpeeds{.values = kMichelson, .nominal = 900, .upper_slot = 200, .lower_slot = -150};

struct Line {
  int row;
  const char* text;
};

// Rows 3 to 23 of the work area: the given lines, every other row blank.
void ExpectWorkArea(const TestPc& t, const std::vector<Line>& lines, const std::string& what) {
  for (int row = 3; row <= 23; ++row) {
    std::string want;
    for (const Line& l : lines)
      if (l.row == row) want = l.text;
    want.resize(46, ' ');
    EXPECT_EQ(t.Text(row, 2, 46), want) << what << " row " << row;
  }
}

// Worked by hand in double (docs/capability.md): within sigma 81.65360 with 11.69 degrees of
// freedom, overall 104.9260 with 19; Cpm 150 / 3 x 105.3316. The expected shares follow the
// sigma basis. The chart's calculated limits, 909 -/+ 2.66 x 92.105, leave 650 below 664.
TEST(PkCapSecondPage, BothSigmasTheirIntervalsAndTheSharesOfTheBasis) {
  const std::vector<Line> common = {
      {3, "SIGMA WITHIN  (RB/1.128) : 81.65"},
      {4, "  Cp  :   0.714  95% CI    0.429 TO    1.000"},
      {5, "  Cpk :   0.649  95% CI    0.348 TO    0.950"},
      {6, "  Cpu :   0.780  Cpl :   0.649"},
      {7, "SIGMA OVERALL (s)        : 104.93"},
      {8, "  Pp  :   0.556  95% CI    0.381 TO    0.731"},
      {9, "  Ppk :   0.505  95% CI    0.288 TO    0.722"},
      {10, "  Ppu :   0.607  Ppl :   0.505"},
      {11, "  Cpm :   0.475  TARGET 900"},
      {14, "NORMALITY, ANDERSON-DARLING: P = 0.0671"},
      {15, "  A2* =  0.701   NORMAL AT 5%"},
      {18, "                  %     PPM         %     PPM"},
      {19, "ABOVE USL    0.000%       0    0.966%    9664"},
      {20, "BELOW LSL   10.000%  100000    2.575%   25752"},
      {21, "TOTAL       10.000%  100000    3.542%   35416"},
      {23, "CHART SIGNAL: INDIV. BEYOND CONTROL LIMIT"},
  };
  struct Case {
    const char* basis;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {"E",
       {{12, "HEADLINE, SIGMA BASIS E: Cpk   0.649 (WITHIN)"},
        {17, "OUTSIDE        OBSERVED      EXPECTED WITHIN"}}},
      {"A",
       {{12, "HEADLINE, SIGMA BASIS A: Ppk   0.505 (OVERALL)"},
        {17, "OUTSIDE        OBSERVED      EXPECTED OVERALL"},
        {19, "ABOVE USL    0.000%       0    3.435%   34354"},
        {20, "BELOW LSL   10.000%  100000    6.484%   64842"},
        {21, "TOTAL       10.000%  100000    9.920%   99196"}}},
  };
  for (const Case& c : cases) {
    Readings r = kSpeeds;
    r.basis = c.basis;
    TestPc t;
    t.Keys("PgDn");
    RunCapability(t, CapabilityBlock("CAP", 2, r));
    std::vector<Line> lines = common;
    for (const Line& l : c.lines) {
      std::erase_if(lines, [&](const Line& m) { return m.row == l.row; });
      lines.push_back(l);
    }
    ExpectWorkArea(t, lines, c.basis);
    EXPECT_EQ(t.Text(1, 12, 18), "CAPABILITY, PAGE 2");
    EXPECT_EQ(t.Text(21, 49, 17), "<PgUp> FIRST PAGE");
    EXPECT_EQ(t.Text(19, 49, 16), "<P> PRINT REPORT");
    EXPECT_EQ(t.Text(16, 49, 27), std::string(27, ' '));  // the signal is on the page itself
  }
}

// A one-sided tolerance: Cpk is its one side, with its interval; no Cp and no Cpm. Worked by
// hand: mean 76, within sigma 4.757683 (18.34 degrees of freedom), s = 6.371813 (30); 63 and
// 64 lie below 65. The moving ranges of samples 24 to 30 all lie below R-bar, 5.367.
TEST(PkCapSecondPage, OneSidedToleranceHasCpkOfItsSide) {
  TestPc t;
  t.Keys("PgDn");
  RunCapability(t, CapabilityBlock("CAP", 2, {.values = kTrees, .lower_slot = 65}));
  ExpectWorkArea(t,
                 {{3, "SIGMA WITHIN  (RB/1.128) : 4.76"},
                  {4, "  Cpk :   0.771  95% CI    0.495 TO    1.046"},
                  {5, "  Cpl :   0.771"},
                  {6, "SIGMA OVERALL (s)        : 6.37"},
                  {7, "  Ppk :   0.575  95% CI    0.388 TO    0.762"},
                  {8, "  Ppl :   0.575"},
                  {9, "HEADLINE, SIGMA BASIS A: Ppk   0.575 (OVERALL)"},
                  {11, "NORMALITY, ANDERSON-DARLING: P = 0.4282"},
                  {12, "  A2* =  0.369   NORMAL AT 5%"},
                  {14, "OUTSIDE        OBSERVED      EXPECTED OVERALL"},
                  {15, "                  %     PPM         %     PPM"},
                  {16, "BELOW LSL    6.452%   64516    4.214%   42142"},
                  {17, "TOTAL        6.452%   64516    4.214%   42142"},
                  {19, "CHART SIGNAL: RUN BELOW RBAR"}},
                 "trees");
}

// Limits that cross: the sigmas, the reason and the normality test; no index, no share.
TEST(PkCapSecondPage, LimitsThatCrossGiveTheSigmasAndTheReason) {
  Readings r = kSpeeds;
  r.upper_slot = -200;
  TestPc t;
  t.Keys("PgDn");
  RunCapability(t, CapabilityBlock("CAP", 2, r));
  ExpectWorkArea(t,
                 {{3, "SIGMA WITHIN  (RB/1.128) : 81.65"},
                  {4, "SIGMA OVERALL (s)        : 104.93"},
                  {6, "THE LIMITS CROSS: USL LIES BELOW LSL."},
                  {7, "NO INDEX OR SHARE IS COMPUTED. CORRECT THE"},
                  {8, "TOLERANCES OF THE CHARACTERISTIC (A SIGN?)."},
                  {10, "NORMALITY, ANDERSON-DARLING: P = 0.0671"},
                  {11, "  A2* =  0.701   NORMAL AT 5%"},
                  {13, "CHART SIGNAL: INDIV. BEYOND CONTROL LIMIT"}},
                 "crossed");
}

// PgDn and PgUp go between the pages, the first drawn as it was; P prints the one capability
// report from either page, and F2 leaves from either.
TEST(PkCapSecondPage, PagesAreReachedByPgDnAndPgUp) {
  TestPc first, back;
  RunCapability(first, CapabilityBlock("CAP", 2, kSpeeds));
  back.Keys("PgDn PgDn PgUp");
  RunCapability(back, CapabilityBlock("CAP", 2, kSpeeds));
  EXPECT_EQ(back.display().Dump(), first.display().Dump());
  EXPECT_EQ(first.Text(21, 49, 25), "<PgDn> WITHIN AND OVERALL");

  TestPc printed, printed_there;
  printed.Keys("P F2");
  printed_there.Keys("PgDn P F2");
  SharedBlock b = CapabilityBlock("CAP", 2, kSpeeds);
  for (TestPc* t : {&printed, &printed_there}) {
    try {
      RunCapabilityProgram(t->pc(), b);
      ADD_FAILURE() << "no hand-back";
    } catch (const ProgramStart& start) {
      EXPECT_EQ(start.name, "IRX-REPA");
    }
    EXPECT_EQ(t->pending_keys(), 0u);
  }
  ASSERT_EQ(PrinterOf(printed_there).jobs().size(), 1u);
  EXPECT_EQ(PrinterOf(printed_there).jobs()[0].bytes, PrinterOf(printed).jobs()[0].bytes);
}

// The report program's tests on the same samples and limits: a signal is a warning on the
// first page, in the highlight of the frame; none leaves the page as it was.
TEST(PkCapChartSignal, FirstPageWarnsOfASignal) {
  struct Case {
    const char* what;
    Readings readings;
    float lcl_x, ucl_x, ucl_r;  // stored limits, or the mark
    const char* signal;         // nothing: no warning
    const char* second_page;    // the last line of the second page
  };
  const Case cases[] = {
      {"calculated: 650 below 664", kSpeeds, kNotSpecified, 0, 0, "INDIV. BEYOND CONTROL LIMIT",
       "CHART SIGNAL: INDIV. BEYOND CONTROL LIMIT"},
      // Stored limits test the last eight samples, which lie within 600 and 1200 and move by
      // at most 280.
      {"stored", kSpeeds, 600, 1200, 400, nullptr, "CHART TESTS: NO SIGNAL"},
      {"run",
       {.values = kTrees, .lower_slot = 65},
       kNotSpecified,
       0,
       0,
       "RUN BELOW RBAR",
       "CHART SIGNAL: RUN BELOW RBAR"},
  };
  for (const Case& c : cases) {
    SharedBlock b = CapabilityBlock("CAP", 2, c.readings);
    b.lcl_x = c.lcl_x;
    b.ucl_x = c.ucl_x;
    b.ucl_r = c.ucl_r;
    b.colour_set = "C";  // a highlight apart from the normal colours
    TestPc t, second;
    RunCapability(t, b);
    second.Keys("PgDn");
    RunCapability(second, b);
    if (c.signal) {
      EXPECT_EQ(t.Text(15, 49, 29), "WARNING: THE CHART TESTS FIND") << c.what;
      EXPECT_EQ(t.Text(16, 49, 31), (c.signal + std::string(31, ' ')).substr(0, 31)) << c.what;
      EXPECT_EQ(t.Text(17, 49, 25), "THE INDICES MAY NOT HOLD.") << c.what;
      EXPECT_NE(t.display().active().at(16, 49).attr, t.display().active().at(19, 49).attr)
          << c.what;
    } else {
      for (int row = 15; row <= 17; ++row)
        EXPECT_EQ(t.Text(row, 49, 31), std::string(31, ' ')) << c.what << " row " << row;
    }
    EXPECT_NE(WorkArea(second).find(c.second_page), std::string::npos) << c.what << "\n"
                                                                       << WorkArea(second);
  }
}

}  // namespace
}  // namespace spc::test

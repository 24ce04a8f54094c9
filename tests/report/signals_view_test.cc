// The signals view after the chart ("S"), its pages and rule sets, and the chart that comes
// back with the points it lists marked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "report/after_chart.h"
#include "report/control_chart.h"
#include "stats/control_chart_values.h"
#include "store/file_names.h"
#include "store/sample_file.h"
#include "tests/report/control_chart_fixture.h"

namespace spc::test {
namespace {

// Stored limits 7 to 13 (centre 10, sigma 1) and UCL.R 4 on samples 41 to 47 of the study:
// 41 at 10, 42 at 13.5 beyond UCL, 43 at 10, 44 deleted at 20, 45 and 46 at 12.5 (two of
// three beyond 2 sigma with 42, then with 43 and 45), 47 at 8 (a moving range of 4.5 above 4).
class SignalsView : public ChartFixture {
 protected:
  SignalsView() {
    r.shared.lcl_x = 7;
    r.shared.ucl_x = 13;
    r.shared.ucl_r = 4;
    SetValues("TTTFTTT", {10, 13.5f, 10, 20, 12.5f, 12.5f, 8});
    r.shared.range_from = 41;
    r.shared.range_to = 47;
  }

  // The chart as option 2 draws it, then the keys after it until the script runs out.
  void Run(const std::string& script) {
    tpc.Keys(script);
    EXPECT_THROW(RunControlChartReport(pc(), r), KeysExhausted);
  }
  // A line of the view from column 3, its trailing blanks cut.
  std::string Line(int row) {
    std::string s = Text(row, 3, 78);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  std::vector<std::string> Lines(int from, int to) {
    std::vector<std::string> out;
    for (int row = from; row <= to; ++row) out.push_back(Line(row));
    return out;
  }
};

const std::vector<std::string> kPackageLines = {
    "   42   INDIVIDUAL    13.50     BEYOND CONTROL LIMIT (ABOVE UCL)",
    "   47   MOV. RANGE     4.50     BEYOND CONTROL LIMIT (ABOVE UCL)",
    "",
};
const std::vector<std::string> kWesternElectricLines = {
    "   42   INDIVIDUAL    13.50     WE 1: BEYOND 3 SIGMA (ABOVE UCL)",
    "   45   INDIVIDUAL    12.50     WE 2: 2 OF 3 BEYOND 2 SIGMA ABOVE",
    "   46   INDIVIDUAL    12.50     WE 2: 2 OF 3 BEYOND 2 SIGMA ABOVE",
    "   47   MOV. RANGE     4.50     WE 1: BEYOND 3 SIGMA (ABOVE UCL)",
    "",
};
const std::vector<std::string> kNelsonLines = {
    "   42   INDIVIDUAL    13.50     N 1: BEYOND 3 SIGMA (ABOVE UCL)",
    "   45   INDIVIDUAL    12.50     N 5: 2 OF 3 BEYOND 2 SIGMA ABOVE",
    "   46   INDIVIDUAL    12.50     N 5: 2 OF 3 BEYOND 2 SIGMA ABOVE",
    "   47   MOV. RANGE     4.50     N 1: BEYOND 3 SIGMA (ABOVE UCL)",
    "",
};

TEST_F(SignalsView, ListsEveryPointOfTheRuleSetByItsSampleNumber) {
  struct Case {
    const char* script;
    const char* rules;
    const std::vector<std::string>& lines;
    const char* count;
  };
  const Case cases[] = {
      {"\"S\"", "CHART TESTS", kPackageLines, "PAGE  1 OF  1    2 SIGNALS"},
      {"\"s\"", "CHART TESTS", kPackageLines, "PAGE  1 OF  1    2 SIGNALS"},
      // The print menu's key counts as typed on the chart.
      {"\"P\" \"S\"", "CHART TESTS", kPackageLines, "PAGE  1 OF  1    2 SIGNALS"},
      {"\"S\" \"R\"", "WESTERN ELECTRIC RULES", kWesternElectricLines,
       "PAGE  1 OF  1    4 SIGNALS"},
      {"\"S\" \"r\" \"R\"", "NELSON RULES", kNelsonLines, "PAGE  1 OF  1    4 SIGNALS"},
      {"\"S\" \"R\" \"R\" \"R\"", "CHART TESTS", kPackageLines, "PAGE  1 OF  1    2 SIGNALS"},
      // Other keys change nothing.
      {"\"S\" \"x\" F1", "CHART TESTS", kPackageLines, "PAGE  1 OF  1    2 SIGNALS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    r.signal_rules = RuleSet::kPackage;
    Run(c.script);
    EXPECT_EQ(Text(1, 30, 22), "OUT-OF-CONTROL SIGNALS");
    EXPECT_EQ(Text(4, 1, 7 + std::string(c.rules).size()), std::string("RULES: ") + c.rules);
    EXPECT_EQ(Text(4, 51, 16), "LIMITS SPECIFIED");
    EXPECT_EQ(Lines(7, 6 + static_cast<int>(c.lines.size())), c.lines);
    EXPECT_EQ(Line(23), c.count);
    EXPECT_EQ(Line(25), "F3 NEXT PAGE   R  NEXT RULES   F2 BACK TO THE CHART");
    EXPECT_FALSE(pc().graphics().graphics()) << "a text screen on the colour display";
  }
}

TEST_F(SignalsView, SampleNumbersOfTheStudyWithDeletedSamplesHidden) {
  // The data manager hands over only the valid samples: row 4 is sample 45, which the sample
  // file tells.
  r.shared.display_flags = "F";
  r.shared.characteristic_count = 1;
  SetValues("TTTTTT", {10, 13.5f, 10, 12.5f, 12.5f, 8});
  r.shared.range_from = 41;
  r.shared.range_to = 47;
  const size_t length = static_cast<size_t>(SampleRecordLength(1));
  std::string file(length * 48, '\0');
  for (int s = 1; s <= 47; ++s)
    file[length * s + SlotOffset(1) + kSlotFlagOffset] = s == 44 ? 'F' : 'T';
  tpc.files().MakeDir("IRXDATA");
  tpc.files().MakeDir("IRXDATA\\A");
  tpc.files().WriteFile(SampleFileName(VolumeOf(r.shared), 3, 12), file);
  Run("\"S\" \"R\"");
  EXPECT_EQ(Lines(7, 11), kWesternElectricLines);
}

TEST_F(SignalsView, NoSignalIsSaidSo) {
  // The textbook set is in control by the chart's tests.
  SetValues(std::string(kMortgageCosts.size(), 'T'), kMortgageCosts);
  r.shared.lcl_x = kNotSpecified;
  Run("\"S\"");
  EXPECT_EQ(Line(7), "        NO POINT BREAKS THESE RULES");
  EXPECT_EQ(Line(23), "");
  EXPECT_EQ(Text(4, 51, 17), "LIMITS CALCULATED");
}

TEST_F(SignalsView, Pages) {
  // Twenty samples at 10.5: a run above the centre line from sample 7 on, and moving ranges of
  // 0, a run below r-bar from sample 8 on; 27 signals, 15 to a page. Western Electric: 8 in a
  // row above from sample 8 on, 13 signals.
  SetValues(std::string(20, 'T'), std::vector<float>(20, 10.5f));
  struct Case {
    const char* script;
    std::string first, last;  // lines 7 and 21
    const char* count;
  };
  const std::string x7 = "    7   INDIVIDUAL    10.50     RUN ABOVE CENTRE LINE (7 IN A ROW)";
  const std::string r14 = "   14   MOV. RANGE     0.00     RUN BELOW RBAR (7 IN A ROW)";
  const std::string x15 = "   15   INDIVIDUAL    10.50     RUN ABOVE CENTRE LINE (7 IN A ROW)";
  const std::string we8 = "    8   INDIVIDUAL    10.50     WE 4: 8 IN A ROW ABOVE CENTRE LINE";
  const Case cases[] = {
      {"\"S\"", x7, r14, "PAGE  1 OF  2    27 SIGNALS"},
      {"\"S\" F3", x15, "", "PAGE  2 OF  2    27 SIGNALS"},
      {"\"S\" F3 F3", x7, r14, "PAGE  1 OF  2    27 SIGNALS"},
      {"\"S\" PgDn", x15, "", "PAGE  2 OF  2    27 SIGNALS"},
      {"\"S\" PgDn PgUp", x7, r14, "PAGE  1 OF  2    27 SIGNALS"},
      {"\"S\" PgUp", x7, r14, "PAGE  1 OF  2    27 SIGNALS"},
      {"\"S\" \"q\" F3", x15, "", "PAGE  2 OF  2    27 SIGNALS"},
      // Another rule set starts on its first page.
      {"\"S\" F3 \"R\"", we8, "", "PAGE  1 OF  1    13 SIGNALS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    r.signal_rules = RuleSet::kPackage;
    Run(c.script);
    EXPECT_EQ(Line(7), c.first);
    EXPECT_EQ(Line(21), c.last);
    EXPECT_EQ(Line(23), c.count);
  }
  r.signal_rules = RuleSet::kPackage;
  Run("\"S\" F3");
  EXPECT_EQ(Line(18), "   20   MOV. RANGE     0.00     RUN BELOW RBAR (7 IN A ROW)");
  EXPECT_EQ(Line(19), "");
}

// The chart: the default one as it always was with the signals key beside it, and after the
// view the same chart with a box around each point listed.
class MarkedChart : public SignalsView {
 protected:
  MarkedChart() {
    DrawControlChart(pc(), r);
    plain = pc().graphics().frame();
  }

  // Where a sample's point stands, from the axes of the hand-worked chart: 7 samples on an axis
  // of 25 from column 10 to 40; the individuals from 7 (LCL) to 20 (the deleted sample, shown)
  // between rows 4 and 10, the moving ranges from 0 to 4.5 between rows 16 and 24.
  struct Point {
    int x, y;
  };
  static Point At(ChartPart part, int row, float value) {
    ChartAxes a;
    a.xmax = 25;
    a.x1 = ColumnCentre(8, 10);
    a.x2 = ColumnCentre(8, 40);
    const bool x = part == ChartPart::kIndividuals;
    a.vmin = x ? 7 : 0;
    a.vmax = x ? 20 : 4.5f;
    a.yt = RowCentre(8, x ? 4 : 16);
    a.yb = RowCentre(8, x ? 10 : 24);
    return {PointX(a, static_cast<float>(row)), PointY(a, value)};
  }

  // Every pixel that differs from the plain chart lies on the outline of a box 9 points wide and
  // 7 high around a marked point or in the text cells from row 22, column 57; each box whole.
  void ExpectMarks(const std::vector<Point>& marks) {
    const Bitmap& frame = pc().graphics().frame();
    auto on_box = [](Point m, int x, int y) {
      const int dx = std::abs(x - m.x), dy = std::abs(y - m.y);
      return (dx == 4 && dy <= 3) || (dy == 3 && dx <= 4);
    };
    for (Point m : marks)
      for (int y = m.y - 3; y <= m.y + 3; ++y)
        for (int x = m.x - 4; x <= m.x + 4; ++x)
          if (on_box(m, x, y)) {
            EXPECT_TRUE(frame.at(x, y)) << "box of " << m.x << "," << m.y;
          }
    int stray = 0;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        if ((frame.at(x, y) != 0) == (plain.at(x, y) != 0)) continue;
        if (y >= 21 * 8 && x >= 56 * 8) continue;
        bool boxed = false;
        for (Point m : marks) boxed = boxed || on_box(m, x, y);
        if (!boxed) ++stray;
      }
    EXPECT_EQ(stray, 0);
  }

  Bitmap plain;
};

TEST_F(MarkedChart, TheDefaultChartIsAsBeforeWithTheSignalsKey) {
  Run("");
  EXPECT_EQ(Text(24, 57, 17), "S  TO SEE SIGNALS");
  EXPECT_EQ(Text(22, 57, 24), std::string(24, ' '));
  EXPECT_EQ(Text(23, 57, 24), std::string(24, ' '));
  ExpectMarks({});
}

TEST_F(MarkedChart, BackFromTheViewThePointsListedAreBoxed) {
  const Point x42 = At(ChartPart::kIndividuals, 2, 13.5f);
  const Point x45 = At(ChartPart::kIndividuals, 5, 12.5f);
  const Point x46 = At(ChartPart::kIndividuals, 6, 12.5f);
  const Point r47 = At(ChartPart::kMovingRanges, 7, 4.5f);
  struct Case {
    const char* script;
    std::vector<Point> marks;
    const char* count;
    const char* rules;
  };
  const Case cases[] = {
      {"\"S\" F2", {x42, r47}, "2 POINTS MARKED BY", "CHART TESTS"},
      {"\"S\" \"R\" F2", {x42, x45, x46, r47}, "4 POINTS MARKED BY", "WESTERN ELECTRIC RULES"},
      // The view's F2 goes back to the chart only; the view again starts at the rule set
      // last chosen.
      {"\"S\" \"R\" F2 \"S\" \"R\" F2", {x42, x45, x46, r47}, "4 POINTS MARKED BY", "NELSON RULES"},
      {"\"S\" F2 \"P\" F2", {x42, r47}, "2 POINTS MARKED BY", "CHART TESTS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    r.signal_rules = RuleSet::kPackage;
    Run(c.script);
    EXPECT_TRUE(pc().graphics().graphics());
    EXPECT_EQ(Text(22, 57, 24), std::string(c.count) + std::string(24 - strlen(c.count), ' '));
    EXPECT_EQ(Text(23, 57, strlen(c.rules)), c.rules);
    EXPECT_EQ(Text(24, 57, 17), "S  TO SEE SIGNALS");
    // The chart's own message (the latest moving range is above its stored limit) and panel
    // as before.
    EXPECT_EQ(Text(13, 50, 26), "RANGE BEYOND CONTROL LIMIT");
    EXPECT_EQ(Text(14, 50, 30), "** CONTROL LIMITS SPECIFIED **");
    ExpectMarks(c.marks);
  }
}

TEST_F(MarkedChart, NoSignalMarksNothing) {
  SetValues(std::string(kMortgageCosts.size(), 'T'), kMortgageCosts);
  r.shared.lcl_x = kNotSpecified;
  DrawControlChart(pc(), r);
  plain = pc().graphics().frame();
  Run("\"S\" F2");
  EXPECT_EQ(Text(22, 57, 18), "NO POINT MARKED BY");
  ExpectMarks({});
}

TEST_F(MarkedChart, TheMarkedChartPrintsAndLeavesAsTheChartDoes) {
  tpc.Keys("\"S\" \"R\" F2");
  EXPECT_THROW(RunControlChartReport(pc(), r), KeysExhausted);
  const Bitmap marked = pc().graphics().frame();
  tpc.Keys("\"N\"");
  RunAfterChartKeys(pc(), r);
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_TRUE(printer->jobs()[0].screens[0].pixels == marked.pixels);
  EXPECT_FALSE(pc().graphics().graphics());

  tpc.Keys("\"S\" F2 F2");
  RunControlChartReport(pc(), r);
  EXPECT_EQ(tpc.pending_keys(), 0u);
  EXPECT_EQ(printer->jobs().size(), 1u);
  EXPECT_FALSE(pc().graphics().graphics());
}

TEST_F(MarkedChart, MonochromeDisplay) {
  // The view is written on the graphics screen, which the display keeps; the chart comes back
  // in 9 x 14 cells with its boxes 11 points high.
  r.shared.display_type = "H";
  Run("\"S\"");
  EXPECT_TRUE(pc().graphics().graphics());
  EXPECT_EQ(Text(1, 30, 22), "OUT-OF-CONTROL SIGNALS");
  EXPECT_EQ(Line(7), kPackageLines[0]);
  Run("\"S\" F2");
  EXPECT_EQ(pc().graphics().width(), 720);
  EXPECT_EQ(Text(22, 57, 18), "2 POINTS MARKED BY");
  // The box around sample 42: columns 10 to 40 of 9 points, rows 4 to 10 of 14; the values
  // from 7 to 20.
  ChartAxes a;
  a.xmax = 25;
  a.x1 = ColumnCentre(9, 10);
  a.x2 = ColumnCentre(9, 40);
  a.vmin = 7;
  a.vmax = 20;
  a.yt = RowCentre(14, 4);
  a.yb = RowCentre(14, 10);
  const int q = PointX(a, 2), p = PointY(a, 13.5f);
  const Bitmap& frame = pc().graphics().frame();
  for (int dx : {-4, 0, 4})
    for (int dy : {-5, 5}) EXPECT_TRUE(frame.at(q + dx, p + dy)) << dx << "," << dy;
  EXPECT_FALSE(frame.at(q, p - 3)) << "a gap between the point and its box";
}

}  // namespace
}  // namespace spc::test

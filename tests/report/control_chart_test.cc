#include "report/control_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/chart_tests.h"
#include "store/file_names.h"
#include "tests/report/control_chart_fixture.h"

namespace spc::test {
namespace {

// Pixel geometry of one display type: the plotting areas of both halves, and two points of
// the textbook set (sample 1 at 310, sample 15 at 314) with the first moving-range point
// (sample 2, range 22).
struct Geometry {
  const char* display;
  int cw, ch;
  int x1, x2, yt, yb, ryt, ryb;
  int q1, p1, q15, p15;
  int mq2, mp2;
};

// 640 x 200: X1 = int(8 x 9.5), YT = int(8 x 3.5), ...; px(1) = 76 + 240 / 25 = 85.6,
// py(310) = 28 + 48 x 11.22 / 41.44 = 40.996. 720 x 348: X1 = int(9 x 9.5) = 85,
// px(1) = 85 + 270 / 25 = 95.8, py(310) = 49 + 84 x 11.22 / 41.44 = 71.74; the range half
// of 25.4716: py(22) = 124 + 64 x 3.4716 / 25.4716 = 132.72 and 217 + 112 x ... = 232.26.
const Geometry kGeometries[] = {
    {"C", 8, 8, 76, 316, 28, 76, 124, 188, 86, 41, 220, 36, 95, 133},
    {"H", 9, 14, 85, 355, 49, 133, 217, 329, 96, 72, 247, 64, 107, 232},
};

class ControlChart : public ChartFixture {};

TEST_F(ControlChart, TextbookSetLabelsOnBothDisplays) {
  for (const Geometry& g : kGeometries) {
    SCOPED_TRACE(g.display);
    SetValues(std::string(kMortgageCosts.size(), 'T'), kMortgageCosts);
    r.shared.display_type = g.display;
    DrawControlChart(pc(), r);
    EXPECT_EQ(pc().graphics().cell_width(), g.cw);
    EXPECT_EQ(r.shared.report_type_code, "RNG");

    EXPECT_EQ(Text(2, 6, 1), "X");
    EXPECT_EQ(Text(3, 19, 11), "INDIVIDUALS");
    // VMIN = LCL 279.78, VMAX = UCL 321.22: k = 3 .. -1 every 13.8133, two rows apart.
    EXPECT_EQ(Text(4, 1, 8), "321.22  ");
    EXPECT_EQ(Text(6, 1, 8), "307.41  ");
    EXPECT_EQ(Text(8, 1, 8), "293.59  ");
    EXPECT_EQ(Text(10, 1, 8), "279.78  ");
    EXPECT_EQ(Text(12, 1, 8), "265.97  ");
    EXPECT_EQ(Text(4, 42, 14), "UCL =321.22   ");
    EXPECT_EQ(Text(7, 42, 14), "XB  =300.500  ");
    EXPECT_EQ(Text(10, 42, 14), "LCL =279.78   ");
    // Sample labels 5 .. 25 with their first digit in col(px(s)).
    for (int row : {13, 25}) {
      EXPECT_EQ(Text(row, 15, 3), " 5 ") << row;
      EXPECT_EQ(Text(row, 22, 2), "10") << row;
      EXPECT_EQ(Text(row, 28, 2), "15") << row;
      EXPECT_EQ(Text(row, 34, 2), "20") << row;
      EXPECT_EQ(Text(row, 40, 2), "25") << row;
    }

    EXPECT_EQ(Text(14, 6, 2), "MR");
    EXPECT_EQ(Text(15, 19, 12), "MOVING RANGE");
    // 0 .. UCLR 25.4716 in quarters.
    EXPECT_EQ(Text(24, 1, 8), "  0.00  ");
    EXPECT_EQ(Text(22, 1, 8), "  6.37  ");
    EXPECT_EQ(Text(20, 1, 8), " 12.74  ");
    EXPECT_EQ(Text(18, 1, 8), " 19.10  ");
    EXPECT_EQ(Text(16, 1, 8), " 25.47  ");
    EXPECT_EQ(Text(16, 42, 13), "UCL = 25.47  ");
    EXPECT_EQ(Text(22, 42, 12), "MRB = 7.789 ");

    EXPECT_EQ(Text(13, 50, 27), std::string(27, ' '));
    EXPECT_EQ(Text(14, 50, 31), "** CONTROL LIMITS CALCULATED **");
    EXPECT_EQ(Text(4, 57, 13), "ID : MTG-01  ");
    EXPECT_EQ(Text(8, 57, 17), "UNITS: DOLLARS   ");
    EXPECT_EQ(Text(9, 57, 22), "SAMPLES     1 TO    20");
    EXPECT_EQ(Text(10, 57, 24), "01-03-1994 TO 05-16-1994");
    // The labels of the control lines keep their columns to themselves.
    for (int row = 1; row <= 25; ++row)
      if (row != 13 && row != 14) {
        EXPECT_EQ(Text(row, 56, 1), " ") << row;
      }
  }
}

TEST_F(ControlChart, AxesTicksPointsAndDashedLinesAtTheirPixels) {
  for (const Geometry& g : kGeometries) {
    SCOPED_TRACE(g.display);
    r.shared.display_type = g.display;
    DrawControlChart(pc(), r);
    const int axis = g.yb + 2 * g.ch;
    // Vertical axis from YT - 2 CH to the horizontal axis at YB + 2 CH, which ends at
    // X2 + 2 CW.
    EXPECT_TRUE(Pixel(g.x1, g.yt - 2 * g.ch));
    EXPECT_FALSE(Pixel(g.x1, g.yt - 2 * g.ch - 1));
    EXPECT_TRUE(Pixel(g.x1, axis));
    EXPECT_TRUE(Pixel(g.x2 + 2 * g.cw, axis));
    EXPECT_FALSE(Pixel(g.x2 + 2 * g.cw + 1, axis));
    // Value ticks 3 points either side of the axis, at UCL and LCL.
    EXPECT_TRUE(Pixel(g.x1 - 3, g.yt));
    EXPECT_FALSE(Pixel(g.x1 - 4, g.yt));
    EXPECT_TRUE(Pixel(g.x1 - 3, g.yb));
    // Sample tick at px(5): 3 points above and below the axis.
    const int q5 = (g.x1 * 4 + g.x2) / 5;
    EXPECT_TRUE(Pixel(q5, axis - 3));
    EXPECT_TRUE(Pixel(q5, axis + 3));
    EXPECT_FALSE(Pixel(q5, axis - 4));
    // Dashed UCL: four on, four off from X1 on; the last point of 240 or 270 is the pattern's
    // (240 mod 16 = 0 on; 270 mod 16 = 14 off).
    EXPECT_FALSE(Pixel(g.x1 + 4, g.yt));
    EXPECT_FALSE(Pixel(g.x1 + 7, g.yt));
    EXPECT_TRUE(Pixel(g.x1 + 8, g.yt));
    EXPECT_TRUE(Pixel(g.x1 + 11, g.yt));
    EXPECT_EQ(Pixel(g.x2, g.yt), (g.x2 - g.x1) % 8 < 4);
    EXPECT_FALSE(Pixel(g.x2 + 1, g.yt));
    // The centre line halfway: 300.5 is the middle of 279.78 .. 321.22.
    const int pc_line = (g.yt + g.yb) / 2;
    EXPECT_TRUE(Pixel(g.x1 + 16, pc_line));
    EXPECT_FALSE(Pixel(g.x1 + 5, pc_line));
    // Filled 3 x 3 points.
    EXPECT_TRUE(Filled(g.q1 - 1, g.p1 - 1, g.q1 + 1, g.p1 + 1));
    EXPECT_TRUE(Filled(g.q15 - 1, g.p15 - 1, g.q15 + 1, g.p15 + 1));
    // The first point of the moving ranges is the second sample's.
    EXPECT_TRUE(Filled(g.mq2 - 1, g.mp2 - 1, g.mq2 + 1, g.mp2 + 1));
    // Range half: axis to YB, the zero line to X2 + 2 CW.
    EXPECT_TRUE(Pixel(g.x1, g.ryt - 2 * g.ch));
    EXPECT_TRUE(Pixel(g.x2 + 2 * g.cw, g.ryb));
    EXPECT_FALSE(Pixel(g.x1, g.ryb + 1));
    EXPECT_TRUE(Pixel(q5, g.ryb + 3));
    EXPECT_FALSE(Pixel(q5, g.ryb - 4));
  }
}

TEST_F(ControlChart, SampleLabelsFollowTheSampleAxis) {
  struct Case {
    int n;
    std::vector<const char*> labels;  // at columns 16, 22, 28, 34 and 40 on
  };
  const Case cases[] = {
      {25, {"5", "10", "15", "20", "25"}},
      {26, {"10", "20", "30", "40", "50"}},
      {51, {"15", "30", "45", "60", "75"}},
      {100, {"20", "40", "60", "80", "100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::vector<float> v;
    for (int i = 0; i < c.n; ++i) v.push_back(kMortgageCosts[i % kMortgageCosts.size()]);
    SetValues(std::string(c.n, 'T'), v);
    DrawControlChart(pc(), r);
    // px(XMAX j / 5) = 76 + 48 j: columns 16, 22, ..., 40 hold the first digit.
    for (int j = 0; j < 5; ++j) {
      const std::string label = c.labels[j];
      for (int row : {13, 25}) {
        EXPECT_EQ(Text(row, 15 + 6 * j, static_cast<int>(label.size()) + 2), " " + label + " ")
            << row << " " << label;
      }
    }
  }
}

TEST_F(ControlChart, PanelLinesStopAtTheScreenEdge) {
  r.shared.range_start_date = "JANUARY 3, 1994";
  r.shared.range_end_date = "MAY 16, 1994";
  DrawControlChart(pc(), r);
  EXPECT_EQ(Text(10, 57, 24), "JANUARY 3, 1994 TO MAY 1");
  // Nothing ran on into the next row.
  EXPECT_EQ(Text(11, 1, 8), "        ");
}

TEST_F(ControlChart, NoSamplesStillDraws) {
  SetValues("", {});
  DrawControlChart(pc(), r);
  EXPECT_EQ(Text(13, 50, 17), "INSUFFICIENT DATA");
  EXPECT_EQ(Text(13, 16, 1), "5");
}

TEST_F(ControlChart, FirstValidSampleStartsTheLineAndHasNoRangePoint) {
  // Samples 1 and 2 skipped and deleted: the line starts at sample 3 (297); the range half's
  // first point is sample 4.
  std::vector<float> v = kMortgageCosts;
  SetValues("SF" + std::string(18, 'T'), v);
  r.shared.display_flags = "F";
  DrawControlChart(pc(), r);
  // No point at px(1) or px(2) of either half (76 + 9.6 s: 86 and 95); the first individual
  // at px(3) = 105, the first moving range at px(4) = 114.
  for (int q : {86, 95})
    for (int y = 1; y < 199; ++y) EXPECT_FALSE(Filled(q - 1, y - 1, q + 1, y + 1)) << q << "," << y;
  bool individual = false, range = false;
  for (int y = 1; y < 199; ++y) {
    individual = individual || (y < 100 && Filled(104, y - 1, 106, y + 1));
    range = range || (y > 116 && Filled(113, y - 1, 115, y + 1));
  }
  EXPECT_TRUE(individual);
  EXPECT_TRUE(range);
  for (int y = 117; y < 199; ++y) EXPECT_FALSE(Filled(104, y - 1, 106, y + 1)) << y;
}

TEST_F(ControlChart, DeletedSamplesAreCrossesWhenShown) {
  // A deleted 340 among the textbook set as sample 5.
  std::vector<float> v = kMortgageCosts;
  v.insert(v.begin() + 4, 340.0f);
  struct Case {
    const char* display;
    const char* top_label;
    bool cross;
  };
  for (Case c : {Case{"T", "340.00  ", true}, Case{"F", "321.22  ", false}}) {
    SCOPED_TRACE(c.display);
    SetValues("TTTTF" + std::string(16, 'T'), v);
    r.shared.display_flags = c.display;
    DrawControlChart(pc(), r);
    EXPECT_EQ(Text(4, 1, 8), c.top_label);
    // px(5) = 76 + 240 x 5 / 25 = 124; with display "T" py(340) = YT = 28.
    EXPECT_EQ(Pixel(123, 27), c.cross);
    EXPECT_EQ(Pixel(125, 29), c.cross);
    EXPECT_EQ(Pixel(123, 29), c.cross);
    EXPECT_EQ(Pixel(125, 27), c.cross);
    EXPECT_FALSE(Pixel(124, 27));  // a cross, not a square
    EXPECT_FALSE(Pixel(123, 28));
    // Not tested: 340 is beyond UCL but the message stays blank.
    EXPECT_EQ(Text(13, 50, 27), std::string(27, ' '));
  }
}

TEST_F(ControlChart, StoredLimitsAreMarkedAndHandTheirCentreValuesOn) {
  r.shared.lcl_x = 8;
  r.shared.ucl_x = 12;
  r.shared.ucl_r = 3.27f;
  SetValues("TTTTTTTTTT", {10.2f, 9.8f, 10.1f, 9.9f, 10.4f, 9.7f, 10, 10.3f, 9.6f, 10.1f});
  DrawControlChart(pc(), r);
  EXPECT_EQ(r.shared.mean, 10.0f);
  EXPECT_FLOAT_EQ(r.shared.average_moving_range, 1.0f);
  EXPECT_EQ(Text(4, 42, 11), "UCL'= 12.00");
  EXPECT_EQ(Text(7, 42, 12), "XB '= 10.000");
  EXPECT_EQ(Text(10, 42, 11), "LCL'=  8.00");
  EXPECT_EQ(Text(16, 42, 11), "UCL'=  3.27");
  EXPECT_EQ(Text(22, 42, 8), "MRB'= 1 ");
  EXPECT_EQ(Text(14, 50, 30), "** CONTROL LIMITS SPECIFIED **");
}

TEST_F(ControlChart, MessageOfEveryTestOnTheScreen) {
  r.shared.lcl_x = 8;
  r.shared.ucl_x = 12;
  r.shared.ucl_r = 3.27f;
  struct Case {
    std::string flags;
    std::vector<float> values;
    std::string_view want;
  };
  const Case cases[] = {
      {"TT", {10, 10.2f}, ""},
      {"TFF", {10, 10, 10}, kInsufficientData},
      {"TTT", {10, 10.5f, 12.5f}, kIndividualBeyondLimit},
      {"TTT", {10, 8.5f, 11.9f}, kRangeBeyondLimit},
      {"TTTTTTT", {9.5f, 9.6f, 9.4f, 9.5f, 9.7f, 9.3f, 9.5f}, kRunBelowCentre},
      {"TTTTTTTT", {9.8f, 10.2f, 9.8f, 10.2f, 9.8f, 10.2f, 9.8f, 10.2f}, kRunBelowRbar},
      {"TTTTTTT", {10.5f, 10.4f, 10.6f, 10.5f, 10.3f, 10.7f, 10.5f}, kRunAboveCentre},
      {"TTTTTTTT", {8.8f, 11.2f, 8.8f, 11.2f, 8.8f, 11.2f, 8.8f, 11.2f}, kRunAboveRbar},
      {"TTTSTTTTT", {7.9f, 8.1f, 9.2f, 20, 9.4f, 10.5f, 10.7f, 11.8f, 12}, kUpwardTrend},
      {"TTTTFTTTT", {12, 11.8f, 10.7f, 10.5f, 1, 9.4f, 9.2f, 8.1f, 8}, kDownwardTrend},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    SetValues(c.flags, c.values);
    DrawControlChart(pc(), r);
    std::string want(c.want);
    want.resize(27, ' ');
    EXPECT_EQ(Text(13, 50, 27), want);
  }
}

TEST_F(ControlChart, AllEqualValuesDrawAFlatLineInTheMiddle) {
  for (const Geometry& g : kGeometries) {
    SCOPED_TRACE(g.display);
    r.shared.display_type = g.display;
    SetValues(std::string(12, 'T'), std::vector<float>(12, 10.0f));
    DrawControlChart(pc(), r);
    // 9.97 .. 10.03: the three lines fall together halfway, the LCL label written last.
    EXPECT_EQ(Text(4, 1, 8), " 10.03  ");
    EXPECT_EQ(Text(10, 1, 8), "  9.97  ");
    EXPECT_EQ(Text(7, 42, 12), "LCL = 10.00 ");
    const int mid = (g.yt + g.yb) / 2;
    EXPECT_TRUE(Filled(g.q1 - 1, mid - 1, g.q1 + 1, mid + 1));
    // The range axis opens to four steps above zero; the flat line lies on the zero line,
    // where the MRB label is written over that of UCL.
    EXPECT_EQ(Text(16, 1, 8), "  0.04  ");
    EXPECT_EQ(Text(24, 42, 12), "MRB = 0 .00 ");
    EXPECT_EQ(Text(13, 50, 27), std::string(27, ' '));
  }
  // A stored UCL.R of 0 opens the range axis the same way.
  r.shared.display_type = "C";
  r.shared.lcl_x = 8;
  r.shared.ucl_x = 12;
  r.shared.ucl_r = 0;
  SetValues("TT", {10, 10});
  DrawControlChart(pc(), r);
  EXPECT_EQ(Text(16, 1, 8), "  0.04  ");
}

TEST_F(ControlChart, HugeLabelsAreShownInFull) {
  // 3E7 x 100 does not fit a 32-bit whole number: the labels show the value in full.
  SetDigits(3, 2);
  SetValues("TT", {3e7f, 3e7f});
  DrawControlChart(pc(), r);
  // The panel from column 57 on is written after the label.
  EXPECT_EQ(Text(7, 42, 15), "LCL =%30000000.");
}

// Corrective action codes: "QZ" average code and "ZQ" range code for sample 3.
class ChartLetters : public ChartFixture {
 protected:
  ChartLetters() {
    tpc.files().MakeDir("IRXDATA");
    tpc.files().MakeDir("IRXDATA\\A");
  }
  void WriteCodes(int samples) {
    std::string bytes;
    for (int s = 1; s <= samples; ++s) {
      std::string rec(kCorrectiveRecordLength, ' ');
      if (s == 3) rec.replace(1, 4, "QZZQ");
      bytes += rec;
    }
    tpc.files().WriteFile(CorrectiveActionFileName(VolumeOf(r.shared), 3, 12), bytes);
  }
  // Where a character stands on the graphics screen, (0, 0) when nowhere.
  std::pair<int, int> Find(char c) {
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 56; ++col)
        if (Text(row, col, 1)[0] == c) return {row, col};
    return {0, 0};
  }
};

TEST_F(ChartLetters, LettersBesideThePointsUpTo25Samples) {
  std::vector<float> v = kMortgageCosts;
  for (float x : {299.0f, 302.0f, 296.0f, 305.0f, 300.0f, 301.0f}) v.push_back(x);
  struct Case {
    int n;
    const char* display;
    bool letters;
  };
  for (Case c : {Case{25, " ", true}, Case{26, " ", false}, Case{25, "N", false}}) {
    SCOPED_TRACE(c.n);
    WriteCodes(c.n);
    r.corrective_display = c.display;
    // As at a start of the program: no codes read yet.
    r.average_codes.fill("  ");
    r.range_codes.fill("  ");
    SetValues(std::string(c.n, 'T'), std::vector<float>(v.begin(), v.begin() + c.n));
    DrawControlChart(pc(), r);
    auto q = Find('Q');
    auto z = Find('Z');
    if (!c.letters) {
      EXPECT_EQ(q.first, 0);
      EXPECT_EQ(z.first, 0);
      continue;
    }
    // px(3) = 76 + 240 x 3 / 25 = 104.8: column int(105 / 8) + 1 = 14, letters at 13;
    // the average code on the individuals half, the range code one row lower on the other.
    EXPECT_EQ(q.second, 13);
    EXPECT_GE(q.first, 4);
    EXPECT_LE(q.first, 10);
    EXPECT_EQ(Text(q.first + 1, 13, 1), "Z");
    auto rz = std::pair<int, int>{0, 0};
    for (int row = 16; row <= 25 && !rz.first; ++row)
      if (Text(row, 13, 1) == "Z") rz = {row, 13};
    ASSERT_NE(rz.first, 0);
    EXPECT_EQ(Text(rz.first + 1, 13, 1), "Q");
  }
}

}  // namespace
}  // namespace spc::test

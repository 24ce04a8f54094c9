#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/reporting/report_data.h"
#include "platform/headless.h"
#include "report/after_chart.h"
#include "report/control_chart.h"
#include "store/corrective_record.h"
#include "store/file_names.h"
#include "tests/report/control_chart_fixture.h"

namespace spc::test {
namespace {

struct Label {
  int row, col;
  const char* text;
};
struct Point {
  int q, p;
};

// A published individuals set, its labels (the same cells on both displays), the message and
// the 3 x 3 points of both halves on the 640 x 200 and 720 x 348 screens. The values were
// worked out by hand from the formulas in singles: UCL = mean + 2.66f x MR-bar,
// UCLR = 3.27f x MR-bar, labels rounded halves to even before the mask,
// px(s) = X1 + (X2 - X1) s / XMAX and py(v) = YT + (YB - YT)(VMAX - v) / (VMAX - VMIN) to
// the nearest pixel.
struct PublishedSet {
  const char* name;
  std::vector<float> readings;
  int left, right;
  std::vector<Label> labels;
  const char* message;
  std::vector<Point> individuals_c, ranges_c, individuals_h, ranges_h;
};

const PublishedSet kSets[] = {
    // Flow rate of the first ten batches of a new process (NIST/SEMATECH e-Handbook,
    // individuals chart example): mean 50.81, MR-bar 16.9 / 9 = 1.8778, UCL 55.8049,
    // LCL 45.8151, UCLR 6.1403. Value labels VMIN + 3.3300 k; range labels 6.1403 k / 4.
    {
        "flow rate",
        {49.6f, 47.6f, 49.9f, 51.3f, 47.8f, 51.2f, 52.6f, 52.4f, 53.6f, 52.1f},
        2,
        1,
        {{12, 1, "42.5"},
         {10, 1, "45.8"},
         {8, 1, "49.1"},
         {6, 1, "52.5"},
         {4, 1, "55.8"},
         {4, 42, "UCL =55.8"},
         {7, 42, "XB  =50.81"},
         {10, 42, "LCL =45.8"},
         {24, 1, " 0.0"},
         {22, 1, " 1.5"},
         {20, 1, " 3.1"},
         {18, 1, " 4.6"},
         {16, 1, " 6.1"},
         {16, 42, "UCL = 6.1"},
         {22, 42, "MRB = 1.88"}},
        "",
        {{86, 58},
         {95, 67},
         {105, 56},
         {114, 50},
         {124, 66},
         {134, 50},
         {143, 43},
         {153, 44},
         {162, 39},
         {172, 46}},
        {{95, 167},
         {105, 164},
         {114, 173},
         {124, 152},
         {134, 153},
         {143, 173},
         {153, 186},
         {162, 175},
         {172, 172}},
        {{96, 101},
         {107, 118},
         {117, 99},
         {128, 87},
         {139, 116},
         {150, 88},
         {161, 76},
         {171, 78},
         {182, 68},
         {193, 80}},
        {{107, 293},
         {117, 287},
         {128, 303},
         {139, 265},
         {150, 267},
         {161, 303},
         {171, 325},
         {182, 307},
         {193, 302}},
    },
    // Viscosity of fifteen batches of aircraft primer paint (Montgomery, Introduction to
    // Statistical Quality Control): mean 502.85 / 15 = 33.5233, MR-bar 6.73 / 14 = 0.48071,
    // UCL 34.8020, LCL 32.2446, UCLR 1.5719; MRB .481 is a number without mask.
    {
        "viscosity",
        {33.75f, 33.05f, 34.00f, 33.81f, 33.46f, 34.02f, 33.68f, 33.27f, 33.49f, 33.20f, 33.62f,
         33.00f, 33.54f, 33.12f, 33.84f},
        2,
        2,
        {{12, 1, "31.39"},
         {10, 1, "32.24"},
         {8, 1, "33.10"},
         {6, 1, "33.95"},
         {4, 1, "34.80"},
         {4, 42, "UCL =34.80"},
         {7, 42, "XB  =33.523"},
         {10, 42, "LCL =32.24"},
         {24, 1, " 0.00"},
         {22, 1, " 0.39"},
         {20, 1, " 0.79"},
         {18, 1, " 1.18"},
         {16, 1, " 1.57"},
         {16, 42, "UCL = 1.57"},
         {22, 42, "MRB = .481"}},
        "",
        {{86, 48},
         {95, 61},
         {105, 43},
         {114, 47},
         {124, 53},
         {134, 43},
         {143, 49},
         {153, 57},
         {162, 53},
         {172, 58},
         {182, 50},
         {191, 62},
         {201, 52},
         {210, 60},
         {220, 46}},
        {{95, 160},
         {105, 149},
         {114, 180},
         {124, 174},
         {134, 165},
         {143, 174},
         {153, 171},
         {162, 179},
         {172, 176},
         {182, 171},
         {191, 163},
         {201, 166},
         {210, 171},
         {220, 159}},
        {{96, 84},
         {107, 107},
         {117, 75},
         {128, 82},
         {139, 93},
         {150, 75},
         {161, 86},
         {171, 99},
         {182, 92},
         {193, 102},
         {204, 88},
         {215, 108},
         {225, 90},
         {236, 104},
         {247, 81}},
        {{107, 279},
         {117, 261},
         {128, 315},
         {139, 304},
         {150, 289},
         {161, 305},
         {171, 300},
         {182, 313},
         {193, 308},
         {204, 299},
         {215, 285},
         {225, 291},
         {236, 299},
         {247, 278}},
    },
    // The first 26 concentration readings of a chemical process (Box and Jenkins, series A):
    // mean 444.5 / 26 = 17.0962, MR-bar 7.2 / 25 = 0.288, UCL 17.8622, LCL 16.3301,
    // UCLR 0.9418. The range axis reaches the largest range 1.0 (16.1 to 17.1): its labels
    // .25 and .75 round to even, 0.2 and 0.8. 16.1 (sample 4) is below LCL. 26 samples:
    // the sample axis ends at 50.
    {
        "concentration",
        {17.0f, 16.6f, 16.3f, 16.1f, 17.1f, 16.9f, 16.8f, 17.4f, 17.1f, 17.0f, 16.7f, 17.4f, 17.2f,
         17.4f, 17.4f, 17.0f, 17.3f, 17.2f, 17.4f, 16.8f, 17.1f, 17.4f, 17.4f, 17.5f, 17.4f, 17.6f},
        2,
        1,
        {{12, 1, "15.5"},  {10, 1, "16.1"},       {8, 1, "16.7"},        {6, 1, "17.3"},
         {4, 1, "17.9"},   {4, 42, "UCL =17.9"},  {7, 42, "XB  =17.10"}, {9, 42, "LCL =16.3"},
         {24, 1, " 0.0"},  {22, 1, " 0.2"},       {20, 1, " 0.5"},       {18, 1, " 0.8"},
         {16, 1, " 1.0"},  {17, 42, "UCL = 0.9"}, {22, 42, "MRB = .29"}, {13, 15, " 10 "},
         {13, 21, " 20 "}, {13, 27, " 30 "},      {13, 33, " 40 "},      {13, 39, " 50 "},
         {25, 15, " 10 "}, {25, 21, " 20 "},      {25, 27, " 30 "},      {25, 33, " 40 "},
         {25, 39, " 50 "}},
        "INDIV. BEYOND CONTROL LIMIT",
        {{81, 51},  {86, 62},  {90, 71},  {95, 76},  {100, 49}, {105, 54}, {110, 57},
         {114, 41}, {119, 49}, {124, 51}, {129, 60}, {134, 41}, {138, 46}, {143, 41},
         {148, 41}, {153, 51}, {158, 43}, {162, 46}, {167, 41}, {172, 57}, {177, 49},
         {182, 41}, {186, 41}, {191, 38}, {196, 41}, {201, 35}},
        {{86, 162},  {90, 169},  {95, 175},  {100, 124}, {105, 175}, {110, 182}, {114, 150},
         {119, 169}, {124, 182}, {129, 169}, {134, 143}, {138, 175}, {143, 175}, {148, 188},
         {153, 162}, {158, 169}, {162, 182}, {167, 175}, {172, 150}, {177, 169}, {182, 169},
         {186, 188}, {191, 182}, {196, 182}, {201, 175}},
        {{90, 90},  {96, 109}, {101, 123}, {107, 133}, {112, 85}, {117, 95},  {123, 100},
         {128, 71}, {134, 85}, {139, 90},  {144, 104}, {150, 71}, {155, 81},  {161, 71},
         {166, 71}, {171, 90}, {177, 76},  {182, 81},  {188, 71}, {193, 100}, {198, 85},
         {204, 71}, {209, 71}, {215, 66},  {220, 71},  {225, 61}},
        {{96, 284},  {101, 295}, {107, 307}, {112, 217}, {117, 307}, {123, 318}, {128, 262},
         {134, 295}, {139, 318}, {144, 295}, {150, 251}, {155, 307}, {161, 307}, {166, 329},
         {171, 284}, {177, 295}, {182, 318}, {188, 307}, {193, 262}, {198, 295}, {204, 295},
         {209, 329}, {215, 318}, {220, 318}, {225, 307}},
    },
};

class PublishedChart : public ChartFixture {
 protected:
  // The readings of valid samples as the data manager hands them over, its own mean and
  // moving ranges.
  void Hand(const std::string& flags, const std::vector<float>& readings) {
    SharedBlock& b = r.shared;
    b.retrieved_count = static_cast<int16_t>(flags.size());
    b.range_from = 1;
    b.range_to = static_cast<int16_t>(flags.size());
    int valid = 0;
    for (size_t j = 0; j < flags.size(); ++j) {
      b.sample_flags[j + 1] = std::string(1, flags[j]);
      b.readings[j + 1][1] = readings[j];
      valid += flags[j] == 'T';
    }
    b.non_deleted_count = static_cast<int16_t>(valid);
    ComputeMeanAndMovingRanges(b);
  }
  void ExpectPoints(const std::vector<Point>& points) {
    for (const Point& x : points)
      EXPECT_TRUE(Filled(x.q - 1, x.p - 1, x.q + 1, x.p + 1)) << x.q << "," << x.p;
  }
};

TEST_F(PublishedChart, LabelsPointsAndMessageOfPublishedSets) {
  for (const PublishedSet& s : kSets) {
    for (const char* display : {"C", "H"}) {
      SCOPED_TRACE(std::string(s.name) + " " + display);
      r.shared.display_type = display;
      SetDigits(s.left, s.right);
      Hand(std::string(s.readings.size(), 'T'), s.readings);
      DrawControlChart(pc(), r);
      for (const Label& l : s.labels) {
        const std::string want = l.text;
        EXPECT_EQ(Text(l.row, l.col, static_cast<int>(want.size())), want) << l.row;
      }
      std::string message = s.message;
      message.resize(27, ' ');
      EXPECT_EQ(Text(13, 50, 27), message);
      const bool c = std::string(display) == "C";
      ExpectPoints(c ? s.individuals_c : s.individuals_h);
      ExpectPoints(c ? s.ranges_c : s.ranges_h);
    }
  }
}

// Signals of the published sets with samples of our own added, deleted and skipped ones among
// them; the limits are those of the data manager's mean and moving ranges of the valid samples.
TEST_F(PublishedChart, FirstSignalWithDeletedAndSkippedSamplesAmongThem) {
  const std::vector<float> flow{49.6f, 47.6f, 49.9f, 51.3f, 47.8f,
                                51.2f, 52.6f, 52.4f, 53.6f, 52.1f};
  const std::vector<float> paint{33.75f, 33.05f, 34.00f, 33.81f, 33.46f, 34.02f, 33.68f, 33.27f,
                                 33.49f, 33.20f, 33.62f, 33.00f, 33.54f, 33.12f, 33.84f};
  // Readings 5 to 26 of the concentration series.
  const std::vector<float> concentration{17.1f, 16.9f, 16.8f, 17.4f, 17.1f, 17.0f, 16.7f, 17.4f,
                                         17.2f, 17.4f, 17.4f, 17.0f, 17.3f, 17.2f, 17.4f, 16.8f,
                                         17.1f, 17.4f, 17.4f, 17.5f, 17.4f, 17.6f};
  auto join = [](std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    std::string flags;
    std::vector<float> readings;
    int right;
    const char* message;
  };
  const Case cases[] = {
      // Mean 33.4600: seven valid batches below it; the deleted 34.60 and a skipped one lie
      // between them. Valid, 34.60 breaks the run (mean 33.5096) and nothing fires.
      {"run across deleted and skipped", std::string(15, 'T') + "TTFTTSTTT",
       join(paint, {33.40f, 33.30f, 34.60f, 33.45f, 33.35f, 0, 33.25f, 33.42f, 33.10f}), 2,
       "RUN BELOW CENTRE LINE"},
      {"run broken by a valid sample", std::string(15, 'T') + "TTTTTSTTT",
       join(paint, {33.40f, 33.30f, 34.60f, 33.45f, 33.35f, 0, 33.25f, 33.42f, 33.10f}), 2, ""},
      // Eight rising valid batches after 52.1, but their ranges 1.4, 0.6, 1.4, 0.6, ... and
      // the 1.4 before them run below MR-bar 1.7294 first: runs come before trends.
      {"runs before trends", std::string(10, 'T') + "TTFTTTSTTT",
       join(flow, {47.0f, 48.4f, 60.0f, 49.0f, 50.4f, 51.0f, 0, 52.4f, 53.0f, 54.4f}), 1,
       "RUN BELOW RBAR"},
      // 53.6 down to 46.8 in steps of 0.2 and 2.0 across a deleted 40.0 and a skipped sample
      // (LCL 45.9918). A valid 50.0 in place of 40.0 breaks the trend.
      {"trend across deleted and skipped", std::string(10, 'T') + "TTFTTTTSTTT",
       join(flow, {49.5f, 53.6f, 40.0f, 53.4f, 51.4f, 51.2f, 49.2f, 0, 49.0f, 47.0f, 46.8f}), 1,
       "DOWNWARD TREND"},
      {"trend broken by a valid sample", std::string(10, 'T') + "TTTTTTTSTTT",
       join(flow, {49.5f, 53.6f, 50.0f, 53.4f, 51.4f, 51.2f, 49.2f, 0, 49.0f, 47.0f, 46.8f}), 1,
       ""},
      // 40.0 among the flow rates: deleted it is not tested (LCL 45.8151); valid it is below
      // its own LCL 41.1823.
      {"deleted below LCL",
       "TTTTTFTTTTT",
       {49.6f, 47.6f, 49.9f, 51.3f, 47.8f, 40.0f, 51.2f, 52.6f, 52.4f, 53.6f, 52.1f},
       1,
       ""},
      {"valid below LCL",
       "TTTTTTTTTTT",
       {49.6f, 47.6f, 49.9f, 51.3f, 47.8f, 40.0f, 51.2f, 52.6f, 52.4f, 53.6f, 52.1f},
       1,
       "INDIV. BEYOND CONTROL LIMIT"},
      // The range of 17.7 spans the skipped sample: 1.1 above UCLR 1.0521. With a valid 17.0
      // between, the ranges are 0.6 and 0.7 (UCLR 1.0082).
      {"range across a skipped sample", std::string(22, 'T') + "TST",
       join(concentration, {16.6f, 0, 17.7f}), 1, "RANGE BEYOND CONTROL LIMIT"},
      {"range without skipping", std::string(22, 'T') + "TTT",
       join(concentration, {16.6f, 17.0f, 17.7f}), 1, ""},
      // A deleted 45.0 has the range 7.1 to the row before (UCLR 5.5917) but takes no part;
      // 52.3 has the range 0.2 to 52.1.
      {"range of a deleted row", std::string(10, 'T') + "FT", join(flow, {45.0f, 52.3f}), 1, ""},
  };
  for (const Case& c : cases) {
    for (const char* display : {"C", "H"}) {
      SCOPED_TRACE(std::string(c.name) + " " + display);
      r.shared.display_type = display;
      SetDigits(2, c.right);
      Hand(c.flags, c.readings);
      DrawControlChart(pc(), r);
      std::string message = c.message;
      message.resize(27, ' ');
      EXPECT_EQ(Text(13, 50, 27), message);
    }
  }
}

// Stored limits 12, 8 and 3.27: centre lines 10 and 1, every label marked at column 45,
// and only the last eight valid samples tested.
TEST_F(PublishedChart, StoredLimitsOnBothDisplays) {
  r.shared.lcl_x = 8;
  r.shared.ucl_x = 12;
  r.shared.ucl_r = 3.27f;
  struct Case {
    const char* name;
    std::string flags;
    std::vector<float> readings;
    const char* message;
  };
  const Case cases[] = {
      // 13 (above UCL) and its range 3.5 (above 3.27) are older than the latest valid
      // sample, 10.3 with its range 0.4.
      {"old signals",
       "TTFTTSTTTTTT",
       {13, 9.5f, 14, 9.2f, 9.6f, 0, 9.4f, 9.7f, 9.1f, 10.5f, 9.9f, 10.3f},
       ""},
      // Ten valid samples: the windows start at the third, 9.2 .. 9.9 below 10.
      {"run in the last eight",
       "TTFTTTTSTTTT",
       {13, 9.5f, 14, 9.2f, 9.6f, 9.4f, 9.7f, 0, 9.1f, 9.5f, 9.9f, 9.3f},
       "RUN BELOW CENTRE LINE"},
  };
  for (const Case& c : cases) {
    for (const char* display : {"C", "H"}) {
      SCOPED_TRACE(std::string(c.name) + " " + display);
      r.shared.display_type = display;
      SetDigits(2, 2);
      Hand(c.flags, c.readings);
      DrawControlChart(pc(), r);
      EXPECT_EQ(r.shared.mean, 10.0f);
      EXPECT_EQ(r.shared.average_moving_range, 3.27f / 3.27f);
      // The deleted 14 tops the value axis, its range 4.5 the range axis: 4.5 / 4 steps
      // give 1.125 and 3.375, halves to even.
      EXPECT_EQ(Text(4, 1, 8), "14.00   ");
      EXPECT_EQ(Text(12, 1, 8), " 6.00   ");
      EXPECT_EQ(Text(6, 42, 11), "UCL'=12.00 ");
      EXPECT_EQ(Text(8, 42, 12), "XB '=10.000 ");
      EXPECT_EQ(Text(10, 42, 11), "LCL'= 8.00 ");
      EXPECT_EQ(Text(16, 1, 8), " 4.50   ");
      EXPECT_EQ(Text(22, 1, 8), " 1.12   ");
      EXPECT_EQ(Text(18, 1, 8), " 3.38   ");
      EXPECT_EQ(Text(18, 42, 11), "UCL'= 3.27 ");
      EXPECT_EQ(Text(22, 42, 8), "MRB'= 1 ");
      EXPECT_EQ(Text(14, 50, 30), "** CONTROL LIMITS SPECIFIED **");
      std::string message = c.message;
      message.resize(27, ' ');
      EXPECT_EQ(Text(13, 50, 27), message);
    }
  }
}

// Corrective letters beside the points of samples 4 (16.1, the lowest) and 24 (17.5) of the
// first 25 concentration readings: at row(p) and one row lower, column col(q) - 1. Sample 4
// is at (114, 76) and (114, 175) on the 640 x 200 screen, (128, 133) and (128, 307) on the
// 720 x 348 one; sample 24 at (306, 38) and (306, 182), (344, 66) and (344, 318): the same
// cells on both. A 26th sample takes the letters away.
TEST_F(PublishedChart, CorrectiveLettersOfTwentyFiveSamplesOnBothDisplays) {
  tpc.files().MakeDir("IRXDATA");
  tpc.files().MakeDir("IRXDATA\\A");
  const PublishedSet& s = kSets[2];
  std::string bytes;
  for (int i = 1; i <= 26; ++i) {
    std::string record(kCorrectiveRecordLength, ' ');
    if (i == 4) record.replace(CorrectiveGroupOffset(1), kCorrectiveGroupWidth, "ABCD");
    if (i == 24) record.replace(CorrectiveGroupOffset(1), kCorrectiveGroupWidth, "EFGH");
    bytes += record;
  }
  tpc.files().WriteFile(CorrectiveActionFileName(VolumeOf(r.shared), 3, 12), bytes);
  r.corrective_display = " ";
  struct Letter {
    int row, col;
    const char* text;
  };
  const Letter letters[] = {{10, 14, "A"}, {11, 14, "B"}, {22, 14, "C"}, {23, 14, "D"},
                            {5, 38, "E"},  {6, 38, "F"},  {23, 38, "G"}, {24, 38, "H"}};
  for (int n : {25, 26}) {
    for (const char* display : {"C", "H"}) {
      SCOPED_TRACE(std::to_string(n) + " " + display);
      r.shared.display_type = display;
      SetDigits(s.left, s.right);
      Hand(std::string(n, 'T'), std::vector<float>(s.readings.begin(), s.readings.begin() + n));
      DrawControlChart(pc(), r);
      for (const Letter& l : letters)
        EXPECT_EQ(Text(l.row, l.col, 1), n == 25 ? l.text : " ") << l.row << "," << l.col;
    }
  }
}

// The framebuffer of the viscosity chart: axes, the ticks of every value and sample label and
// the five dashed control lines, at the pixels of the formulas on both displays.
TEST_F(PublishedChart, AxesTicksAndDashedLinesOfThePaintChart) {
  struct Geometry {
    const char* display;
    int cw, ch, x1, x2;
    int yt, yb, ryt, ryb;                 // plotting areas of the two halves
    std::vector<int> ticks, range_ticks;  // py of the value labels, k = -1 .. 3 and 0 .. 4
    std::vector<int> lines;               // py of UCL, XB, LCL, UCLR and MRB
    std::vector<int> samples;             // px(5), px(10), ..., px(25)
  };
  // 640 x 200: py(v) = 28 + 48 (34.8020 - v) / 2.5574, the labels every 16 points;
  // py(.48071) = 124 + 64 x 1.0912 / 1.5719 = 168.4. 720 x 348: 49 + 84 (...), every 28;
  // 217 + 112 x 1.0912 / 1.5719 = 294.7.
  const Geometry geometries[] = {
      {"C",
       8,
       8,
       76,
       316,
       28,
       76,
       124,
       188,
       {92, 76, 60, 44, 28},
       {188, 172, 156, 140, 124},
       {28, 52, 76, 124, 168},
       {124, 172, 220, 268, 316}},
      {"H",
       9,
       14,
       85,
       355,
       49,
       133,
       217,
       329,
       {161, 133, 105, 77, 49},
       {329, 301, 273, 245, 217},
       {49, 91, 133, 217, 295},
       {139, 193, 247, 301, 355}},
  };
  const PublishedSet& s = kSets[1];
  for (const Geometry& g : geometries) {
    SCOPED_TRACE(g.display);
    r.shared.display_type = g.display;
    SetDigits(s.left, s.right);
    Hand(std::string(s.readings.size(), 'T'), s.readings);
    DrawControlChart(pc(), r);
    const int axis = g.yb + 2 * g.ch;
    // The vertical axes end where they should.
    for (int y = g.yt - 2 * g.ch; y <= axis; ++y) EXPECT_TRUE(Pixel(g.x1, y)) << y;
    EXPECT_FALSE(Pixel(g.x1, g.yt - 2 * g.ch - 1));
    for (int y = g.ryt - 2 * g.ch; y <= g.ryb; ++y) EXPECT_TRUE(Pixel(g.x1, y)) << y;
    EXPECT_FALSE(Pixel(g.x1, g.ryt - 2 * g.ch - 1));
    EXPECT_FALSE(Pixel(g.x1, g.ryb + 1));
    // The horizontal axes run on to X2 + 2 CW.
    for (int x = g.x1; x <= g.x2 + 2 * g.cw; ++x) {
      EXPECT_TRUE(Pixel(x, axis)) << x;
      EXPECT_TRUE(Pixel(x, g.ryb)) << x;
    }
    EXPECT_FALSE(Pixel(g.x2 + 2 * g.cw + 1, axis));
    EXPECT_FALSE(Pixel(g.x2 + 2 * g.cw + 1, g.ryb));
    // Value ticks three points either side of the axis.
    for (const std::vector<int>* ticks : {&g.ticks, &g.range_ticks})
      for (int p : *ticks) {
        EXPECT_TRUE(Pixel(g.x1 - 3, p)) << p;
        EXPECT_TRUE(Pixel(g.x1 + 3, p)) << p;
        EXPECT_FALSE(Pixel(g.x1 - 4, p)) << p;
      }
    // Sample ticks across both horizontal axes.
    for (int q : g.samples) {
      for (int y : {axis, g.ryb}) {
        EXPECT_TRUE(Pixel(q, y - 3)) << q;
        EXPECT_TRUE(Pixel(q, y + 3)) << q;
        EXPECT_FALSE(Pixel(q, y - 4)) << q;
      }
    }
    // Each control line dashed four on, four off from X1, seen at its right end, where no
    // point lies, and not beyond X2.
    for (int p : g.lines) {
      for (int x = g.x2 - 15; x <= g.x2; ++x)
        EXPECT_EQ(Pixel(x, p), (x - g.x1) % 8 < 4) << x << "," << p;
      EXPECT_FALSE(Pixel(g.x2 + 1, p)) << p;
    }
  }
}

}  // namespace
}  // namespace spc::test

namespace spc::test {
namespace {

// The print menu closed again leaves the chart as it was: its pixels and the text of every
// cell, those the menu's rectangle only partly covered included.
TEST_F(PublishedChart, PrintMenuGivesTheChartBackWhole) {
  const PublishedSet& s = kSets[2];  // its message runs under the menu's right edge
  for (const char* display : {"C", "H"}) {
    SCOPED_TRACE(display);
    r.shared.display_type = display;
    SetDigits(s.left, s.right);
    Hand(std::string(s.readings.size(), 'T'), s.readings);
    DrawControlChart(pc(), r);
    const std::string text = pc().graphics().DumpText();
    const Bitmap pixels = pc().graphics().frame();
    tpc.Keys("\"P\" F2");
    EXPECT_THROW(RunAfterChartKeys(pc(), r), KeysExhausted);
    EXPECT_EQ(pc().graphics().DumpText(), text);
    EXPECT_TRUE(pc().graphics().frame().pixels == pixels.pixels);
  }
}

}  // namespace
}  // namespace spc::test

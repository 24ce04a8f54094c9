// ZONEMULT on the headless PC: started with the shared block of a product in memory, its zone
// chart and multi charts of hand-made studies, their printing, what it says when there is
// nothing to chart, and the hand-back.
#include "zone/zone_mult.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "basic/trim.h"
#include "store/file_names.h"
#include "tests/support/test_machine.h"
#include "tests/support/volume_files.h"
#include "zone/multi_charts.h"

namespace spc::test {
namespace {

// Worked by hand: mean 112 / 10 = 11.2; moving ranges seven of 1, then 7 and 0: average
// 14 / 9, sigma 14 / 9 / 1.128 = 1.379. The 12s lie 0.58 sigma above (score 1), the 13s
// 1.31 sigma (2), the 6s 3.77 sigma below (8). Sums 1 3 4 6 7 9: a signal at sample 6, then
// 1 3, and the 6s give 8 each: signals at samples 9 and 10.
const std::vector<std::string> kSignals = {"T 12", "T 13", "T 12", "T 13", "T 12",
                                           "T 13", "T 12", "T 13", "T 6",  "T 6"};

class ZoneProgram : public ::testing::Test {
 protected:
  ZoneProgram() : volume(m.files()) {
    m.StopAt("IRX-MAN");
    m.StopAt("PK-MAN");
    block.volume_letter = "A";
    block.family_code = "IRX";
    block.data_root = "";
    block.display_type = "C";
    block.colour_set = "C";
    block.product_number = 1;
    block.product_name = "SHAFT";
    block.product_id = "S-1";
    block.study_number = 1;
    block.study_count = 1;
    block.characteristic_number = 1;
    block.characteristic_name = "DIAMETER";
    block.handoff_code = handoff::kZone;
  }

  // A product of `characteristics` with one study of `samples`.
  void OneStudy(const std::vector<Characteristic>& characteristics,
                const std::vector<std::string>& samples, int16_t rollover = 25) {
    NewProduct design;
    design.name = "SHAFT";
    design.characteristics = characteristics;
    design.rollover_point = rollover;
    const int p = volume.AddProduct(design);
    volume.AddStudy(p, 1, samples);
  }

  RunResult Run(const std::string& keys) {
    m.Keys(keys);
    return m.Run("ZONEMULT", EncodeSharedBlock(block), {}, /*expect_keys_exhausted=*/true);
  }
  std::string Cells(int row, int col, int len) const { return m.display().TextAt(row, col, len); }
  // The digits written in the plot area (columns 9 to 60), left to right.
  std::string PlotDigits() const {
    std::string digits;
    for (int col = 9; col <= 60; ++col)
      for (int row = 3; row <= 22; ++row) {
        const char c = Cells(row, col, 1)[0];
        if (c >= '0' && c <= '9') digits += c;
      }
    return digits;
  }
  // Rows 4 to 22 of the panel right of the chart.
  std::vector<std::string> Panel() const {
    std::vector<std::string> rows;
    for (int row = 4; row <= 22; ++row) rows.push_back(RightTrim(Cells(row, 64, 17)));
    return rows;
  }
  bool PanelHas(const std::string& text) const {
    for (const std::string& r : Panel())
      if (r == text) return true;
    return false;
  }

  TestMachine m;
  VolumeFiles volume;
  SharedBlock block;
};

TEST_F(ZoneProgram, TheMenuShowsWhatIsInMemoryAndF2HandsTheBlockBack) {
  OneStudy({BilateralCharacteristic("DIAMETER", 10, 1)}, kSignals);
  Run("");
  EXPECT_EQ(m.Text(1, 7, 28), "ZONE ANALYSIS / MULTI CHARTS");
  EXPECT_EQ(m.Text(3, 49, 14), "PRODUCT: SHAFT");
  EXPECT_EQ(m.Text(8, 49, 22), "CHAR. MEAS. : DIAMETER");
  EXPECT_EQ(m.Text(4, 2, 13), "1. ZONE CHART");
  EXPECT_EQ(m.Text(5, 2, 15), "2. MULTI CHARTS");
  // Both charts seen, then F2: the block goes back as it came, with code 400.
  block.reserved[3] = 'R';
  Run("\"1\" Enter \"p\" PgDn F2 \"2\" Enter Esc F2");
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "IRX-MAN");
  std::string error;
  const auto back = DecodeSharedBlock(m.starts()[0].block.value_or(""), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, *DecodeSharedBlock(EncodeSharedBlock(block), error));
  EXPECT_FALSE(m.display().graphics().graphics());  // back in text mode
}

TEST_F(ZoneProgram, TheZoneChartScoresEachPointAndListsTheSignals) {
  OneStudy({BilateralCharacteristic("DIAMETER", 10, 1)}, kSignals);
  Run("\"1\" Enter");
  EXPECT_EQ(Cells(1, 2, 10), "ZONE CHART");
  EXPECT_EQ(RightTrim(Cells(1, 14, 60)), "SHAFT  STUDY 1  CHAR. 1 DIAMETER  MM");
  EXPECT_EQ(RightTrim(Cells(2, 14, 60)), "SAMPLES 1 TO 10  01-01-1994 TO 01-10-1994  VALID: 10");
  EXPECT_EQ(PlotDigits(), "1212121288");
  EXPECT_TRUE(PanelHas("CL    = 11.200"));
  EXPECT_TRUE(PanelHas("SIGMA = 1.379"));
  EXPECT_TRUE(PanelHas("SIGNALS (SUM 8+):"));
  EXPECT_TRUE(PanelHas("SAMPLE 6 ABOVE"));
  EXPECT_TRUE(PanelHas("SAMPLE 9 BELOW"));
  EXPECT_TRUE(PanelHas("SAMPLE 10 BELOW"));
  EXPECT_FALSE(PanelHas("SAMPLE 8 ABOVE"));
  EXPECT_EQ(RightTrim(Cells(24, 1, 80)),
            " <P> PRINT   <PgDn> NEXT CHARACTERISTIC   <PgUp> PREVIOUS   <F2> MENU");
}

TEST_F(ZoneProgram, SkippedAndDeletedSamplesTakeNoScoreButKeepTheirPlace) {
  // The values of kSignals with a skipped and a deleted sample among them.
  std::vector<std::string> samples = kSignals;
  samples.insert(samples.begin() + 2, "S 0");
  samples.insert(samples.begin() + 5, "F 40");
  OneStudy({BilateralCharacteristic("DIAMETER", 10, 1)}, samples);
  Run("\"1\" Enter");
  EXPECT_EQ(PlotDigits(), "1212121288");
  EXPECT_TRUE(PanelHas("SAMPLE 8 ABOVE"));  // sample 6 of the values is sample 8 here
  EXPECT_TRUE(PanelHas("SAMPLE 12 BELOW"));
}

TEST_F(ZoneProgram, ThingsTheZoneChartCannotScore) {
  struct Case {
    const char* name;
    std::vector<std::string> samples;
    std::vector<std::string> panel;  // lines the panel holds
    const char* middle;              // or the line across the chart, without a chart
    size_t digits;                   // written in the plot area
  };
  std::vector<std::string> many;
  for (int k = 0; k < 60; ++k) many.push_back(k % 2 ? "T 12" : "T 13");
  const Case cases[] = {
      {"all equal", {"T 5", "T 5", "T 5", "T 5"}, {"NO SPREAD: NO", "ZONES TO SCORE."}, "", 0},
      {"one valid", {"T 5", "F 6", "S 7"}, {}, "2 OR MORE NON-DELETED SAMPLES REQUIRED.", 0},
      // More samples than columns: the scores go to the printout.
      {"sixty samples", many, {"SCORES: P PRINTS"}, "", 0},
  };
  for (const Case& c : cases) {
    TestMachine t;
    t.StopAt("IRX-MAN");
    VolumeFiles v(t.files());
    NewProduct design;
    design.characteristics = {BilateralCharacteristic("DIAMETER", 10, 1)};
    design.rollover_point = 100;
    v.AddStudy(v.AddProduct(design), 1, c.samples);
    t.Keys("\"1\" Enter");
    t.Run("ZONEMULT", EncodeSharedBlock(block), {}, true);
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += t.display().TextAt(row, 1, 80) + "\n";
    for (const std::string& line : c.panel)
      EXPECT_NE(screen.find(line), std::string::npos) << c.name << "\n" << screen;
    if (*c.middle) {
      EXPECT_EQ(t.display().TextAt(12, 20, 39), c.middle) << c.name;
      continue;
    }
    std::string digits;
    for (int col = 9; col <= 60; ++col)
      for (int row = 3; row <= 22; ++row) {
        const char ch = t.display().TextAt(row, col, 1)[0];
        if (ch >= '0' && ch <= '9') digits += ch;
      }
    EXPECT_EQ(digits.size(), c.digits) << c.name << " " << digits;
  }
}

TEST_F(ZoneProgram, PgDnAndPgUpStepThroughTheCharacteristics) {
  std::vector<std::string> samples;
  for (const std::string& s : kSignals) samples.push_back(s + "|" + s + "|" + s);
  OneStudy({BilateralCharacteristic("DIAMETER", 10, 1), BilateralCharacteristic("LENGTH", 10, 1),
            BilateralCharacteristic("WIDTH", 10, 1)},
           samples);
  block.characteristic_number = 2;
  Run("\"1\" Enter");
  EXPECT_EQ(Cells(1, 30, 16), "CHAR. 2 LENGTH  ");
  Run("\"1\" Enter PgDn PgDn");
  EXPECT_EQ(Cells(1, 30, 16), "CHAR. 3 WIDTH  M");
  Run("\"1\" Enter PgUp PgUp PgUp");
  EXPECT_EQ(Cells(1, 30, 16), "CHAR. 1 DIAMETER");
}

TEST_F(ZoneProgram, WhatCannotBeChartedIsSaidOnTheMenu) {
  struct Case {
    const char* name;
    int study;
    const char* message;  // row 15 of the panel
  };
  const Case cases[] = {
      {"no study in memory", 0, "NO STUDY IN MEMORY."},
      {"deleted study", 2, "STUDY 2 IS DELETED."},
      {"missing sample file", 3, "THE SAMPLE FILE IRX-1.3 IS"},
      {"study without samples", 4, "STUDY 4 HAS NO SAMPLES."},
  };
  NewProduct design;
  design.characteristics = {BilateralCharacteristic("DIAMETER", 10, 1)};
  const int p = volume.AddProduct(design);
  volume.AddStudy(p, 1, kSignals);
  volume.AddDeletedStudy(p, 2);
  volume.AddStudy(p, 4, {});
  for (const Case& c : cases) {
    block.study_number = static_cast<int16_t>(c.study);
    Run("\"1\" Enter");
    EXPECT_EQ(RightTrim(m.Text(15, 49, 30)), c.message) << c.name;
    EXPECT_EQ(m.Text(18, 49, 20), "ANY KEY TO CONTINUE.") << c.name;
    Run("\"1\" Enter \"x\"");
    EXPECT_EQ(m.Text(15, 49, 30), std::string(30, ' ')) << c.name;  // back at the menu
    EXPECT_FALSE(m.Exists(SampleFileName(volume.volume(), p, 3)));
  }
  block.study_number = 1;
  block.product_number = 9;
  Run("\"2\" Enter");
  EXPECT_EQ(RightTrim(m.Text(15, 49, 30)), "PRODUCT 9 IS NOT IN THE") << m.Screen();
}

TEST_F(ZoneProgram, TheMultiChartsShowEveryCharacteristicOfTheLatestStudy) {
  NewProduct design;
  design.name = "SHAFT";
  Characteristic stored = BilateralCharacteristic("SEAT", 10, 1);
  stored.lcl_x = 11.5f;
  stored.ucl_x = 12.5f;
  stored.ucl_r = 2;
  design.characteristics = {BilateralCharacteristic("DIAMETER", 10, 1), stored,
                            BilateralCharacteristic("WIDTH", 10, 1)};
  const int p = volume.AddProduct(design);
  std::vector<std::string> samples;
  for (const std::string& s : kSignals) samples.push_back(s + "|" + s + "|F 1");
  samples.back() = "T 6|T 6|T 1";
  volume.AddStudy(p, 1, {"T 1|T 1|T 1", "T 2|T 2|T 2"});
  volume.AddStudy(p, 2, samples);
  volume.AddDeletedStudy(p, 3);
  block.study_number = 1;  // the multi charts take the latest study, not the one in memory
  Run("\"2\" Enter");
  EXPECT_EQ(RightTrim(Cells(1, 1, 80)),
            " MULTI CHARTS SHAFT STUDY 2 SAMPLES 1-10 01-01-1994 TO 01-10-1994");
  // Two columns of panels, 11 rows each: 1 and 2 on row 2, 3 on row 13.
  EXPECT_EQ(Cells(2, 2, 10), "1 DIAMETER");
  EXPECT_EQ(Cells(2, 42, 6), "2 SEAT");
  EXPECT_EQ(Cells(13, 2, 7), "3 WIDTH");
  // Calculated limits 11.2 -/+ 2.66 x 14 / 9 = 7.06 and 15.34: the two 6s lie below.
  EXPECT_EQ(Cells(2, 32, 8), "2 BEYOND");
  std::string left, right;
  for (int row = 3; row <= 12; ++row) {
    left += RightTrim(Cells(row, 29, 12)) + "|";
    right += RightTrim(Cells(row, 69, 12)) + "|";
  }
  EXPECT_NE(left.find("UCL 15.34|"), std::string::npos) << left;
  EXPECT_NE(left.find("CL  11.200|"), std::string::npos) << left;
  EXPECT_NE(left.find("LCL 7.06|"), std::string::npos) << left;
  // The characteristic's own limits, marked: every value but the 12s lies beyond them.
  EXPECT_NE(right.find("UCL' 12.50|"), std::string::npos) << right;
  EXPECT_NE(right.find("CL'  12.000|"), std::string::npos) << right;
  EXPECT_NE(right.find("LCL' 11.50|"), std::string::npos) << right;
  EXPECT_EQ(Cells(2, 72, 8), "6 BEYOND");
  // One valid sample of WIDTH.
  EXPECT_EQ(Cells(18, 3, 26), "FEWER THAN 2 VALID SAMPLES");
}

TEST(MultiCharts, PanelsInRowsOfTwo) {
  struct Case {
    int characteristics, columns, rows;
  };
  const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 2, 2}, {4, 2, 2},
                        {5, 2, 3}, {9, 2, 5}, {10, 2, 5}};
  for (const Case& c : cases) {
    const PanelGrid g = GridFor(c.characteristics);
    EXPECT_EQ(g.columns, c.columns) << c.characteristics;
    EXPECT_EQ(g.rows, c.rows) << c.characteristics;
  }
}

TEST_F(ZoneProgram, PrintsTheChartAndItsTableOfScoresAsOneJob) {
  OneStudy({BilateralCharacteristic("DIAMETER", 10, 1)}, kSignals);
  Run("\"1\" Enter \"p\"");
  const auto jobs = m.printer().jobs();
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(jobs[0].screens.size(), 1u);
  // The legend row is left off the paper; the chart itself is on it.
  const Bitmap& picture = jobs[0].screens[0];
  EXPECT_GT(picture.width, 0);
  const std::string& bytes = jobs[0].bytes;
  ASSERT_EQ(bytes.substr(0, 1), "\f");
  std::vector<std::string> lines;
  size_t start = 1;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "ZONE CHART  SHAFT  W-1  STUDY 1  CHARACTERISTIC 1 DIAMETER");
  EXPECT_EQ(lines[2],
            "CENTRE LINE 11.200   SIGMA (MRB / 1.128) 1.379   A SIGNAL: A SUM OF 8 OR MORE");
  EXPECT_EQ(lines[4], "SAMPLE  DATE             VALUE  SIDE   SCORE  SUM  SIGNAL");
  const char* want[] = {
      "    1   01-01-1994       12.00  ABOVE      1    1",
      "    2   01-02-1994       13.00  ABOVE      2    3",
      "    3   01-03-1994       12.00  ABOVE      1    4",
      "    4   01-04-1994       13.00  ABOVE      2    6",
      "    5   01-05-1994       12.00  ABOVE      1    7",
      "    6   01-06-1994       13.00  ABOVE      2    9  SIGNAL",
      "    7   01-07-1994       12.00  ABOVE      1    1",
      "    8   01-08-1994       13.00  ABOVE      2    3",
      "    9   01-09-1994        6.00  BELOW      8    8  SIGNAL",
      "   10   01-10-1994        6.00  BELOW      8    8  SIGNAL",
  };
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(lines[5 + i], want[i]) << i;
  EXPECT_EQ(bytes.back(), '\f');
  // The chart is drawn again with its legend after the print.
  EXPECT_EQ(Cells(24, 2, 9), "<P> PRINT");
}

TEST_F(ZoneProgram, APrinterFaultCanBeRetriedOrStopped) {
  OneStudy({BilateralCharacteristic("DIAMETER", 10, 1)}, kSignals);
  m.printer().Fail(27);
  Run("\"1\" Enter \"p\"");
  EXPECT_EQ(RightTrim(Cells(25, 1, 80)),
            "OUT OF PAPER # 27 AT LINE # 780  <F10> RETRY  <F2> STOP PRINTING");
  EXPECT_EQ(Cells(1, 2, 10), "ZONE CHART");  // the chart stays under the prompt
  m.printer().Fail(27);
  Run("\"1\" Enter \"p\" F2");
  EXPECT_EQ(Cells(24, 2, 9), "<P> PRINT");
  m.printer().Fail(27);
  Run("\"1\" Enter \"p\" F10");
  size_t pictures = 0;
  for (const auto& job : m.printer().jobs()) pictures += job.screens.size();
  EXPECT_EQ(pictures, 1u);
}

TEST_F(ZoneProgram, AFailedReadingCanBeRetriedOrGivenUpForTheMenu) {
  OneStudy({BilateralCharacteristic("DIAMETER", 10, 1)}, kSignals);
  m.faults().Fail(FaultyFs::Op::kRead, "IRX-1.1", EIO);
  Run("\"1\" Enter");
  EXPECT_EQ(RightTrim(m.Text(25, 1, 79)),
            "DEVICE ERROR # 57 AT LINE # 778  <F10> RETRY  <F2> MENU");
  m.faults().Fail(FaultyFs::Op::kRead, "IRX-1.1", EIO);
  Run("\"1\" Enter F10");
  EXPECT_EQ(Cells(1, 2, 10), "ZONE CHART");
  m.faults().Fail(FaultyFs::Op::kRead, "IRX-1.1", EIO);
  Run("\"1\" Enter F2");
  EXPECT_EQ(m.Text(4, 2, 13), "1. ZONE CHART");
  EXPECT_TRUE(m.starts().empty());
}

TEST_F(ZoneProgram, WithoutABlockItLeavesForThePackageMenu) {
  m.Keys("x");
  m.Run("ZONEMULT");
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "PK-MAN");
  EXPECT_FALSE(m.starts()[0].block);
}

}  // namespace
}  // namespace spc::test

/*
 * Checks the plotting code at two levels. The ChartPlot tests call PlotChart directly and compare
 * the text extracted from its PDF with the screen chart drawn from the same data. For that,
 * PdfRows and ScreenRows bring both to one form: the non-blank rows in order, without trailing
 * blanks. The ChartPlotProgram tests run CHARTPLT on a test machine and look at the files it
 * leaves, the program it starts next and the block it hands on. Reading the PDF needs the
 * pdftotext command on the host.
 */
#include "plotting/chartplt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "report/control_chart.h"
#include "stats/chart_tests.h"
#include "tests/platform/printer_support.h"
#include "tests/report/control_chart_fixture.h"

// fontconfig, which cairo loads for the page's font, keeps its configuration until the
// process ends: not a leak of ours, so the leak checker of the sanitizer builds passes it by.
extern "C" const char* __lsan_default_suppressions() {
  // The leak checker finds this function by its unmangled C name, so neither the name nor the C
  // linkage may change.
  return "leak:libfontconfig.so\n";
}

namespace spc::test {
namespace {

// The rows of the page's text that hold anything, each as its 80 columns read at the
// cell pitch (9 points) with the half-inch margin (4 cells) taken off and trailing blanks.
std::vector<std::string> PdfRows(const std::string& pdf_bytes) {
  const std::string path = MakeScratchDir() + "/chart.pdf";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(pdf_bytes.data(), 1, pdf_bytes.size(), f);
    // Closing flushes the stream; pdftotext opens the file by name and would miss bytes still
    // buffered here.
    std::fclose(f);
  }
  // With -fixed 9 every 9 points become one character, so an index into a row is a cell number.
  const std::string command = "pdftotext -fixed 9 -enc UTF-8 '" + path + "' '" + path + ".txt'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::istringstream in(ReadHostFile(path + ".txt"));
  std::vector<std::string> rows;
  std::string line;
  while (std::getline(in, line)) {
    // pdftotext ends a page with a form feed, which then heads the next line read; it is no cell
    // and would shift that row by one.
    if (!line.empty() && line[0] == '\f') line.erase(0, 1);
    // A line shorter than the margin becomes empty here and is dropped below.
    line.erase(0, std::min<size_t>(4, line.size()));
    const size_t end = line.find_last_not_of(' ');
    // Blank rows go on both sides, so a comparison covers the order and content of rows but not
    // their row numbers.
    if (end != std::string::npos) rows.push_back(line.substr(0, end + 1));
  }
  return rows;
}

// The rows of the screen that hold anything, trailing blanks off.
std::vector<std::string> ScreenRows(const TextDisplay& d) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) {
    std::string line = d.TextAt(row, 1, 80);
    const size_t end = line.find_last_not_of(' ');
    if (end != std::string::npos) rows.push_back(line.substr(0, end + 1));
  }
  return rows;
}

class ChartPlot : public ChartFixture {
 protected:
  // The block as the report program hands it over: display flags whole.
  SharedBlock Handed() {
    SharedBlock b = r.shared;
    // The second flag is kept apart in the report state, so it is joined to the first one here.
    b.display_flags = b.display_flags.substr(0, 1) + r.corrective_display;
    return b;
  }
};

TEST_F(ChartPlot, PaperShowsTheSameChartAsTheScreen) {
  struct Case {
    const char* name;
    float lcl_x, ucl_x, ucl_r;
    float last;  // the last sample's value
  };
  // kNotSpecified as lower limit means that no limits are stored and the chart calculates its own.
  const Case cases[] = {
      {"calculated, in control", kNotSpecified, 0, 0, 304},
      {"calculated, a value beyond UCL", kNotSpecified, 0, 0, 360},
      {"stored limits", 280, 320, 26, 304},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> v = kMortgageCosts;
    v.back() = c.last;
    SetValues(std::string(v.size(), 'T'), v);
    r.shared.lcl_x = c.lcl_x;
    r.shared.ucl_x = c.ucl_x;
    r.shared.ucl_r = c.ucl_r;
    r.shared.display_type = "H";
    // Copied before DrawControlChart runs, because that works on r itself and with stored limits
    // replaces the mean there.
    const SharedBlock handed = Handed();
    ChartFiles files = PlotChart(pc(), handed, trap);
    ASSERT_EQ(files.pdf.compare(0, 5, "%PDF-"), 0);
    EXPECT_NE(files.svg.find("<svg"), std::string::npos);

    DrawControlChart(pc(), r);
    EXPECT_EQ(files.message, r.chart_message);
    const std::vector<std::string> paper = PdfRows(files.pdf);
    EXPECT_EQ(paper, ScreenRows(pc().display()));
    bool centre = false;
    // Index 41 is screen column 42. The text matches both forms of the label, "XB  =" for
    // calculated and "XB '=" for stored limits.
    for (const std::string& row : paper) centre = centre || row.find("XB ") == 41;
    EXPECT_TRUE(centre);
  }
}

TEST_F(ChartPlot, MessageAndCorrectiveLettersOnPaper) {
  // 20 is above the limit 12, and its moving range 20 - 10.5 = 9.5 is above 3.27 as well; the
  // message expected is the one for the individual value.
  SetValues("TTT", {10, 10.5f, 20});
  r.shared.lcl_x = 8;
  r.shared.ucl_x = 12;
  r.shared.ucl_r = 3.27f;
  ChartFiles files = PlotChart(pc(), Handed(), trap);
  EXPECT_EQ(files.message, kIndividualBeyondLimit);
  // Index 49 is column 50, where the screen chart has its message too.
  bool found = false;
  for (const std::string& row : PdfRows(files.pdf))
    found = found || row.find("INDIV. BEYOND CONTROL LIMIT") == 49;
  EXPECT_TRUE(found);
}

// Holds a consistent block of three valid samples and a machine that stops at either program
// CHARTPLT may go on to.
class ChartPlotProgram : public ::testing::Test {
 protected:
  ChartPlotProgram() {
    fixture_block.family_code = "IRX";
    fixture_block.volume_letter = "A";
    fixture_block.display_type = "C";
    fixture_block.handoff_code = 201;
    fixture_block.product_number = 3;
    fixture_block.study_number = 12;
    fixture_block.characteristic_number = 1;
    fixture_block.digits_left = 3;
    fixture_block.digits_right = 1;
    fixture_block.display_flags = "TN";
    fixture_block.lcl_x = 8;
    fixture_block.ucl_x = 12;
    fixture_block.ucl_r = 3.27f;
    fixture_block.retrieved_count = 3;
    fixture_block.non_deleted_count = 3;
    // Samples count from 1. The values are 10, 10.5 and 11, so the mean is 10.5 and the two ranges
    // average 0.5, as set below.
    for (int i = 1; i <= 3; ++i) {
      fixture_block.sample_flags[i] = "T";
      fixture_block.individual_values[i] = 9.5f + 0.5f * static_cast<float>(i);
      fixture_block.moving_ranges[i] = i > 1 ? 0.5f : 0.0f;
    }
    // The stored limits 8 and 12 have their middle at 10, so a mean taken from them would show up
    // in a block handed back.
    fixture_block.mean = 10.5f;
    fixture_block.average_moving_range = 0.5f;
    m.StopAt("IRX-REPA");
    m.StopAt("PK-MAN");
  }
  SharedBlock fixture_block;
  TestMachine m;
};

TEST_F(ChartPlotProgram, WritesThePdfAndSvgAndHandsTheBlockBackUnchanged) {
  const std::string block = EncodeSharedBlock(fixture_block);
  // Both rounds use one machine: the second finds the first chart's files and has to take the next
  // number.
  for (const char* n : {"0001", "0002"}) {
    SCOPED_TRACE(n);
    m.Keys("Enter");
    m.Run("CHARTPLT", block);
    ASSERT_FALSE(m.starts().empty());
    EXPECT_EQ(m.starts().back().name, "IRX-REPA");
    ASSERT_TRUE(m.starts().back().block);
    // Stored limits change the mean in the chart's view only.
    EXPECT_EQ(*m.starts().back().block, block);
    const std::string pdf = m.ReadFile(std::string("PRINTS\\CHART-") + n + ".PDF");
    EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    EXPECT_NE(m.ReadFile(std::string("PRINTS\\CHART-") + n + ".SVG").find("<svg"),
              std::string::npos);
  }
  EXPECT_NE(m.Screen().find("PLEASE WAIT"), std::string::npos);
}

TEST_F(ChartPlotProgram, GoesWhereThePrinterSettingSendsJobs) {
  m.WriteFile("PRINTER", "FOLDER=OUT\r\n");
  m.Keys("Enter");
  m.Run("CHARTPLT", EncodeSharedBlock(fixture_block));
  EXPECT_TRUE(m.Exists("OUT\\CHART-0001.PDF"));
  EXPECT_TRUE(m.Exists("OUT\\CHART-0001.SVG"));
  // The default folder must not even be created when the setting names another.
  EXPECT_FALSE(m.Exists("PRINTS"));
}

TEST_F(ChartPlotProgram, AFolderThatCannotBeMadeIsReportedAndTheReportsComeBack) {
  // A file where the folder should be.
  m.WriteFile("PRINTS", "");
  // One Enter more than a successful plot takes.
  m.Keys("Enter Enter");
  m.Run("CHARTPLT", EncodeSharedBlock(fixture_block));
  ASSERT_FALSE(m.starts().empty());
  EXPECT_EQ(m.starts().back().name, "IRX-REPA");
}

TEST_F(ChartPlotProgram, PlotsWithoutValidSamples) {
  // Report menu option 6 starts the plotting program whatever the samples.
  fixture_block.lcl_x = kNotSpecified;
  // Neither of the two rows is valid; the third sample keeps its "T" from the constructor but lies
  // beyond the retrieved count.
  fixture_block.retrieved_count = 2;
  fixture_block.non_deleted_count = 0;
  fixture_block.sample_flags[1] = "F";
  fixture_block.sample_flags[2] = "S";
  fixture_block.mean = 0;
  fixture_block.average_moving_range = 0;
  TestPc tp;
  RecordingTrap trap;
  ChartFiles files = PlotChart(tp.pc(), fixture_block, trap);
  EXPECT_EQ(files.message, "INSUFFICIENT DATA");
  EXPECT_EQ(files.pdf.compare(0, 5, "%PDF-"), 0);
  // Zero valid samples must not raise a failure on the way to the message.
  EXPECT_TRUE(trap.asked.empty());
}

// With no block there is no report to return to, so the package menu starts, also without one.
TEST_F(ChartPlotProgram, WithoutABlockGoesToThePackageMenu) {
  m.Keys("Enter");
  m.Run("CHARTPLT");
  ASSERT_FALSE(m.starts().empty());
  EXPECT_EQ(m.starts().back().name, "PK-MAN");
  EXPECT_FALSE(m.starts().back().block);
}

}  // namespace
}  // namespace spc::test

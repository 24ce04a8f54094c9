#include <gtest/gtest.h>

#include <string>

#include "platform/dos_error.h"
#include "platform/headless.h"
#include "report/after_chart.h"
#include "report/control_chart.h"
#include "report/report_trap.h"
#include "store/places.h"
#include "tests/report/control_chart_fixture.h"

namespace spc::test {
namespace {

class AfterChart : public ChartFixture {
 protected:
  // Draws the chart, then runs the key loop on the script.
  void Run(const std::string& script) {
    DrawControlChart(pc(), r);
    chart = pc().graphics().frame();
    tpc.Keys(script);
    RunAfterChartKeys(pc(), r);
  }
  Bitmap chart;
  ReportTrap report_trap{pc()};  // the report program's own, where a test asks for it
};

TEST_F(AfterChart, ScreenPrintPutsTheChartAndAFormFeedInTheJob) {
  struct Case {
    const char* script;
    const char* why;
  };
  const Case cases[] = {
      {"\"N\"", "N on the chart"},
      {"\"n\"", "lower case"},
      {"\"p\" \"n\"", "N in the print menu"},
      {"\"P\" F2 \"N\"", "F2 in the menu keeps the loop waiting"},
      {"\"P\" \"x\" \"P\" \"N\"", "another key in the menu only restores the chart"},
      {"\"q\" F1 \"N\"", "other keys on the chart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const size_t before = printer->jobs().size();
    Run(c.script);
    EXPECT_EQ(tpc.pending_keys(), 0u);
    auto jobs = printer->jobs();
    ASSERT_EQ(jobs.size(), before + 1);
    const MemoryPrinter::Job& job = jobs.back();
    ASSERT_EQ(job.screens.size(), 1u);
    // The chart whole, the print menu gone again.
    EXPECT_TRUE(job.screens[0].pixels == chart.pixels);
    EXPECT_EQ(job.screens[0].width, 640);
    EXPECT_EQ(job.bytes, "\f");
    // Back to the text mode for the report menu.
    EXPECT_FALSE(pc().graphics().graphics());
    EXPECT_FALSE(pc().display().cursor_visible());
  }
}

TEST_F(AfterChart, F2LeavesWithoutPrinting) {
  Run("\"x\" F2");
  EXPECT_TRUE(printer->jobs().empty());
  EXPECT_FALSE(pc().graphics().graphics());
  // On the monochrome display the program stays in its graphics mode.
  r.shared.display_type = "H";
  Run("F2");
  EXPECT_TRUE(pc().graphics().graphics());
  EXPECT_EQ(pc().graphics().width(), 720);
}

TEST_F(AfterChart, PrintMenuOverTheChart) {
  struct Case {
    const char* display;
    int left, right, top, bottom;
  };
  // (C - 1) CW - 20 .. (C + 23) CW + 20 by R CH - 20 .. (R + 7) CH + 20, C = 30, R = 9.
  for (Case c : {Case{"C", 212, 444, 52, 148}, Case{"H", 241, 497, 106, 244}}) {
    SCOPED_TRACE(c.display);
    r.shared.display_type = c.display;
    DrawControlChart(pc(), r);
    tpc.Keys("\"p\"");
    EXPECT_THROW(RunAfterChartKeys(pc(), r), KeysExhausted);
    EXPECT_EQ(Text(10, 40, 4), "MENU");
    EXPECT_EQ(Text(12, 30, 21), "<N>   Normal Printout");
    EXPECT_EQ(Text(13, 30, 23), "<E>   Enhanced Printout");
    EXPECT_EQ(Text(15, 30, 10), "<F2>  Exit");
    // The outline 10 points inside the cleared rectangle; the chart message under it gone.
    EXPECT_TRUE(Pixel(c.left + 10, c.top + 10));
    EXPECT_TRUE(Pixel(c.right - 10, c.bottom - 10));
    EXPECT_TRUE(Pixel((c.left + c.right) / 2, c.top + 10));
    EXPECT_FALSE(Pixel(c.left + 9, c.top + 10));
    EXPECT_FALSE(Pixel(c.left + 11, c.top + 11));
    EXPECT_FALSE(Pixel(c.left, (c.top + c.bottom) / 2));
    for (int x = c.left; x <= c.right; ++x) EXPECT_FALSE(Pixel(x, c.top)) << x;
  }
}

TEST_F(AfterChart, EnhancedPrintoutWithoutThePlotterDriverGoesBackToTheMenu) {
  r.trap = &report_trap;
  for (const char* script : {"\"E\"", "\"P\" \"e\""}) {
    SCOPED_TRACE(script);
    r.shared.handoff_code = 0;
    r.printout_unavailable = false;
    DrawControlChart(pc(), r);
    tpc.Keys(script);
    // The trap leaves for the report menu, which shows the note.
    EXPECT_THROW(RunAfterChartKeys(pc(), r), AbandonOperation);
    EXPECT_TRUE(r.printout_unavailable);
    EXPECT_EQ(r.shared.handoff_code, 0);
    EXPECT_TRUE(printer->jobs().empty());
  }
}

TEST_F(AfterChart, EnhancedPrintoutStartsThePlottingProgram) {
  tpc.files().WriteFile("PLOTDRV.EXE", "");
  for (const char* script : {"\"e\"", "\"p\" \"E\""}) {
    SCOPED_TRACE(script);
    r.printout_unavailable = false;
    r.shared.handoff_code = 0;
    try {
      Run(script);
      ADD_FAILURE() << "the plotting program was not started";
    } catch (const ProgramStart& start) {
      EXPECT_EQ(start.name, "CHARTPLT");
      ASSERT_TRUE(start.block.has_value());
      std::string error;
      auto block = DecodeSharedBlock(*start.block, error);
      ASSERT_TRUE(block) << error;
      EXPECT_EQ(block->handoff_code, 201);
      EXPECT_EQ(block->report_type_code, "RNG");
    }
    EXPECT_FALSE(r.printout_unavailable);
    EXPECT_EQ(Text(14, 34, 11), "PLEASE WAIT");
  }
}

// Out of paper at the first screen print, then fine.
class PaperOutOnce : public MemoryPrinter {
 public:
  void PrintScreen(const Bitmap& screen) override {
    if (!failed_) {
      failed_ = true;
      throw DosError(27, "out of paper");
    }
    MemoryPrinter::PrintScreen(screen);
  }

 private:
  bool failed_ = false;
};

TEST_F(AfterChart, ScreenPrintRetriesAfterAPrinterFault) {
  r.trap = &report_trap;
  auto p = std::make_unique<PaperOutOnce>();
  printer = p.get();
  pc().SetPrinter(std::move(p));
  // The device-error prompt takes F10 and prints the chart as it was.
  Run("\"N\" F10");
  EXPECT_EQ(tpc.pending_keys(), 0u);
  ASSERT_EQ(printer->jobs().size(), 1u);
  ASSERT_EQ(printer->jobs()[0].screens.size(), 1u);
  EXPECT_EQ(printer->jobs()[0].bytes, "\f");
}

TEST_F(AfterChart, OptionTwoWholeSetsTheReportTypeAndReturns) {
  r.shared.report_type_code = "HIS";
  tpc.Keys("F2");
  RunControlChartReport(pc(), r);
  EXPECT_EQ(r.shared.report_type_code, "RNG");
  EXPECT_EQ(r.chart_message, std::string(20, ' '));
  EXPECT_FALSE(pc().graphics().graphics());
}

}  // namespace
}  // namespace spc::test

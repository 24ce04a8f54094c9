// The report program's error trap: which failures prompt, go on, go back to the menu or end.
#include "report/report_trap.h"

#include <gtest/gtest.h>

#include "report/report_menu.h"
#include "store/places.h"
#include "tests/report/report_fixture.h"
#include "tests/support/test_machine.h"

namespace spc::test {
namespace {

// MatchTrapRule gets the rule list directly, so no keys or screen take part. Neither place nor
// code decides alone: kFileNotFound goes on for the corrective codes, reports the plot driver gone
// in its own test and is a system error when capability is started.
TEST(ReportTrapRules, PlaceAndCodeDecide) {
  struct Case {
    Place place;
    int code;
    int behaviour;
  };
  const Case cases[] = {
      {Place::kReportReadCorrectiveCodes, dos::kFileNotFound, kReportGoOn},
      {Place::kReportReadCorrectiveCodes, dos::kPathNotFound, kReportGoOn},
      // A write-protected or missing disk still prompts.
      {Place::kReportReadCorrectiveCodes, dos::kPermissionDenied, kReportDeviceError},
      {Place::kReportReadSampleFlags, dos::kFileNotFound, kReportGoOn},
      {Place::kReportPrintDataTable, dos::kDeviceTimeout, kReportDeviceError},
      {Place::kReportPrintDataTable, dos::kOutOfPaper, kReportDeviceError},
      {Place::kReportPrintDataTable, dos::kCommBufferOverflow, kReportDeviceError},
      {Place::kReportPrintDataTable, dos::kDiskFull, kReportSystemError},
      {Place::kReportTestPlotDriver, dos::kFileNotFound, kReportPlotDriverGone},
      {Place::kReportStartCapability, dos::kFileNotFound, kReportSystemError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchTrapRule(ReportTrapRules(), PlaceNumber(c.place), c.code, kReportSystemError),
              c.behaviour)
        << PlaceNumber(c.place) << " code " << c.code;
  }
}

// Handle has to read past keys that are no answer: Enter, x and F3 in the first row, Esc and F1 in
// the second. Returning on one of them would leave the rest queued and fail the pending_keys
// check.
TEST(ReportTrapPrompt, OnlyF10AndF2LeaveTheDevicePrompt) {
  struct Case {
    const char* keys;
    TrapAction action;
  };
  for (const Case& c :
       {Case{"Enter \"x\" F3 F10", TrapAction::kRetry}, Case{"Esc F1 F2", TrapAction::kAbandon}}) {
    TestPc t;
    ReportTrap trap(t.pc());
    t.Keys(c.keys);
    EXPECT_EQ(trap.Handle(PlaceNumber(Place::kReportPrintDataTable), dos::kDiskNotReady), c.action)
        << c.keys;
    EXPECT_EQ(t.pending_keys(), 0u);
    EXPECT_EQ(t.Text(25, 1, 79), std::string(79, ' ')) << "the prompt is wiped";
  }
}

// The flag lives in ReportState, so it outlasts the AbandonOperation that unwinds out of
// TestPlotDriver. The second call finds the file and clears the flag, so it follows the latest
// probe and does not stick.
TEST(ReportTrapPlotDriver, MissingDriverKeepsTheNoteForTheMenu) {
  TestPc t;
  ReportTrap trap(t.pc());
  ReportState r;
  r.shared = ReportBlock();
  r.trap = &trap;
  EXPECT_THROW(TestPlotDriver(t.pc(), r), AbandonOperation);
  EXPECT_TRUE(r.printout_unavailable);

  t.files().WriteFile("PLOTDRV.EXE", "MZ");
  TestPlotDriver(t.pc(), r);
  EXPECT_FALSE(r.printout_unavailable);
}

TEST(ReportMenuNote, EnhancedPrintoutNoteShowsOnce) {
  TestPc t;
  ReportTrap trap(t.pc());
  ReportState r;
  r.shared = ReportBlock();
  r.shared.characteristic_number = 2;
  r.trap = &trap;
  StartReportProgram(t.pc(), r);
  r.printout_unavailable = true;
  t.Keys("\"9\" Enter");
  // Running out of keys is the way out here: the menu wants another key, KeysExhausted unwinds it,
  // and the screen stays as last drawn for the checks.
  EXPECT_THROW(RunReportMenu(t.pc(), r), KeysExhausted);
  EXPECT_EQ(t.Text(22, 49, 29), "*** Enhanced Printout not    ");
  EXPECT_EQ(t.Text(23, 49, 29), "    available.               ");
  // F1 on the last characteristic draws the menu again, now without the note.
  t.Keys("F1");
  EXPECT_THROW(RunReportMenu(t.pc(), r), KeysExhausted);
  EXPECT_EQ(t.Text(22, 49, 29), std::string(29, ' '));
}

TEST(ReportBatchPath, HandOffCode200NeverShowsTheMenu) {
  TestMachine m;
  SharedBlock b = ReportBlock();
  b.handoff_code = handoff::kBatch;
  m.StopAt("IRX-MAN");
  m.StopAt("PK-CAP");
  m.Run("IRX-REPA", EncodeSharedBlock(b));
  // A recorded start shows that the run got as far as handing over, so the missing menu title does
  // not come from a run that ended early.
  ASSERT_FALSE(m.starts().empty());
  EXPECT_EQ(m.Screen().find("REPORT SELECTION"), std::string::npos);
}

TEST(ReportChartOption, ChartComesBackToTheMenuInTextMode) {
  TestMachine m;
  m.Keys("\"2\" Enter F2 F2");  // F2 on the chart, then F2 at the menu
  m.StopAt("IRX-MAN");
  m.Run("IRX-REPA", EncodeSharedBlock(ReportBlock()));
  // A single start means that the first F2 left the chart and the second the menu. The block
  // handed over carries the report type out of the run.
  ASSERT_EQ(m.starts().size(), 1u);
  std::string error;
  auto handed = DecodeSharedBlock(*m.starts()[0].block, error);
  ASSERT_TRUE(handed) << error;
  EXPECT_FALSE(handed->report_type_code.empty()) << "the chart sets the report type";
}

}  // namespace
}  // namespace spc::test

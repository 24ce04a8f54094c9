/*
 * Prints the chart in batch on a test PC with a printer held in memory, then checks the print jobs
 * and the program started next. A start arrives as a thrown ProgramStart, so a test catches it and
 * stores it in the fixture's start before calling Started, which decodes the block handed over.
 * The menu's route stops first at a printer prompt that F2 can leave; the direct route is run
 * without any keys.
 */
#include "report/batch_print.h"

#include <gtest/gtest.h>

#include "tests/support/test_machine.h"

namespace spc {
namespace {

// Every failure ends the program: none is expected here.
class EndingTrap : public ErrorTrap {
 public:
  TrapAction Handle(int, int) override { return TrapAction::kEnd; }
};

struct BatchFixture {
  test::TestPc t;
  EndingTrap trap;
  ReportState r;
  explicit BatchFixture(int valid, int16_t code) {
    // The state points at the fixture's own trap, so a copied fixture would still refer to the
    // trap of the first one.
    r.trap = &trap;
    r.shared.display_type = "C";
    r.shared.handoff_code = code;
    r.shared.readings_per_sample = 1;
    r.shared.non_deleted_count = static_cast<int16_t>(valid);
    r.shared.report_type_code = "RNG";
    r.corrective_display = "N";  // no corrective action file to read
  }
  // The reference cast throws std::bad_cast if the PC was given another kind of printer.
  MemoryPrinter& printer() { return dynamic_cast<MemoryPrinter&>(t.pc().printer()); }
  // Where the program went, with the block it handed over.
  std::pair<std::string, SharedBlock> Started() {
    // EXPECT is used because the ASSERT macros need a function returning void; after a failed
    // decode a default block lets the test go on.
    std::string error;
    auto block = DecodeSharedBlock(start.block.value_or(""), error);
    EXPECT_TRUE(block) << error;
    return {start.name, block.value_or(SharedBlock{})};
  }
  ProgramStart start;
};

TEST(RunMenuBatch, F2AtThePrinterPromptGoesBackUnchanged) {
  BatchFixture f(50, 2);
  f.t.Keys("\"x\" F3 F2");
  EXPECT_FALSE(RunMenuBatch(f.t.pc(), f.r));
  EXPECT_EQ(f.t.Text(17, 49, 24), "MAKE SURE PRINTER IS ON.");
  EXPECT_EQ(f.t.Text(18, 49, 25), "PRESS RETURN TO CONTINUE.");
  EXPECT_EQ(f.r.shared.handoff_code, 2);
  EXPECT_TRUE(f.printer().jobs().empty());
}

TEST(RunMenuBatch, EnterPrintsTheChartAndStartsTheCapabilityProgram) {
  BatchFixture f(50, 2);
  f.t.Keys("\"x\" Enter");
  try {
    RunMenuBatch(f.t.pc(), f.r);
    ADD_FAILURE() << "no program started";
  } catch (const ProgramStart& s) {
    f.start = s;
  }
  auto [name, block] = f.Started();
  EXPECT_EQ(name, "PK-CAP");
  EXPECT_EQ(block.handoff_code, 210);
  EXPECT_EQ(block.histogram_cells, 7);
  EXPECT_EQ(f.t.Text(12, 20, 36), " Loading Capability Reporting Module");
  EXPECT_EQ(f.t.Text(14, 34, 11), "PLEASE WAIT");
  auto jobs = f.printer().jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].screens.size(), 1u);
  std::string ten_lines;
  for (int i = 0; i < 10; ++i) ten_lines += "\r\n";
  EXPECT_EQ(jobs[0].bytes, ten_lines);  // no form feed: the capability report follows
}

TEST(RunBatchChart, ByTheNumberOfValidSamples) {
  struct Case {
    int valid, per_sample;
    std::string program;
    size_t screens;
    int cells;
  };
  const Case cases[] = {{1, 1, "IRX-MAN", 0, 0},
                        {0, 1, "IRX-MAN", 0, 0},
                        {2, 1, "PK-CAP", 1, 5},
                        {100, 2, "PK-CAP", 1, 12}};
  // Two valid samples are the fewest that print: with 0 or 1 nothing is printed, the data manager
  // is started and the cells stay 0. The code 200 goes on unchanged either way, whereas the menu's
  // 2 becomes 210.
  for (const Case& c : cases) {
    BatchFixture f(c.valid, 200);
    f.r.shared.readings_per_sample = static_cast<int16_t>(c.per_sample);
    try {
      RunBatchChart(f.t.pc(), f.r);
    } catch (const ProgramStart& s) {
      f.start = s;
    }
    auto [name, block] = f.Started();
    EXPECT_EQ(name, c.program) << c.valid;
    EXPECT_EQ(block.handoff_code, 200) << c.valid;
    EXPECT_EQ(block.histogram_cells, c.cells) << c.valid;
    const auto jobs = f.printer().jobs();
    // With no job there is no first element to read, so an empty list counts as 0 screens.
    EXPECT_EQ(jobs.empty() ? 0 : jobs[0].screens.size(), c.screens) << c.valid;
  }
}

}  // namespace
}  // namespace spc

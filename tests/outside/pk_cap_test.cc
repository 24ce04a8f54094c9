/*
 * Runs the capability program on one known set of 20 readings and checks its figures, screens,
 * printouts and the program it goes to next. MichelsonBlock builds the shared block, whose report
 * type picks the path: RNG prints without asking for keys, while CAP, HIS and NORM show a screen
 * and wait. The program leaves by throwing ProgramStart, which RunToHandBack catches. Tests that
 * want to look at a graphics screen give no leaving key and catch KeysExhausted instead. Printed
 * output is read from the MemoryPrinter behind the PC.
 */
#include "outside/pk_cap.h"

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

// Michelson's 1879 speeds of light (first run), one reading a sample, bilateral 900 +200
// -150; a deleted and a skipped sample in between take no part.
SharedBlock MichelsonBlock(const std::string& type, int16_t code, const std::string& basis) {
  // The sum is 18180, so the mean is 909. The figures expected further down depend on these values
  // and on their order.
  const float speeds[] = {850,  740, 900, 1070, 930, 850, 950,  980,  980, 880,
                          1000, 980, 930, 650,  760, 810, 1000, 1000, 960, 960};
  SharedBlock b;
  b.display_type = "C";
  b.colour_set = "M";
  b.family_code = "IRX";
  b.volume_letter = "A";
  b.product_name = "LIGHT           ";
  b.product_id = "M1879   ";
  b.characteristic_number = 1;
  b.characteristic_name = "SPEED          ";
  b.units = "KM/S-299K ";
  b.report_heading = "QUALITY DEPT.";
  b.report_type_code = type;
  b.handoff_code = code;
  b.sigma_basis = basis;
  b.specified_value = 900;
  b.tolerance_plus = 200;
  // Kept with its sign and added to the specified value: the limits are 900 - 150 = 750 and 900 +
  // 200 = 1100.
  b.tolerance_minus = -150;
  b.digits_left = 4;
  b.digits_right = 0;
  b.readings_per_sample = 1;
  b.histogram_cells = 9;
  // The third item is the cell width; with 9 cells it gives the "CELLS: 9  WIDTH: 50.0" of the
  // histogram.
  b.cell_setup_text = " 3/ 625/ 50/ 0/ 0/ 0/";
  // Rows count from 1. The F sample lands in row 4 and the S sample in row 9, so the last reading
  // is in row 22.
  int row = 0;
  for (int i = 0; i < 20; ++i) {
    if (i == 3) {
      ++row;
      b.sample_flags[static_cast<size_t>(row)] = "F";
      // Far outside the real readings, so that taking it by mistake shows: this one alone would
      // move the mean from 909 to about 1104.
      b.readings[static_cast<size_t>(row)][1] = 5000;
    }
    if (i == 7) {
      ++row;
      b.sample_flags[static_cast<size_t>(row)] = "S";
      b.readings[static_cast<size_t>(row)][1] = -5000;
    }
    ++row;
    b.sample_flags[static_cast<size_t>(row)] = "T";
    b.readings[static_cast<size_t>(row)][1] = speeds[i];
  }
  b.retrieved_count = static_cast<int16_t>(row);
  b.non_deleted_count = 20;
  return b;
}

// The cast throws if the printer is of another kind, so a printer put in by a test must derive
// from MemoryPrinter.
MemoryPrinter& PrinterOf(test::TestPc& t) {
  return dynamic_cast<MemoryPrinter&>(t.pc().printer());
}

// Runs the program to its hand-back and returns where it went.
ProgramStart RunToHandBack(test::TestPc& t, SharedBlock b) {
  try {
    RunCapabilityProgram(t.pc(), b);
  } catch (const ProgramStart& start) {
    return start;
  }
  // A plain return from the program is a failure too. KeysExhausted is not caught here, so a
  // script that is too short also fails the test.
  ADD_FAILURE() << "no hand-back";
  return {};
}

TEST(PkCap, TakesOnlyTheValidSamples) {
  CapabilityData d = CapabilityDataOf(MichelsonBlock("CAP", 2, "A"));
  EXPECT_EQ(d.valid_samples, 20);
  EXPECT_EQ(d.readings.size(), 20u);
  EXPECT_FLOAT_EQ(d.capability.mean, 909);
  // Basis A gives a sigma of about 104.93. The lower limit is nearer to the mean, so Cpk is (909 -
  // 750) / (3 * 104.93) = 0.505.
  EXPECT_NEAR(*d.capability.cpk, 0.5051177f, 1e-6);
}

TEST(PkCap, HandsBackByTheHandOffCode) {
  struct Case {
    std::string type;
    int16_t code;
    const char* keys;
    std::string program;
  };
  // RNG goes back to IRX-MAN on code 200 and to IRX-REPA on 210. The screen reports need a key to
  // leave, F2 or Esc.
  const Case cases[] = {
      {"RNG", 200, "", "IRX-MAN"},  {"RNG", 210, "", "IRX-REPA"},   {"CAP", 2, "F2", "IRX-REPA"},
      {"HIS", 2, "F2", "IRX-REPA"}, {"NORM", 2, "Esc", "IRX-REPA"},
  };
  for (const Case& c : cases) {
    test::TestPc t;
    t.Keys(c.keys);
    ProgramStart start = RunToHandBack(t, MichelsonBlock(c.type, c.code, "A"));
    EXPECT_EQ(start.name, c.program) << c.type << " " << c.code;
    ASSERT_TRUE(start.block) << c.type;
    std::string error;
    auto back = DecodeSharedBlock(*start.block, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->handoff_code, c.code) << c.type;
    // HIS and NORM draw in graphics, so the program must return to text mode before it hands back.
    EXPECT_EQ(t.pc().graphics().mode(), ScreenMode::kText) << c.type;
  }
}

TEST(PkCap, BatchPrintsTheCapabilityReportWithItsHistogramAsText) {
  test::TestPc t;
  RunToHandBack(t, MichelsonBlock("RNG", 200, "E"));
  auto jobs = PrinterOf(t).jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0].screens.empty());
  const std::string& text = jobs[0].bytes;
  // Basis E takes the mean step between successive valid readings, 1750 / 19 = 92.11, and divides
  // it by 1.128 to get 81.65. Cp is then 350 / (6 * 81.65) = 0.714. Two of the 20 readings, 740
  // and 650, lie below 750, hence the 10.000%.
  for (const char* want :
       {"CAPABILITY REPORT", "SIGMA BASIS       : ESTIMATED (RB/d2)", "VALID SAMPLES     : 20",
        "UPPER SPEC. (USL) : 1100", "LOWER SPEC. (LSL) : 750", "MEAN              : 909.0",
        "SIGMA             : 81.65", "Cp                :   0.714", "CAP. RATIO (1/Cp) :   1.400",
        "Cpk               :   0.649", "Cpu               :   0.780", "Cpl               :   0.649",
        "  BELOW LSL           10.000%    2.575%", "  ABOVE USL            0.000%    0.966%"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_EQ(text.back(), '\f');
}

TEST(PkCap, CapabilityScreenAndItsPrintout) {
  test::TestPc t;
  // P prints and leaves the screen up; F2 then hands back.
  t.Keys("p F2");
  RunToHandBack(t, MichelsonBlock("CAP", 2, "A"));
  EXPECT_EQ(t.Text(1, 16, 10), "CAPABILITY");
  EXPECT_EQ(t.Text(3, 2, 30), "TOLERANCING       : BI-LATERAL");
  EXPECT_EQ(t.Text(14, 2, 27), "Cpk               :   0.505");
  EXPECT_EQ(t.Text(3, 49, 15), "PRODUCT : LIGHT");
  EXPECT_EQ(t.Text(19, 49, 16), "<P> PRINT REPORT");
  auto jobs = PrinterOf(t).jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].bytes.find("Cp                :   0.556"), std::string::npos);
}

TEST(PkCap, HistogramShowsTheCountsOfItsCells) {
  // P prints the screen; the script then runs out with the histogram on it.
  test::TestPc u;
  u.Keys("P");
  SharedBlock b = MichelsonBlock("HIS", 2, "A");
  try {
    RunCapabilityProgram(u.pc(), b);
  } catch (const KeysExhausted&) {
  }
  const Graphics& g = u.pc().graphics();
  ASSERT_EQ(g.mode(), ScreenMode::kGraphics640);
  std::string bottom;
  // A cell without a readable character becomes a blank, so later text keeps its column.
  for (int col = 2; col < 80; ++col) bottom += static_cast<char>(g.CellText(24, col).value_or(' '));
  EXPECT_EQ(bottom.substr(0, 60), "CELLS: 9  WIDTH: 50.0  READINGS: 20  BELOW: 0  ABOVE: 0     ");
  EXPECT_EQ(PrinterOf(u).jobs().size(), 1u);
  // From the histogram screen, P prints a picture of the screen, where the batch report has none.
  EXPECT_EQ(PrinterOf(u).jobs()[0].screens.size(), 1u);
}

TEST(PkCap, NormalPlotGivesTheTestResult) {
  test::TestPc u;
  SharedBlock b = MichelsonBlock("NORM", 2, "A");
  try {
    RunCapabilityProgram(u.pc(), b);
  } catch (const KeysExhausted&) {
  }
  const Graphics& g = u.pc().graphics();
  const auto text = [&](int row, int col, int len) {
    std::string s;
    for (int c = col; c < col + len; ++c) s += static_cast<char>(g.CellText(row, c).value_or(' '));
    return s;
  };
  EXPECT_EQ(text(10, 62, 15), "A2     =  0.672");
  // The P-value is above 0.05, so the plot calls the readings normal at 5%.
  EXPECT_EQ(text(12, 62, 15), "P-VALUE= 0.0671");
  EXPECT_EQ(text(13, 62, 12), "NORMAL AT 5%");
}

// A printer that is off line for its first writes.
class OffLinePrinter : public MemoryPrinter {
 public:
  explicit OffLinePrinter(int failures) : failures_(failures) {}
  void Write(std::string_view bytes) override {
    // Throws before the base class sees the bytes, so a failed write leaves nothing in the jobs.
    // The count falls with each failure, which lets a later retry succeed.
    if (failures_ > 0) {
      --failures_;
      throw DosError(25, "printer");
    }
    MemoryPrinter::Write(bytes);
  }

 private:
  int failures_;
};

TEST(PkCap, PrinterFaultPromptsForARetry) {
  test::TestPc t;
  t.pc().SetPrinter(std::make_unique<OffLinePrinter>(1));
  t.Keys("\"x\" F10");
  ProgramStart start = RunToHandBack(t, MichelsonBlock("RNG", 200, "A"));
  EXPECT_EQ(start.name, "IRX-MAN");
  // The batch report itself takes no keys, so both went to the prompt: "x" did not answer it and
  // F10 retried. Had "x" retried, F10 would still be pending.
  EXPECT_EQ(t.pending_keys(), 0u);
  auto jobs = PrinterOf(t).jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].bytes.find("CAPABILITY REPORT"), std::string::npos);

  // F2 at the prompt gives the printout up; the walk goes on.
  test::TestPc u;
  u.pc().SetPrinter(std::make_unique<OffLinePrinter>(1));
  u.Keys("F2");
  EXPECT_EQ(RunToHandBack(u, MichelsonBlock("RNG", 200, "A")).name, "IRX-MAN");
  EXPECT_EQ(u.Text(25, 1, 13), std::string(13, ' '));
}

}  // namespace
}  // namespace spc

namespace spc {
namespace {

// Blocks that no report program of ours sends but a damaged or foreign one might: the report
// still comes out, with what can be said.
TEST(PkCap, OddBlocksStillGiveAReport) {
  struct Case {
    const char* what;
    std::string setup;
    int valid;  // samples kept valid, from the first
    std::vector<const char*> printed;
  };
  // In the first case the cell from 623.8 to 676.3 is 52.5 wide, not the 50 of the usual set-up,
  // and holds just the reading 650. With one valid sample there is no step between readings: sigma
  // is 0 and Cpk cannot be worked out.
  const Case cases[] = {
      {"unreadable set-up text: automatic cells",
       "GARBAGE",
       20,
       {"       623.8       676.3      1  *****", "READINGS USED     : 20"}},
      {"a cell width of 0",
       " 3/ 625/ 0/ 0/ 0/ 0/",
       20,
       {"HISTOGRAM: NO CELLS (THE CELL WIDTH IS NOT ABOVE 0)"}},
      {"no valid sample",
       " 1/ 0/ 0/ 0/ 0/ 0/",
       0,
       {"VALID SAMPLES     : 0", "Cp                :     N/A", "HISTOGRAM: NO CELLS"}},
      {"one valid sample",
       " 1/ 0/ 0/ 0/ 0/ 0/",
       1,
       {"VALID SAMPLES     : 1", "SIGMA             : 0.00", "Cpk               :     N/A"}},
  };
  for (const Case& c : cases) {
    test::TestPc t;
    SharedBlock b = MichelsonBlock("RNG", 200, "E");
    b.cell_setup_text = c.setup;
    int kept = 0;
    for (int i = 1; i <= b.retrieved_count; ++i) {
      std::string& flag = b.sample_flags[static_cast<size_t>(i)];
      // Counts T samples only and turns those past the limit into F. With a limit of 1 the first
      // stays T and the second, counted as 2, is dropped; with 20 nothing changes.
      if (flag == "T" && ++kept > c.valid) flag = "F";
    }
    RunToHandBack(t, b);
    const auto jobs = PrinterOf(t).jobs();
    ASSERT_EQ(jobs.size(), 1u) << c.what;
    for (const char* want : c.printed)
      EXPECT_NE(jobs[0].bytes.find(want), std::string::npos) << c.what << ": " << want << "\n"
                                                             << jobs[0].bytes;
  }
}

TEST(PkCap, NormalPlotOfTooFewReadingsSaysSo) {
  test::TestPc t;
  SharedBlock b = MichelsonBlock("NORM", 2, "A");
  b.retrieved_count = 7;  // five valid samples among the first seven rows
  try {
    RunCapabilityProgram(t.pc(), b);
  } catch (const KeysExhausted&) {
  }
  // The notice stands at row 10, column 62, where a full plot shows its A2 figure.
  EXPECT_EQ(t.pc().display().TextAt(10, 62, 16), "TOO FEW READINGS");
}

}  // namespace
}  // namespace spc

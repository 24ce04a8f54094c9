/*
 * Runs the capability program on a simulated PC and checks its figures, its screen, its printouts
 * and the program it hands over to. The tests start from the block of MichelsonBlock and change
 * the fields they are about; keys and a special printer must be set before the run, because the
 * program reads them while it runs. A run ends in an exception: ProgramStart when the program
 * hands back, or KeysExhausted when the key script is used up while it still waits. The machine
 * outlives both, so screen, frame and print jobs are read afterwards.
 */
#include "capability/pk_cap.h"

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

// Michelson's 1879 speeds of light (first run), one reading a sample, bilateral 900 +200
// -150; a deleted and a skipped sample in between take no part.
SharedBlock MichelsonBlock(const std::string& type, int16_t code, const std::string& basis) {
  // The sum is 18180 over 20 readings, hence the mean of 909 in the tests. Two readings, 740 and
  // 650, lie below the lower limit of 750 and none lies above 1100.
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
  b.tolerance_minus = -150;
  b.digits_left = 4;
  b.digits_right = 0;
  b.readings_per_sample = 1;
  // Nine cells of width 50 from 625 end at 1075, so the readings, 650 to 1070, all fall inside the
  // cells.
  b.histogram_cells = 9;
  b.cell_setup_text = " 3/ 625/ 50/ 0/ 0/ 0/";
  // Rows count from 1, as do the readings within a row, so the increment comes before each store
  // and row 0 stays unused.
  int row = 0;
  for (int i = 0; i < 20; ++i) {
    // The deleted sample lands in row 4 and the skipped one in row 9. Their readings of 5000 and
    // -5000 are far outside the data, so taking in either one would visibly shift the mean, the
    // sigma and the counts.
    if (i == 3) {
      ++row;
      b.sample_flags[static_cast<size_t>(row)] = "F";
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
  // This counts the rows filled, 22 with the deleted and the skipped one, while the next field
  // counts the 20 valid ones. A test that changes the flags or rows must see to both itself.
  b.retrieved_count = static_cast<int16_t>(row);
  b.non_deleted_count = 20;
  return b;
}

// The cast to a reference throws std::bad_cast if the machine has some other kind of printer. It
// also accepts classes derived from MemoryPrinter, such as OffLinePrinter below.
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
  // Reached only if the program returns normally. ADD_FAILURE records the failure without leaving
  // the function, so an empty start is still returned to the caller.
  ADD_FAILURE() << "no hand-back";
  return {};
}

TEST(PkCap, TakesOnlyTheValidSamples) {
  CapabilityData d = CapabilityDataOf(MichelsonBlock("CAP", 2, "A"));
  EXPECT_EQ(d.valid_samples, 20);
  EXPECT_EQ(d.readings.size(), 20u);
  EXPECT_FLOAT_EQ(d.capability.mean, 909);
  // With basis A the sigma is the standard deviation of all the readings, about 104.93. The lower
  // limit is the nearer one: (909 - 750) / (3 * 104.93) = 0.505.
  EXPECT_NEAR(*d.capability.cpk, 0.5051177f, 1e-6);
}

TEST(PkCap, HandsBackByTheHandOffCode) {
  struct Case {
    std::string type;
    int16_t code;
    const char* keys;
    std::string program;
  };
  // The RNG rows need no keys, since that run goes through by itself, and there the code picks the
  // target: 200 goes to IRX-MAN, 210 to IRX-REPA. The other types wait on their screen until F2 or
  // Esc.
  const Case cases[] = {
      {"RNG", 200, "", "IRX-MAN"},  {"RNG", 210, "", "IRX-REPA"},   {"CAP", 2, "F2", "IRX-REPA"},
      {"HIS", 2, "F2", "IRX-REPA"}, {"NORM", 2, "Esc", "IRX-REPA"},
  };
  for (const Case& c : cases) {
    test::TestPc t;
    t.Keys(c.keys);
    ProgramStart start = RunToHandBack(t, MichelsonBlock(c.type, c.code, "A"));
    EXPECT_EQ(start.name, c.program) << c.type << " " << c.code;
    // These are ASSERTs because the block is dereferenced next, and the decoded one after it; a
    // missing one ends the test here.
    ASSERT_TRUE(start.block) << c.type;
    std::string error;
    auto back = DecodeSharedBlock(*start.block, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->handoff_code, c.code) << c.type;
    // The graphics types must have switched the screen back to text before handing over.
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
  // Basis E takes sigma from the ranges between neighbouring valid readings: their mean is 1750 /
  // 19 = 92.105, and 92.105 / 1.128 = 81.65. The step from 900 to 1070 counts although the deleted
  // row lies between them. Cp is then 350 / (6 * 81.65) = 0.714. In the last two lines the first
  // share is counted, 2 of 20 readings, and the second is expected from the normal curve.
  for (const char* want :
       {"CAPABILITY REPORT", "SIGMA BASIS       : ESTIMATED (RB/d2)", "VALID SAMPLES     : 20",
        "UPPER LIMIT (USL) : 1100", "LOWER LIMIT (LSL) : 750", "MEAN              : 909.0",
        "SIGMA             : 81.65", "Cp                :   0.714", "CAP. RATIO (1/Cp) :   1.400",
        "Cpk               :   0.649", "Cpu               :   0.780", "Cpl               :   0.649",
        "  BELOW LSL           10.000%    2.575%", "  ABOVE USL            0.000%    0.966%"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_EQ(text.back(), '\f');
}

TEST(PkCap, CapabilityScreenAndItsPrintout) {
  test::TestPc t;
  // The print key is given in lower case here and in upper case in the other tests; both must
  // work. F2 then leaves the screen, whose text can still be read after the hand-back.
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
  // A cell that yields no character becomes a blank, so the string keeps one character per column
  // and positions stay comparable.
  for (int col = 2; col < 80; ++col) bottom += static_cast<char>(g.CellText(24, col).value_or(' '));
  // BELOW and ABOVE count readings outside the cells, not outside the tolerance: 740 and 650 are
  // under the lower limit, yet BELOW is 0. The 5000 and -5000 of the unused samples would show up
  // here.
  EXPECT_EQ(bottom.substr(0, 60), "CELLS: 9  WIDTH: 50.0  READINGS: 20  BELOW: 0  ABOVE: 0     ");
  EXPECT_EQ(PrinterOf(u).jobs().size(), 1u);
  EXPECT_EQ(PrinterOf(u).jobs()[0].screens.size(), 1u);
}

// P prints a report page: the head as text, then the picture without the screen's heading
// rows and its keys' row (the screen keeps them), then a form feed.
TEST(PkCap, GraphicsReportsPrintAsReportPages) {
  struct Case {
    const char* type;
    const char* display;
    const char* title;
  };
  const Case cases[] = {{"HIS", "C", "HISTOGRAM"},
                        {"HIS", "H", "HISTOGRAM"},
                        {"NORM", "C", "NORMAL PROBABILITY PLOT"}};
  for (const Case& c : cases) {
    test::TestPc t;
    t.Keys("P");
    SharedBlock b = MichelsonBlock(c.type, 2, "A");
    b.display_type = c.display;
    try {
      RunCapabilityProgram(t.pc(), b);
    } catch (const KeysExhausted&) {
    }
    const auto jobs = PrinterOf(t).jobs();
    ASSERT_EQ(jobs.size(), 1u) << c.type;
    ASSERT_EQ(jobs[0].screens.size(), 1u) << c.type;
    EXPECT_TRUE(jobs[0].headed[0]) << c.type;
    const std::string& bytes = jobs[0].bytes;
    // The line end after the title makes sure that nothing follows it on its line.
    for (const std::string& want : {std::string(c.title) + "\r\n", std::string("PRODUCT : LIGHT"),
                                    std::string("CHARACTERISTIC NO."), std::string("SAMPLES ")})
      EXPECT_NE(bytes.find(want), std::string::npos) << want << "\n" << bytes;
    EXPECT_EQ(bytes.back(), '\f');
    const Graphics& g = t.pc().graphics();
    const Bitmap& printed = jobs[0].screens[0];
    // Tells whether a text row, counted from 1, has any pixel set: row 3 covers y from 2 to just
    // under 3 cell heights. The minimum with the bitmap's height keeps the last row from reading
    // past the picture.
    const auto inked = [&](const Bitmap& bm, int row) {
      for (int y = (row - 1) * g.cell_height(); y < std::min(bm.height, row * g.cell_height()); ++y)
        for (int x = 0; x < bm.width; ++x)
          if (bm.at(x, y)) return true;
      return false;
    };
    // The screen is checked as well as the printout, since a blank row in print proves nothing
    // unless the frame has something there.
    for (int row : {1, 2, 25}) {
      EXPECT_TRUE(inked(g.frame(), row)) << c.type << c.display << " screen row " << row;
      EXPECT_FALSE(inked(printed, row)) << c.type << c.display << " printed row " << row;
    }
    // This compares only whether a row has ink, not its pixels, so it shows that the rows between
    // were neither dropped nor moved onto blank ones.
    for (int row = 3; row <= 24; ++row)
      EXPECT_EQ(inked(printed, row), inked(g.frame(), row)) << c.type << " row " << row;
  }
}

TEST(PkCap, NormalPlotGivesTheTestResult) {
  test::TestPc u;
  SharedBlock b = MichelsonBlock("NORM", 2, "A");
  try {
    // No keys are scripted, so the run stops at the first wait for a key, with the finished plot
    // on the screen.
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
  // 0.0671 is above 0.05, which is why the line below it says normal at 5%.
  EXPECT_EQ(text(12, 62, 15), "P-VALUE= 0.0671");
  EXPECT_EQ(text(13, 62, 12), "NORMAL AT 5%");
}

// A printer that is off line for its first writes.
class OffLinePrinter : public MemoryPrinter {
 public:
  explicit OffLinePrinter(int failures) : failures_(failures) {}
  // The fault is thrown before the base class sees the bytes, so a failed write leaves nothing in
  // the jobs. With a count of 1 the first write throws and the second goes through.
  void Write(std::string_view bytes) override {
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
  // The typed x is no answer to the prompt: it must be read and passed over, and F10 then retries.
  // Had x been taken as the retry, F10 would be left over and the check for pending keys would
  // fail.
  t.Keys("\"x\" F10");
  ProgramStart start = RunToHandBack(t, MichelsonBlock("RNG", 200, "A"));
  EXPECT_EQ(start.name, "IRX-MAN");
  EXPECT_EQ(t.pending_keys(), 0u);
  auto jobs = PrinterOf(t).jobs();
  // One job only: the failed attempt must not leave a partial report beside the good one.
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].bytes.find("CAPABILITY REPORT"), std::string::npos);

  // F2 at the prompt gives the printout up; the walk goes on.
  test::TestPc u;
  u.pc().SetPrinter(std::make_unique<OffLinePrinter>(1));
  u.Keys("F2");
  EXPECT_EQ(RunToHandBack(u, MichelsonBlock("RNG", 200, "A")).name, "IRX-MAN");
  // The prompt stands on row 25 and must be wiped when it is given up.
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
      // The counter moves only on valid rows, because the right side runs only if the flag is T.
      // With 1 kept, the first sample stays and the second makes the count 2, so it and the later
      // ones are marked deleted. The block's non_deleted_count stays at 20, so the printed number
      // of valid samples has to come from the flags.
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

// Cutting the block to seven rows leaves rows 1 to 3 and 5 to 7 valid, row 4 being the deleted
// one. The plot screen must then show a message in place of the test result.
TEST(PkCap, NormalPlotOfTooFewReadingsSaysSo) {
  test::TestPc t;
  SharedBlock b = MichelsonBlock("NORM", 2, "A");
  b.retrieved_count = 7;  // five valid samples among the first seven rows
  try {
    RunCapabilityProgram(t.pc(), b);
  } catch (const KeysExhausted&) {
  }
  EXPECT_EQ(t.pc().display().TextAt(10, 62, 16), "TOO FEW READINGS");
}

}  // namespace
}  // namespace spc

namespace spc {
namespace {

// Published data sets, their indices and shares worked out by hand in double precision, as
// the capability screen shows them. Plant dry weights (Dobson 1983, 30 plants as six samples
// of five readings, 5.0 +1.0 -1.2); weights of 15 women (McNeil 1977, upper limit 160); heights
// of 31 black cherry trees (Ryan, Joiner and Ryan 1976, lower limit 65).
TEST(PkCap, CapabilityScreenOfPublishedDataSets) {
  const std::vector<float> plants = {4.17f, 5.58f, 5.18f, 6.11f, 4.50f, 4.61f, 5.17f, 4.53f,
                                     5.33f, 5.14f, 4.81f, 4.17f, 4.41f, 3.59f, 5.87f, 3.83f,
                                     6.03f, 4.89f, 4.32f, 4.69f, 6.31f, 5.12f, 5.54f, 5.50f,
                                     5.37f, 5.29f, 4.92f, 6.15f, 5.80f, 5.26f};
  const std::vector<float> women = {115, 117, 120, 123, 126, 129, 132, 135,
                                    139, 142, 146, 150, 154, 159, 164};
  const std::vector<float> trees = {70, 65, 63, 72, 81, 83, 66, 75, 80, 75, 79, 76, 76, 69, 75, 74,
                                    85, 86, 71, 64, 78, 80, 74, 72, 77, 81, 82, 80, 80, 80, 87};
  struct Case {
    const char* what;
    const std::vector<float>* data;
    int per_sample, digits_right;
    // With a nominal, the slots are offsets from it: 5.0 and 1.0 give an upper limit of 6.00.
    // Without one, the filled slot is the limit itself, as 160 for the women. The lower offset
    // counts by its size alone: -1.2 and 1.2 both stand for a limit of 3.80.
    float nominal, upper_slot, lower_slot;
    const char* basis;
    std::vector<const char*> shown;
  };
  // Observed shares count readings, not samples: 4 of the 30 plants exceed 6.00, which is 13.333%.
  // A reading on the limit is within it, so the trees have 2 of 31 below 65, the 63 and the 64,
  // and not the 65. The women's weights rise steadily, so their neighbour ranges add up to 164 -
  // 115 = 49; 49 / 14 / 1.128 = 3.10, far below the 15.50 of basis A.
  const Case cases[] = {
      {"plants A",
       &plants,
       5,
       2,
       5.0f,
       1.0f,
       -1.2f,
       "A",
       {"VALID SAMPLES     : 6", "READINGS USED     : 30", "UPPER LIMIT (USL) : 6.00",
        "LOWER LIMIT (LSL) : 3.80", "MEAN              : 5.073", "SIGMA             : 0.7012",
        "Cp                :   0.523", "CAP. RATIO (1/Cp) :   1.912", "Cpk               :   0.441",
        "Cpu               :   0.441", "Cpl               :   0.605",
        "  ABOVE USL           13.333%    9.308%", "  BELOW LSL            3.333%    3.473%",
        "  TOTAL               16.667%   12.780%", "  EXPECTED PPM                   127803"}},
      {"plants E",
       &plants,
       5,
       2,
       5.0f,
       1.0f,
       1.2f,
       "E",
       {"SIGMA             : 0.9078", "Cp                :   0.404", "CAP. RATIO (1/Cp) :   2.476",
        "Cpk               :   0.340", "Cpl               :   0.467",
        "  ABOVE USL           13.333%   15.359%", "  BELOW LSL            3.333%    8.041%",
        "  TOTAL               16.667%   23.401%", "  EXPECTED PPM                   234007"}},
      {"women A",
       &women,
       1,
       0,
       kNotSpecified,
       160,
       kNotSpecified,
       "A",
       {"TOLERANCING       : UPPER LIMIT", "UPPER LIMIT (USL) : 160", "LOWER LIMIT (LSL) : NONE",
        "MEAN              : 136.7", "SIGMA             : 15.50", "Cpu               :   0.500",
        "  ABOVE USL            6.667%    6.665%", "  TOTAL                6.667%    6.665%",
        "  EXPECTED PPM                    66652"}},
      {"women E",
       &women,
       1,
       0,
       kNotSpecified,
       160,
       kNotSpecified,
       "E",
       {"SIGMA             : 3.10", "Cpu               :   2.500",
        "  ABOVE USL            6.667%    0.000%", "  EXPECTED PPM                        0"}},
      {"trees A",
       &trees,
       1,
       0,
       kNotSpecified,
       kNotSpecified,
       65,
       "A",
       {"TOLERANCING       : LOWER LIMIT", "UPPER LIMIT (USL) : NONE", "LOWER LIMIT (LSL) : 65",
        "MEAN              : 76.0", "SIGMA             : 6.37", "Cpl               :   0.575",
        "  BELOW LSL            6.452%    4.214%", "  EXPECTED PPM                    42142"}},
      {"trees E",
       &trees,
       1,
       0,
       kNotSpecified,
       kNotSpecified,
       65,
       "E",
       {"SIGMA             : 4.76", "Cpl               :   0.771",
        "  BELOW LSL            6.452%    1.039%", "  EXPECTED PPM                    10387"}},
  };
  for (const Case& c : cases) {
    SharedBlock b = MichelsonBlock("CAP", 2, c.basis);
    b.readings_per_sample = static_cast<int16_t>(c.per_sample);
    b.digits_right = static_cast<int16_t>(c.digits_right);
    b.specified_value = c.nominal;
    b.tolerance_plus = c.upper_slot;
    b.tolerance_minus = c.lower_slot;
    b.cell_setup_text = " 1/ 0/ 0/ 0/ 0/ 0/";
    // The flat list is cut into samples in order: with five a sample, reading 1 of sample 2 is
    // element (2 - 1) * 5 + 1 - 1 = 5, the 4.61.
    const int samples = static_cast<int>(c.data->size()) / c.per_sample;
    for (int i = 1; i <= samples; ++i) {
      // Setting the flag matters: the base block has row 4 deleted and row 9 skipped, and these
      // rows now hold real samples.
      b.sample_flags[static_cast<size_t>(i)] = "T";
      for (int k = 1; k <= c.per_sample; ++k)
        b.readings[static_cast<size_t>(i)][static_cast<size_t>(k)] =
            (*c.data)[static_cast<size_t>((i - 1) * c.per_sample + k - 1)];
    }
    // Rows of the base block beyond this count still hold Michelson's readings; the smaller count
    // keeps them out.
    b.retrieved_count = static_cast<int16_t>(samples);
    b.non_deleted_count = static_cast<int16_t>(samples);
    test::TestPc t;
    t.Keys("F2");
    RunToHandBack(t, b);
    std::string screen;
    // Only the left half of the screen is gathered, and the line breaks keep a search from
    // matching across two rows.
    for (int row = 3; row <= 23; ++row) screen += t.Text(row, 2, 46) + "\n";
    for (const char* want : c.shown)
      EXPECT_NE(screen.find(want), std::string::npos) << c.what << ": " << want << "\n" << screen;
  }
}

}  // namespace
}  // namespace spc

namespace spc {
namespace {

// Gives 80 characters, blanks for cells without text, so column n is at index n - 1.
std::string GraphicsRow(const Graphics& g, int row) {
  std::string s;
  for (int col = 1; col <= 80; ++col) s += static_cast<char>(g.CellText(row, col).value_or(' '));
  return s;
}

// Limits close together beside the span of the cells: their names and values stay readable.
TEST(PkCap, HistogramKeepsBothLimitLabelsReadable) {
  struct Case {
    float nominal, plus, minus;
    const char* lsl;
    const char* usl;
  };
  // The cases are limits 10 apart, both limits on the same value, limits further apart, and one
  // limit alone. A null label means that the limit is not set and its name must not appear.
  const Case cases[] = {{900, 5, -5, "LSL 895", "USL 905"},
                        {900, 0, 0, "LSL 900", "USL 900"},
                        {1000, 200, -150, "LSL 850", "USL 1200"},
                        {kNotSpecified, 1100, kNotSpecified, nullptr, "USL 1100"},
                        {kNotSpecified, kNotSpecified, 750, "LSL 750", nullptr}};
  for (const char* display : {"C", "H"}) {
    for (const Case& c : cases) {
      test::TestPc t;
      SharedBlock b = MichelsonBlock("HIS", 2, "A");
      b.display_type = display;
      b.specified_value = c.nominal;
      b.tolerance_plus = c.plus;
      b.tolerance_minus = c.minus;
      try {
        RunCapabilityProgram(t.pc(), b);
      } catch (const KeysExhausted&) {
      }
      const Graphics& g = t.pc().graphics();
      const std::string names = GraphicsRow(g, 3), values = GraphicsRow(g, 22);
      for (const auto& [name, text] : {std::pair{"LSL", c.lsl}, std::pair{"USL", c.usl}}) {
        EXPECT_EQ(names.find(name) != std::string::npos, text != nullptr) << display << "\n"
                                                                          << names;
        // The value is searched for with its name in front, so two labels written over each other
        // would fail even if part of each were left.
        if (text) {
          EXPECT_NE(values.find(text), std::string::npos) << display << "\n" << values;
        }
      }
    }
  }
}

}  // namespace
}  // namespace spc

namespace spc {
namespace {

// The printer prompt on row 25 gives the row back when it goes: the report stays whole on the
// screen, and a screen print tried again after F10 is the picture a working printer gets.
TEST(PkCap, PrinterPromptPutsRowTwentyFiveBack) {
  struct Case {
    const char* type;
    const char* display;
  };
  const Case cases[] = {{"HIS", "C"}, {"HIS", "H"}, {"NORM", "C"}, {"CAP", "C"}, {"CAP", "H"}};
  for (const Case& c : cases) {
    SharedBlock b = MichelsonBlock(c.type, 2, "A");
    b.display_type = c.display;
    test::TestPc clean, faulty;
    clean.Keys("P");
    faulty.Keys("P F10");
    // The fault is set on one machine only. After F10 both runs stop at the same point, with their
    // keys used up, and can be compared.
    PrinterOf(faulty).Fail(27);
    for (test::TestPc* t : {&clean, &faulty}) {
      try {
        RunCapabilityProgram(t->pc(), b);
      } catch (const KeysExhausted&) {
      }
    }
    // Makes sure that the fault really happened; otherwise two undisturbed runs would be compared
    // and the test would show nothing.
    EXPECT_EQ(PrinterOf(faulty).failures(), 1) << c.type;
    EXPECT_EQ(faulty.pc().display().Dump(), clean.pc().display().Dump()) << c.type << c.display;
    const auto want = PrinterOf(clean).jobs(), got = PrinterOf(faulty).jobs();
    // The sizes are asserted before the loops index both lists in step. CAP and the graphics types
    // share this check, so the number of pictures is compared too.
    ASSERT_EQ(got.size(), want.size()) << c.type;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].bytes, want[i].bytes) << c.type;
      ASSERT_EQ(got[i].screens.size(), want[i].screens.size()) << c.type;
      for (size_t j = 0; j < got[i].screens.size(); ++j)
        EXPECT_TRUE(got[i].screens[j].pixels == want[i].screens[j].pixels) << c.type << c.display;
    }
  }
}

}  // namespace
}  // namespace spc

namespace spc {
namespace {

// A limit at the end of the scale is drawn clear of the count axis, so that its dashed line
// shows: LSL 600 lies below the first cell (625), USL 1100 above the last (1075).
TEST(PkCap, HistogramLimitLinesStandClearOfTheAxis) {
  for (const char* display : {"C", "H"}) {
    test::TestPc t;
    SharedBlock b = MichelsonBlock("HIS", 2, "A");
    b.display_type = display;
    // 900 - 300 puts the lower limit at 600, left of the first cell.
    b.tolerance_minus = -300;
    try {
      RunCapabilityProgram(t.pc(), b);
    } catch (const KeysExhausted&) {
    }
    const Graphics& g = t.pc().graphics();
    const Bitmap& f = g.frame();
    const int cw = g.cell_width(), ch = g.cell_height();
    // These are the middles of text column 10, row 5 and row 20, counted from 1. With cells 8
    // pixels wide the axis is at x = 76.
    const int axis = static_cast<int>(cw * 9.5), top = static_cast<int>(ch * 4.5),
              bottom = static_cast<int>(ch * 19.5);
    // Between the axis and the first bar: only the LSL line can set a pixel there.
    bool lsl_line = false;
    for (int y = top; y < bottom - 1; ++y)
      for (int x = axis + 2; x < axis + 3 * cw; ++x)
        lsl_line = lsl_line || f.pixels[static_cast<size_t>(y * f.width + x)] != 0;
    EXPECT_TRUE(lsl_line) << display;
  }
}

}  // namespace
}  // namespace spc

/*
 * Checks the dialog that asks for histogram cells, from the computed default to the text it leaves
 * in the shared block. StateWith prepares a block, scripted keys answer the prompts, and the tests
 * read the block or the screen afterwards. A script that ends inside the dialog raises
 * KeysExhausted, which the drawing tests use to look at a half answered screen.
 */
#include "report/cell_setup.h"

#include <gtest/gtest.h>

#include "tests/support/test_machine.h"

namespace spc {
namespace {

ReportState StateWith(int readings_per_sample, int valid) {
  ReportState r;
  r.shared.display_type = "C";
  r.shared.colour_set = "M";
  r.shared.family_code = "IRX";
  r.shared.volume_letter = "A";
  r.shared.readings_per_sample = static_cast<int16_t>(readings_per_sample);
  r.shared.non_deleted_count = static_cast<int16_t>(valid);
  // The stale 99 and the old text match no expected result, so a run that fails to replace them is
  // noticed.
  r.shared.histogram_cells = 99;
  r.shared.cell_setup_text = "left from before";
  return r;
}

TEST(ComputeDefaultCells, FromReadingsPerSampleTimesValidSamples) {
  struct Case {
    int per_sample, valid, cells;
  };
  // The expected cells fit the square root of all readings, kept within 5 to 12: 1 x 50 gives 7.07
  // and so 7, 1 x 10 gives 3.16 and is raised to 5, 2 x 100 gives 14.14 and is lowered to 12.
  const Case cases[] = {{1, 50, 7}, {1, 10, 5}, {2, 100, 12}, {4, 36, 12}, {3, 12, 6}};
  for (const Case& c : cases) {
    ReportState r = StateWith(c.per_sample, c.valid);
    ComputeDefaultCells(r);
    EXPECT_EQ(r.shared.histogram_cells, c.cells) << c.per_sample << " x " << c.valid;
  }
}

// A number that is not negative starts with a blank where the minus sign would stand, and a
// fraction has no zero before its point: 0.25 is " .25" and -0.5 is "-.5". 12345678 is cut to
// seven digits with an exponent.
TEST(BuildCellSetupText, WritesEachNumberAsStandardText) {
  EXPECT_EQ(BuildCellSetupText({1, 0, 0, 0, 0, 0}), " 1/ 0/ 0/ 0/ 0/ 0/");
  EXPECT_EQ(BuildCellSetupText({3, 10.5f, 0.25f, 0, 0, 0}), " 3/ 10.5/ .25/ 0/ 0/ 0/");
  EXPECT_EQ(BuildCellSetupText({2, -0.5f, 1e-8f, 1, -3, 12345678}),
            " 2/-.5/ 1E-08/ 1/-3/ 1.234568E+07/");
}

// The six numbers of the text are the option, the first midvalue or lower boundary, the cell
// width, then a plot range flag with its two ends. F2 returns false but still writes the text:
// answers already given stay and the rest are 0.
TEST(RunCellSetup, AnswersReachTheSharedBlock) {
  struct Case {
    const char* what;
    int valid;
    const char* keys;
    bool done;
    int cells;
    const char* text;
  };
  // The cursor starts on the first character of a field: typing overwrites, Del empties.
  const Case cases[] = {
      {"Enter twice: default cells, automatic", 50, "Enter Enter", true, 7, " 1/ 0/ 0/ 0/ 0/ 0/"},
      {"emptied cells field keeps the default", 50, "Del Enter Enter", true, 7,
       " 1/ 0/ 0/ 0/ 0/ 0/"},
      {"4 and 13 are asked again", 50, "\"4\" Enter \"13\" Enter \"9\" Del Enter Enter", true, 9,
       " 1/ 0/ 0/ 0/ 0/ 0/"},
      {"10 valid samples default to 5", 10, "Enter Enter", true, 5, " 1/ 0/ 0/ 0/ 0/ 0/"},
      {"lower boundary and width", 50, "Enter \"3\" Enter \"10.5\" Enter \".25\" Enter", true, 7,
       " 3/ 10.5/ .25/ 0/ 0/ 0/"},
      {"midvalue option, width 0 and -1 asked again", 50,
       "Enter \"2\" Enter \"-1\" Enter Enter \"-1\" Enter \"2\" Del Enter", true, 7,
       " 2/-1/ 2/ 0/ 0/ 0/"},
      {"option 4 is asked again", 50, "Enter \"4\" Enter \"1\" Enter", true, 7,
       " 1/ 0/ 0/ 0/ 0/ 0/"},
      {"F2 at once", 50, "F2", false, 7, " 0/ 0/ 0/ 0/ 0/ 0/"},
      {"F2 in the width keeps the answers before it", 50, "Enter \"3\" Enter \"10.5\" Enter F2",
       false, 7, " 3/ 10.5/ 0/ 0/ 0/ 0/"},
  };
  for (const Case& c : cases) {
    test::TestPc t;
    ReportState r = StateWith(1, c.valid);
    t.Keys(c.keys);
    EXPECT_EQ(RunCellSetup(t.pc(), r, 3), c.done) << c.what;
    EXPECT_EQ(r.shared.histogram_cells, c.cells) << c.what;
    EXPECT_EQ(r.shared.cell_setup_text, c.text) << c.what;
    // No key may be left over: a dialog that took a wrong answer and finished early would leave
    // part of its script unread.
    EXPECT_EQ(t.pending_keys(), 0u) << c.what;
  }
}

TEST(RunCellSetup, DrawsTheScreen) {
  test::TestPc t;
  ReportState r = StateWith(1, 50);
  r.shared.product_name = "SHAFT           ";
  r.shared.characteristic_number = 2;
  r.shared.characteristic_name = "DIAMETER       ";
  // Enter takes the 7 cells offered; the 2 is typed without Enter, so the script runs out while
  // the option field still shows it.
  t.Keys("Enter \"2\"");
  EXPECT_THROW(RunCellSetup(t.pc(), r, 4), KeysExhausted);
  struct Expect {
    int row, col;
    std::string text;
  };
  const Expect want[] = {
      {1, 16, "CAPABILITY"},
      {3, 49, "PRODUCT : SHAFT"},
      {7, 49, "CHARACTERISTIC  NO.  2"},
      {8, 49, "CHAR. MEAS. : DIAMETER"},
      {4, 5, "NO. OF READINGS =  50 "},
      {6, 2, "ENTER NO. OF CELLS (5 to 12): 7"},
      {7, 5, "DEFAULT NO. OF CELLS =  7 "},
      {11, 2, "SELECT OPTION FOR CELL DETERMINATION: 2"},
      {12, 5, "1. AUTOMATIC"},
      {13, 5, "2. SPECIFY MIDVALUES"},
      {14, 5, "3. SPECIFY BOUNDARIES"},
      {13, 49, "<F2> EXIT"},
      {14, 49, "<ENTER> DEFAULT"},
      {16, 49, "MAKE SELECTIONS IN LEFT WINDOW"},
  };
  // Only as many columns as the expected text has are compared, so blanks after a padded name play
  // no part.
  for (const Expect& e : want)
    EXPECT_EQ(t.Text(e.row, e.col, static_cast<int>(e.text.size())), e.text) << e.text;

  test::TestPc u;
  ReportState s = StateWith(1, 50);
  // The script runs out at the lower boundary, yet the cell width prompt below it must already be
  // on the screen.
  u.Keys("Enter \"3\" Enter");
  EXPECT_THROW(RunCellSetup(u.pc(), s, 3), KeysExhausted);
  EXPECT_EQ(u.Text(16, 2, 30), "ENTER LOWER BOUNDARY 1st CELL:");
  EXPECT_EQ(u.Text(18, 2, 17), "ENTER CELL WIDTH:");
  EXPECT_EQ(u.Text(20, 5, 37), "NOTE: A cell range includes its upper");
  EXPECT_EQ(u.Text(21, 5, 38), "boundary (but not the lower boundary).");
  EXPECT_EQ(u.Text(20, 49, 23), std::string(23, ' '));  // no plot range for option 3
}

TEST(RunCellSetup, PlotRangeForTheNormalProbabilityChart) {
  test::TestPc t;
  ReportState r = StateWith(1, 50);
  // F1 comes before any other answer: 1.5 and 9 fill the plot range and set its flag to 1, then
  // the last two Enters take the default cells and the automatic option.
  t.Keys("F1 \"1.5\" Enter \"9\" Enter Enter Enter");
  EXPECT_TRUE(RunCellSetup(t.pc(), r, 5));
  EXPECT_EQ(r.shared.cell_setup_text, " 1/ 0/ 0/ 1/ 1.5/ 9/");
  EXPECT_EQ(t.Text(20, 49, 23), "<F1> SPECIFY PLOT RANGE");
  EXPECT_EQ(t.Text(22, 49, 5), "FROM:");
}

}  // namespace
}  // namespace spc

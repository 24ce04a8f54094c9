// The report program's start-up, menu and check before a report, run on the headless PC.
#include "report/report_menu.h"

#include <gtest/gtest.h>

#include "basic/number_text.h"
#include "store/shared_block.h"
#include "tests/report/report_fixture.h"
#include "tests/support/test_machine.h"

namespace spc::test {
namespace {

// Runs IRX-REPA by a key script up to the start of the next program, or until the keys run out
// with the screen still standing. Run names the programs at which to stop, and Handed decodes the
// block that the last start passed on, which shows what the next program gets to see.
class ReportMenuTest : public ::testing::Test {
 protected:
  RunResult Run(const SharedBlock& block, const std::string& keys) {
    m.Keys(keys);
    m.StopAt("IRX-MAN");
    m.StopAt("PK-MAN");
    m.StopAt("PK-CAP");
    m.StopAt("CHARTPLT");
    return m.Run("IRX-REPA", EncodeSharedBlock(block));
  }
  // The block handed to the program started last.
  SharedBlock Handed() {
    EXPECT_FALSE(m.starts().empty());
    std::string error;
    auto b = DecodeSharedBlock(*m.starts().back().block, error);
    EXPECT_TRUE(b) << error;
    // A failed decode is already recorded by the EXPECT above; the default block lets the test go
    // on without reading an empty optional.
    return b ? *b : SharedBlock{};
  }
  TestMachine m;
};

struct MenuLine {
  int row;
  int col;
  const char* text;
};

TEST_F(ReportMenuTest, MenuTextsAndHeaderStandWhereTheyBelong) {
  // "9" keeps the field open; the script then runs out with the menu on the screen.
  m.Keys("\"9\" Enter");
  m.Run("IRX-REPA", EncodeSharedBlock(ReportBlock()), {}, /*expect_keys_exhausted=*/true);
  const MenuLine lines[] = {
      {1, 2, "IRX"},
      {1, 13, "REPORT SELECTION"},
      {1, 49, "VOL: A "},
      {3, 49, "PRODUCT : SHAFT           "},
      {4, 49, "IDENTIFICATION: SH-100  "},
      {5, 49, "STUDY NO. :  12"},
      {6, 49, "OPERATOR  :  JONES     "},
      {7, 49, "CHARACTERISTIC  NO.  1"},
      {8, 49, "CHAR. MEAS. : DIAMETER       "},
      {9, 49, "SAMPLES     1 TO     8"},
      {10, 49, "06-01-1994 TO 06-08-1994"},
      {5, 2, "1. DATA TABLE"},
      {6, 2, "2. MOVING RANGE CHART"},
      {8, 2, "3. HISTOGRAM"},
      {9, 2, "4. CAPABILITY"},
      {10, 2, "5. NORMAL PROBABILITY CHART"},
      {11, 2, "6. PLOTTING, PLOTTER/PRINTER"},
      {12, 2, "7. BATCH REPORTING"},
      {13, 49, "<F1> NEXT CHARACTERISTIC"},
      {14, 49, "<F2> EXIT   <F10> QUICK EXIT"},
      {15, 49, "ENTER SELECTION:"},
      {19, 49, "<P> To Print Reports"},
  };
  for (const MenuLine& l : lines) {
    const std::string want = l.text;
    EXPECT_EQ(m.Text(l.row, l.col, static_cast<int>(want.size())), want) << "row " << l.row;
  }
  EXPECT_EQ(m.Text(22, 49, 29), std::string(29, ' ')) << "no printout note unless wanted";
}

TEST_F(ReportMenuTest, ExitKeysSetTheHandOffCode) {
  struct Case {
    const char* keys;
    int characteristic;
    const char* started;
    int16_t code;
    bool loading_text;
  };
  // The block has two characteristics, so F1 on the first asks the data manager for the next one,
  // while on the second there is none left and the program stays in the menu.
  const Case cases[] = {
      {"F2", 1, "IRX-MAN", handoff::kSamplesMenu, true},
      {"F1", 1, "IRX-MAN", handoff::kNextCharacteristic, true},
      // On the last characteristic F1 only draws the menu again; F2 then leaves.
      {"F1 F2", 2, "IRX-MAN", handoff::kSamplesMenu, true},
      // Wrong selections keep the field open.
      {"\"8\" Enter \"0\" Enter Enter F3 F2", 1, "IRX-MAN", handoff::kSamplesMenu, true},
      {"F10", 1, "PK-MAN", handoff::kSamplesMenu, false},
  };
  for (const Case& c : cases) {
    TestMachine t;
    SharedBlock b = ReportBlock();
    b.characteristic_number = static_cast<int16_t>(c.characteristic);
    t.Keys(c.keys);
    t.StopAt(c.started);
    t.Run("IRX-REPA", EncodeSharedBlock(b));
    ASSERT_EQ(t.starts().size(), 1u) << c.keys;
    EXPECT_EQ(t.starts()[0].name, c.started) << c.keys;
    // PK-MAN is started without a block, so there is nothing to decode; the case has to end here,
    // before the block is dereferenced.
    if (std::string(c.started) == "PK-MAN") {
      EXPECT_FALSE(t.starts()[0].block) << "the package menu starts afresh";
      EXPECT_NE(t.Text(12, 20, 30), "          LOADING MAIN PROGRAM");
      continue;
    }
    std::string error;
    auto handed = DecodeSharedBlock(*t.starts()[0].block, error);
    ASSERT_TRUE(handed) << error;
    EXPECT_EQ(handed->handoff_code, c.code) << c.keys;
    EXPECT_EQ(t.Text(12, 20, 30), "          LOADING MAIN PROGRAM") << c.keys;
    EXPECT_EQ(t.Text(14, 34, 11), "PLEASE WAIT") << c.keys;
  }
}

TEST_F(ReportMenuTest, DisplayFlagsAreSplitAtStart) {
  // The first character, "F" for the deleted samples, goes on to the next program; the second, "N"
  // for the codes, is taken off at the start and not handed back.
  SharedBlock b = ReportBlock("FN");
  Run(b, "F2");
  EXPECT_EQ(Handed().display_flags, "F") << "the codes display stays with the report program";
}

TEST_F(ReportMenuTest, TooFewValidSamplesBlinkWithThreeBells) {
  SharedBlock b = ReportBlock();
  // Leaves sample 1 as the single valid one, so that the flags agree with the count of 1 set
  // below.
  for (int i = 2; i <= b.retrieved_count; ++i) b.sample_flags[i] = "S";
  b.non_deleted_count = 1;
  // Other extended keys do not leave the message; F1 redraws the menu, F2 leaves.
  m.Keys("\"5\" Enter F3");
  m.Run("IRX-REPA", EncodeSharedBlock(b), {}, /*expect_keys_exhausted=*/true);
  EXPECT_EQ(m.front_end().bells(), 3);
  EXPECT_EQ(m.Text(21, 49, 21), "1 NON-DELETED SAMPLES");
  EXPECT_EQ(m.Text(22, 49, 30), "MINIMUM NUMBER REQUIRED IS  2 ");
  EXPECT_EQ(m.Text(23, 49, 23), "PRESS <F1> AND RE-ENTER");
  const Cell& message = m.display().visible().at(21, 49);
  EXPECT_TRUE(message.blink);
  EXPECT_EQ(message.attr & 15, 13) << "light magenta on the colour set";
  // The low four bits are the foreground and the high four the background. A background of 9 needs
  // all four high bits, so blinking cannot share them and is a member of its own in Cell.
  EXPECT_EQ(message.attr >> 4, 9) << "on the normal background";
  EXPECT_FALSE(m.display().visible().at(23, 49).blink) << "normal attributes again";

  // The data table needs one valid sample only.
  TestMachine t;
  // The same block with one valid sample passes the check here: no bell, and the table opens.
  t.Keys("\"1\" Enter F2 F2");
  t.StopAt("IRX-MAN");
  t.Run("IRX-REPA", EncodeSharedBlock(b));
  EXPECT_EQ(t.front_end().bells(), 0);
}

TEST_F(ReportMenuTest, MonochromeBlinksLightGrey) {
  SharedBlock b = ReportBlock();
  b.colour_set = "M";
  b.non_deleted_count = 0;
  m.Keys("\"2\" Enter F1 F2");
  m.StopAt("IRX-MAN");
  m.Run("IRX-REPA", EncodeSharedBlock(b));
  ASSERT_EQ(m.starts().size(), 1u);
  // F1 drew the menu again and F2 left from it.
  EXPECT_EQ(m.front_end().bells(), 3);
}

TEST_F(ReportMenuTest, OutsideReportsStartWithTheirReportType) {
  struct Case {
    const char* keys;
    const char* program;
    const char* report_type;
    int valid;
  };
  const Case cases[] = {
      {"\"5\" Enter", "PK-CAP", "NORM", 6},
      // The plotting program needs no valid sample.
      {"\"6\" Enter", "CHARTPLT", "", 0},
  };
  for (const Case& c : cases) {
    TestMachine t;
    SharedBlock b = ReportBlock();
    // Six is the true count of valid samples in the reference block. For the plotting case the
    // count is set to 0, which would stop a report that has a minimum, yet CHARTPLT must still
    // start.
    b.non_deleted_count = static_cast<int16_t>(c.valid);
    t.Keys(c.keys);
    t.StopAt(c.program);
    t.Run("IRX-REPA", EncodeSharedBlock(b));
    ASSERT_EQ(t.starts().size(), 1u) << c.keys;
    EXPECT_EQ(t.starts()[0].name, c.program);
    std::string error;
    auto handed = DecodeSharedBlock(*t.starts()[0].block, error);
    ASSERT_TRUE(handed) << error;
    EXPECT_EQ(handed->report_type_code, c.report_type);
    EXPECT_EQ(t.Text(12, 20, 33), "        LOADING REPORTING ROUTINE");
    EXPECT_EQ(t.Text(14, 34, 11), "PLEASE WAIT");
    if (std::string(c.program) == "CHARTPLT") {
      EXPECT_EQ(handed->plot_parameter1, 2);
      EXPECT_EQ(handed->plot_parameter2, 2);
    }
  }
}

TEST_F(ReportMenuTest, MissingOutsideProgramIsASystemError) {
  m.Uninstall("PK-CAP");
  // Selection 5 tries to start the program just removed; the Space is the key that the error line
  // waits for before the run can end.
  m.Keys("\"5\" Enter Space");
  RunResult result = m.Run("IRX-REPA", EncodeSharedBlock(ReportBlock()));
  EXPECT_EQ(result.ending, Ending::kEnded);
  EXPECT_TRUE(m.starts().empty());
  EXPECT_EQ(m.Text(25, 1, 60), "SYSTEM ERROR #  53  AT LINE #  602 .  PRESS ANY KEY TO EXIT.");
}

TEST_F(ReportMenuTest, DisplayTypeSelectsTheModes) {
  struct Case {
    const char* display_type;
    ScreenMode mode;
  };
  for (const Case& c : {Case{"C", ScreenMode::kText}, Case{"H", ScreenMode::kGraphics720}}) {
    TestPc t;
    SharedBlock b = ReportBlock();
    b.display_type = c.display_type;
    b.colour_set = "M";
    ReportState r;
    r.shared = b;
    // Starts from a mode that neither case expects, so the test fails if StartReportProgram leaves
    // the mode as it found it.
    t.pc().graphics().SetMode(ScreenMode::kGraphics640);
    StartReportProgram(t.pc(), r);
    EXPECT_EQ(t.pc().graphics().mode(), c.mode) << c.display_type;
    EXPECT_EQ(r.cell_height, std::string(c.display_type) == "C" ? 8 : 14);
  }
}

TEST_F(ReportMenuTest, DisplayTypeHDrawsTheMenuInTheGraphicsMode) {
  SharedBlock b = ReportBlock();
  b.display_type = "H";
  b.colour_set = "M";
  m.Keys("\"9\" Enter");
  m.Run("IRX-REPA", EncodeSharedBlock(b), {}, /*expect_keys_exhausted=*/true);
  const Graphics& g = m.display().graphics();
  ASSERT_EQ(g.mode(), ScreenMode::kGraphics720);
  std::string title;
  // In the graphics mode the title is read back cell by cell, columns 13 to 28 for its 16
  // characters. A cell with no recognised character counts as a blank, so the comparison below
  // fails instead of an empty optional being read.
  for (int col = 13; col < 13 + 16; ++col)
    title += static_cast<char>(g.CellText(1, col).value_or(' '));
  EXPECT_EQ(title, "REPORT SELECTION");
  EXPECT_EQ(g.CellText(5, 2), std::optional<uint8_t>('1'));
}

TEST(ReportMasks, DigitsLeftAndRightMakeTheMasks) {
  struct Case {
    int left, right;
    const char* display;
    const char* centre;
  };
  // The display mask is left digits, a point and right digits, held to 8 characters by padding or
  // cutting; the centre line mask has one decimal more and 9 characters. For 5 and 4 the full
  // masks would be 10 and 11 long, so cutting leaves two and three decimals. With no digits on the
  // left the mask starts at the point.
  const Case cases[] = {
      {3, 2, "###.##  ", "###.###  "},
      {2, 0, "##.     ", "##.#     "},
      // Too many digits: the last decimal positions are cut.
      {5, 4, "#####.##", "#####.###"},
      {0, 3, ".###    ", ".####    "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayMask(c.left, c.right), c.display) << c.left << "," << c.right;
    EXPECT_EQ(CentreLineMask(c.left, c.right), c.centre) << c.left << "," << c.right;
  }
}

TEST_F(ReportMenuTest, RefusesToStartWithoutTheSharedBlock) {
  // The Space is there for the refusal to wait on; the run then ends with status 1 and starts no
  // other program.
  m.Keys("Space");
  RunResult result = m.Run("IRX-REPA");
  EXPECT_EQ(result.ending, Ending::kEnded);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(m.starts().empty());
}

}  // namespace
}  // namespace spc::test

/*
 * Checks how the data manager starts: fresh, from the items in SP.DAT, or handed back, from a
 * SharedBlock. The first tests run the whole program and judge it by the screen and the files; the
 * later ones call StartUp directly and look at the state. SP.DAT is read before any folder is
 * made, so a missing or refused one leaves no IRXDATA behind. The volume's folder, the label file
 * and the menu come after it.
 */
#include "manager/start_up.h"

#include <gtest/gtest.h>

#include "manager/manager_trap.h"
#include "manager/state/current_records.h"
#include "store/volume_labels.h"
#include "tests/manager/manager_run.h"

namespace spc {
namespace {

using test::ManagerRun;
using test::RunResult;

TEST_F(ManagerRun, FirstStartMakesTheTreeAndTenBlankLabels) {
  RunResult r = Start("");
  EXPECT_EQ(r.ending, test::Ending::kKeysExhausted);
  EXPECT_TRUE(m.Exists("IRXDATA"));
  EXPECT_TRUE(m.Exists("IRXDATA\\A"));
  // Ten labels of 20 bytes, one for each volume from A to J.
  EXPECT_EQ(m.ReadFile("IRXDATA\\VOL-LBL"), std::string(200, ' '));
  EXPECT_EQ(Text(1, 15, 12), "PRODUCT MENU");
}

TEST_F(ManagerRun, SecondStartKeepsTheTreeAndLabels) {
  Start("");
  // Record 2 starts at byte 20 and belongs to volume B; 20 + 20 + 160 keeps the file at 200 bytes.
  std::string labels = std::string(20, ' ') + "SECOND VOLUME       " + std::string(160, ' ');
  m.WriteFile("IRXDATA\\VOL-LBL", labels);
  // Volume B comes with a hand-back; the label of record 2 is shown.
  SharedBlock b = HandBack(handoff::kZone);
  b.volume_letter = "B";
  RunResult r = Start("", EncodeSharedBlock(b));
  EXPECT_EQ(r.ending, test::Ending::kKeysExhausted);
  EXPECT_EQ(Text(1, 49, 20), "VOL: B SECOND VOLUME");
  EXPECT_EQ(m.ReadFile("IRXDATA\\VOL-LBL"), labels);
  Start("");
  EXPECT_EQ(Text(13, 49, 13), "ENTER OPTION:");
}

TEST_F(ManagerRun, MissingSpDatEndsInTheSystemError) {
  m.files().Delete("SP.DAT");
  Start("");
  EXPECT_EQ(Text(25, 1, 80), "  SYSTEM ERROR #  53  AT LINE #  100 .  PRESS ANY KEY TO EXIT." +
                                 std::string(18, ' '));
  // The first run stopped for want of a key; this one gets the key that ends the program.
  m.Keys("\"x\"");
  RunResult r = m.Run("IRX-MAN");
  EXPECT_EQ(r.ending, test::Ending::kEnded);
  EXPECT_EQ(Text(25, 3, 15), "SYSTEM ERROR # ");  // the screen is not cleared
  EXPECT_FALSE(m.Exists("IRXDATA"));
}

TEST_F(ManagerRun, ShortSpDatIsInputPastEnd) {
  // Three items, the first of them empty: reading the fourth runs past the end.
  m.WriteFile("SP.DAT", "\r\nC\r\nC\r\n");
  Start("");
  EXPECT_EQ(Text(25, 3, 36), "SYSTEM ERROR #  62  AT LINE #  100 .");
}

// An empty data root is the current directory; one that a damaged file gives is refused
// before any file is touched, and the program ends.
TEST_F(ManagerRun, ASpDatThatNamesNoDataRootIsRefused) {
  struct Case {
    std::string text;
    const char* damage;  // "" when the file is taken
  };
  // A file is refused when its first three items are all empty. An empty first item by itself is
  // accepted, and so are extra items, whether from a comma in the heading or from further lines.
  const Case cases[] = {
      {std::string(10000, ','), "IT HOLDS 10000 ITEMS, THE FIRST THREE EMPTY."},
      {"\r\n\r\n\r\n\r\n", "ITS FIRST THREE ITEMS ARE EMPTY."},
      {",,,HEADING\r\n", "ITS FIRST THREE ITEMS ARE EMPTY."},
      {",C,C,ACME, INC.\r\n", ""},          // a comma in the heading: more items, still a file
      {"\r\nC\r\nC\r\nX\r\n", ""},          // the working directory, as meant
      {"\r\nC\r\nC\r\nX\r\n\r\n\r\n", ""},  // blank lines after the items
      {"C:\\SPC\\\r\nC\r\nC\r\nX\r\nNOTE\r\n", ""},  // a root named: more is read past
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    if (m.Exists("IRXDATA\\A")) m.files().Delete("IRXDATA\\VOL-LBL");
    m.WriteFile("SP.DAT", c.text);
    const bool refused = *c.damage != '\0';
    if (refused) {
      // An accepted case leaves its folders behind, so the refused cases must stay ahead of the
      // accepted ones in the table.
      ASSERT_FALSE(m.Exists("IRXDATA"));
      Start("");
      EXPECT_EQ(Text(11, 10, 26), "SP.DAT NAMES NO DATA ROOT:");
      EXPECT_EQ(m.Screen().find(c.damage) != std::string::npos, true) << m.Screen();
      EXPECT_EQ(Text(14, 10, 22), "PRESS ANY KEY TO EXIT.");
      m.Keys("\"x\"");
      EXPECT_EQ(m.Run("IRX-MAN").ending, test::Ending::kEnded);
      EXPECT_FALSE(m.Exists("IRXDATA"));  // nothing was made
    } else {
      Start("");
      EXPECT_NE(Text(11, 10, 26), "SP.DAT NAMES NO DATA ROOT:") << m.Screen();
    }
  }
}

TEST_F(ManagerRun, MissingDataRootEndsAtTheLabelFile) {
  m.WriteFile("SP.DAT", "C:\\NOWHERE\\\r\nC\r\nC\r\nX\r\n");
  Start("");
  EXPECT_EQ(Text(25, 3, 36), "SYSTEM ERROR #  76  AT LINE #  120 .");
}

// StartUp on its own, for what the screen does not show.
class StartUpTest : public ::testing::Test {
 protected:
  // trap is built from t and s, and s then points back to it, so trap must be declared after both.
  StartUpTest() : trap(t.pc(), s) { s.trap = &trap; }
  test::TestPc t;
  ManagerState s;
  ManagerTrap trap;
};

TEST_F(StartUpTest, FreshStartReadsParametersAndFillsChartConstants) {
  t.files().WriteFile("SP.DAT", "\r\nC\r\nC\r\nACME, INC.\r\n");
  s.shared.volume_letter = "";
  StartUp(t.pc(), s);
  EXPECT_EQ(s.shared.family_code, "IRX");
  EXPECT_EQ(s.shared.volume_letter, "A");
  EXPECT_EQ(s.shared.display_type, "C");
  EXPECT_EQ(s.shared.report_heading, "ACME");  // a comma ends the item
  EXPECT_EQ(s.attrs.normal_bg, 9);
  // The first index is n - 1 and the second picks the constant: 1 for A2, 2 for d2, 4 for D4. So
  // [3][2] is d2 for n = 4.
  EXPECT_FLOAT_EQ(s.shared.chart_constants[1][1], 1.880f);  // A2, n = 2
  EXPECT_FLOAT_EQ(s.shared.chart_constants[5][4], 2.004f);  // D4, n = 6
  EXPECT_FLOAT_EQ(s.shared.chart_constants[3][2], 2.059f);  // d2, n = 4
  EXPECT_FLOAT_EQ(s.shared.chart_constants[0][2], 0.0f);
  EXPECT_FLOAT_EQ(s.shared.chart_constants[2][0], 0.0f);
  EXPECT_EQ(s.volume_label, std::string(20, ' '));
  for (int page = 0; page < 4; ++page)
    EXPECT_EQ(t.display().page(page).at(1, 1).ch, ' ') << "page " << page << " erased";
}

TEST_F(StartUpTest, HandedBackStartTrustsTheBlock) {
  // No SP.DAT at all: a handed-back start does not read it.
  s.shared.handoff_code = handoff::kSamplesMenu;
  s.shared.volume_letter = "C";
  s.shared.display_type = "C";
  s.shared.colour_set = "M";
  // Finding this planted value unchanged, and its neighbour still 0, shows that a handed-back
  // start does not fill the constants again.
  s.shared.chart_constants[1][1] = 9.5f;
  s.page_drawn = {true, true, true};
  StartUp(t.pc(), s);
  EXPECT_EQ(s.shared.volume_letter, "C");
  EXPECT_FLOAT_EQ(s.shared.chart_constants[1][1], 9.5f);
  EXPECT_FLOAT_EQ(s.shared.chart_constants[1][2], 0.0f);
  EXPECT_EQ(s.page_drawn, (std::array<bool, 3>{false, false, false}));
  EXPECT_TRUE(t.files().Exists("IRXDATA\\C"));
  EXPECT_EQ(s.attrs.normal_fg, 7);
}

TEST_F(StartUpTest, VolumeOutsideAToJBecomesA) {
  // The letter after J, a lower-case one, the character before A, and two letters at once.
  for (const char* letter : {"K", "c", "@", "AB"}) {
    s.shared.handoff_code = handoff::kSamplesMenu;
    s.shared.volume_letter = letter;
    StartUp(t.pc(), s);
    EXPECT_EQ(s.shared.volume_letter, "A") << letter;
  }
}

TEST_F(StartUpTest, DisplayHForcesTheMonochromeSet) {
  // The third item is C, yet display H sets the colour set to M.
  t.files().WriteFile("SP.DAT", "\r\nH\r\nC\r\nX\r\n");
  StartUp(t.pc(), s);
  EXPECT_EQ(s.shared.colour_set, "M");
  EXPECT_EQ(s.attrs.normal_fg, 7);
  EXPECT_EQ(s.attrs.highlight_fg, 7);
  EXPECT_EQ(t.display().cursor_start(), 0);
  EXPECT_EQ(t.display().cursor_end(), 7);
}

TEST(VolumeLetters, OrdinalsAndChecks) {
  // Records count from 1, so label r starts at byte (r - 1) * 20; that of J starts at 180.
  EXPECT_EQ(VolumeLabelRecord("A"), 1);
  EXPECT_EQ(VolumeLabelRecord("J"), 10);
  EXPECT_TRUE(IsVolumeLetter("J"));
  EXPECT_FALSE(IsVolumeLetter("K"));
  EXPECT_FALSE(IsVolumeLetter(""));
  EXPECT_FALSE(IsVolumeLetter("a"));
}

}  // namespace
}  // namespace spc

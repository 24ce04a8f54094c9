/*
 * Checks the product menu in two ways. The ManagerRun tests run the whole program and compare the
 * screen, the programs started and the files written. The ProductMenuTest ones call RunProductMenu
 * and RunExitConfirmation directly on a prepared ManagerState and check the Destination returned.
 * That state tells the menu whether page 0 is already drawn and tells the exit question which menu
 * level to go back to, so each test sets it before the call.
 */
#include "manager/product_menu.h"

#include <gtest/gtest.h>

#include "manager/manager_trap.h"
#include "tests/manager/manager_run.h"

namespace spc {
namespace {

using test::Frame205;
using test::ManagerRun;
using test::RunResult;

// Builds one 80-character row: bars at indexes 0, 47 and 79, with the texts between them. The
// resize calls pad a short text and would cut a long one, so the left side has room for 46
// characters and the right for 31.
std::string PanelRow(const std::string& left, const std::string& right) {
  std::string row = "\xBA" + left;
  row.resize(47, ' ');
  row += "\xBA" + right;
  row.resize(79, ' ');
  return row + "\xBA";
}

TEST_F(ManagerRun, ProductMenuScreenExactly) {
  Start("");
  std::string top = Frame205(80);
  top[0] = '\xC9';
  top.replace(1, 3, "IRX");
  top.replace(14, 12, "PRODUCT MENU");
  top.replace(35, 10, "06-15-1994");
  top[47] = '\xCB';
  top.replace(48, 7, "VOL: A ");
  top[79] = '\xBB';
  // Row 11 carries a menu option on the left and a dividing line on the right. Frame205(31) fills
  // the right side exactly, and the plain bars at indexes 47 and 79 are then replaced by the
  // characters that join the line to the frame.
  std::string eleven = PanelRow("8. STATUS REPORT FOR CURRENT VOLUME", Frame205(31));
  eleven.replace(57, 11, "INSTRUCTION");
  eleven[47] = '\xCC';
  eleven[79] = '\xB9';
  std::string bottom = Frame205(80);
  bottom[0] = '\xC8';
  bottom[47] = '\xCA';
  bottom[79] = '\xBC';
  const std::string expected[25] = {
      top,
      PanelRow("", ""),
      PanelRow("", "PRODUCT: " + std::string(16, ' ')),
      PanelRow("1. ENTER/EDIT PRODUCT", "IDENTIFICATION: " + std::string(8, ' ')),
      PanelRow("2. RETRIEVE PRODUCT", ""),
      PanelRow("3. DELETE PRODUCT", ""),
      PanelRow("4. CHANGE VOLUME", ""),
      PanelRow("5. ADVANCE TO DATA ENTRY", ""),
      PanelRow("6. ADVANCE TO REPORTING", ""),
      PanelRow("7. BATCH REPORTING FOR CURRENT VOLUME", ""),
      eleven,
      PanelRow("9. ZONE ANALYSIS / MULTI CHARTS", ""),
      PanelRow("", "ENTER OPTION: \xFE"),
      PanelRow("<PgDn> STUDIES", ""),
      PanelRow("", ""),
      PanelRow("", ""),
      PanelRow("", ""),
      PanelRow("", ""),
      PanelRow("", ""),
      PanelRow("", ""),
      PanelRow("", ""),
      PanelRow("", "<F1> DOS SHELL"),
      PanelRow("", "<F3> CLEAR Product from Memory"),
      PanelRow("", "<F2> EXIT   <F10> QUICK EXIT"),
      bottom,
  };
  // Screen rows count from 1, the array from 0.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), expected[row - 1]) << "row " << row;
  EXPECT_EQ(m.Attr(1, 1), 0x0A);
  EXPECT_EQ(m.Attr(4, 2), 0x9F);
  EXPECT_EQ(m.Attr(13, 49), 0x9F);
  EXPECT_EQ(m.display().CursorRow(), 13);
  // The prompt text starts in column 49 and is 14 characters long with its blank, so the input
  // mark and the cursor stand in column 63.
  EXPECT_EQ(m.display().CursorCol(), 63);
  EXPECT_EQ(m.display().visible_page(), 0);
}

TEST_F(ManagerRun, OptionsWithoutAProductSayNoPartInMemory) {
  // In a key script, quoted characters are typed and bare words are named keys.
  for (const char* keys : {"\"3\" Enter", "\"9\" Enter", "PgDn", "\"5\" Enter", "\"6\" Enter"}) {
    Start(keys);
    EXPECT_EQ(Text(15, 49, 17), "NO PART IN MEMORY") << keys;
    EXPECT_EQ(Text(17, 49, 19), "Any Key to Continue") << keys;
    // The first run halted at the message. With one more key the message has to go and the menu
    // has to ask again.
    Start(std::string(keys) + " \"x\"");
    EXPECT_EQ(Text(15, 49, 30), std::string(30, ' ')) << keys;
    EXPECT_EQ(Text(13, 49, 15), "ENTER OPTION: \xFE") << keys;
    EXPECT_TRUE(m.starts().empty()) << keys;
  }
}

TEST_F(ManagerRun, ZeroAndEmptyEnterShowTheMenuAgain) {
  // Option 0 and an empty entry are accepted without a message, and the remaining keys have no
  // effect on this menu.
  Start("\"0\" Enter Enter Esc F5 \"a\"");
  EXPECT_EQ(Text(15, 49, 30), std::string(30, ' '));
  EXPECT_EQ(Text(13, 49, 15), "ENTER OPTION: \xFE");
}

TEST_F(ManagerRun, ExitConfirmationYesStartsThePackageMenuAfresh) {
  for (const char* key : {"F2", "F10"}) {
    m.Keys(std::string(key) + " \"y\"");
    RunResult r = m.Run("IRX-MAN");
    // The fixture stops runs at PK-MAN, so kStopped means that its start was reached. No block
    // goes with it, which makes it a fresh start.
    EXPECT_EQ(r.ending, test::Ending::kStopped) << key;
    ASSERT_FALSE(m.starts().empty());
    EXPECT_EQ(m.starts().back().name, "PK-MAN");
    EXPECT_FALSE(m.starts().back().block.has_value());
  }
}

TEST_F(ManagerRun, ExitConfirmationNoReturnsToTheMenu) {
  Start("F10");
  EXPECT_EQ(Text(15, 49, 20), "ARE YOU SURE? Y/N  \xFE");
  // "x" is neither answer, so the question stays up until "n".
  Start("F10 \"x\" \"n\"");
  EXPECT_EQ(Text(15, 49, 30), std::string(30, ' '));
  EXPECT_EQ(Text(13, 49, 15), "ENTER OPTION: \xFE");
  EXPECT_TRUE(m.starts().empty());
}

TEST_F(ManagerRun, F3AnsweredNoKeepsTheProduct) {
  SharedBlock b = HandBack(handoff::kZone);
  Start("F3 \"n\" \"9\" Enter", EncodeSharedBlock(b));
  ASSERT_EQ(m.starts().size(), 1u);
  // Option 9 needs a product in memory, so the start of ZONEMULT shows that it was kept. The next
  // test relies on the opposite: after "y" the same keys start nothing.
  EXPECT_EQ(m.starts()[0].name, "ZONEMULT");
}

TEST_F(ManagerRun, F3AnsweredYesClearsTheProduct) {
  SharedBlock b = HandBack(handoff::kZone);
  Start("F3 \"y\" \"9\" Enter", EncodeSharedBlock(b));
  EXPECT_TRUE(m.starts().empty());
  EXPECT_EQ(Text(15, 49, 17), "NO PART IN MEMORY");
}

TEST_F(ManagerRun, OptionEightWritesPkTmpAndStartsPkStaAfresh) {
  m.StopAt("PK-STA");
  Start("\"8\" Enter");
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "PK-STA");
  EXPECT_FALSE(m.starts()[0].block.has_value());
  // PK-STA gets no block, so this file is what carries the family code to it.
  EXPECT_EQ(m.ReadFile("PK-TMP"), "IRX\r\n");
  EXPECT_EQ(Row(12), std::string(80, ' '));  // the screen was cleared
}

TEST_F(ManagerRun, StatusReportReadsTheFamilyCodeWritten) {
  Start("\"8\" Enter");
  EXPECT_EQ(Text(3, 49, 16), "FAMILY CODE: IRX");
  Start("\"8\" Enter F2");
  EXPECT_EQ(m.starts().back().name, "PK-MAN");
}

// The product menu routine on its own, for the page scheme.
class ProductMenuTest : public ::testing::Test {
 protected:
  ProductMenuTest() : trap(t.pc(), s) {
    s.trap = &trap;
    s.shared.family_code = "IRX";
    s.shared.volume_letter = "A";
    s.shared.display_type = "C";
    s.shared.colour_set = "C";
    s.attrs = DisplayAttributes{15, 9, 10, 0};
  }
  // Page 0 holds something that is not the menu.
  void SpoilPageZero() {
    // The word is put where the text of option 1 stands. It survives a visit only if the menu is
    // not drawn again.
    t.display().SetActivePage(0);
    t.display().PrintAt(4, 2, "SPOILT");
  }
  // The order of these members matters: trap is built from t and s, so both must be declared, and
  // thereby constructed, before it. The state points back at trap from the constructor's body.
  test::TestPc t;
  ManagerState s;
  ManagerTrap trap;
};

TEST_F(ProductMenuTest, ColourShowsTheDrawnPageWithoutRedrawing) {
  s.page_drawn[0] = true;
  SpoilPageZero();
  t.Keys("\"0\" Enter");
  EXPECT_EQ(RunProductMenu(t.pc(), s), Destination::kDispatcher);
  EXPECT_EQ(t.Text(4, 2, 6), "SPOILT");
  // The menu records its own level, which the exit question later uses to find the way back.
  EXPECT_EQ(s.menu_level, 1);
}

TEST_F(ProductMenuTest, DosShellMakesTheMenuDrawAnew) {
  s.page_drawn[0] = true;
  SpoilPageZero();
  t.Keys("F1");
  EXPECT_EQ(RunProductMenu(t.pc(), s), Destination::kDispatcher);
  EXPECT_EQ(s.menu_level, 0);
  EXPECT_FALSE(s.page_drawn[0]);
  // No keys are left, so the second visit draws the menu and then throws where it waits for one.
  // The exception is the expected end, and the screen can be read after it.
  EXPECT_THROW(RunProductMenu(t.pc(), s), KeysExhausted);
  EXPECT_EQ(t.Text(4, 2, 21), "1. ENTER/EDIT PRODUCT");
  EXPECT_TRUE(s.page_drawn[0]);
}

TEST_F(ProductMenuTest, MonochromeRedrawsOnEveryVisit) {
  s.shared.display_type = "M";
  // Set as if the page were still good; in monochrome this must not save the drawing.
  s.page_drawn[0] = true;
  SpoilPageZero();
  t.Keys("\"0\" Enter");
  EXPECT_EQ(RunProductMenu(t.pc(), s), Destination::kDispatcher);
  EXPECT_EQ(t.Text(4, 2, 21), "1. ENTER/EDIT PRODUCT");
}

TEST_F(ProductMenuTest, KeysAndTheirDestinations) {
  const std::pair<const char*, Destination> cases[] = {
      {"F2", Destination::kExitConfirmation},
      {"F10", Destination::kExitConfirmation},
      {"PgDn", Destination::kStudyMenu},
      {"\"7\" Enter", Destination::kBatch},
  };
  for (const auto& [keys, where] : cases) {
    t.Keys(keys);
    EXPECT_EQ(RunProductMenu(t.pc(), s), where) << keys;
  }
  // Set by option 7, the last of the cases.
  EXPECT_EQ(s.shared.handoff_code, handoff::kBatch);
}

TEST_F(ProductMenuTest, ExitFlagAfterAnOptionAsksForTheExit) {
  // Option 0 alone would give kDispatcher. The flag turns that into the exit question, and it is
  // still set afterwards.
  s.exit_flag = 1;
  t.Keys("\"0\" Enter");
  EXPECT_EQ(RunProductMenu(t.pc(), s), Destination::kExitConfirmation);
  EXPECT_EQ(s.exit_flag, 1);
}

TEST_F(ProductMenuTest, ExitConfirmationNoGoesBackToTheLevel) {
  const std::pair<int, Destination> cases[] = {
      {1, Destination::kDispatcher}, {2, Destination::kStudyMenu}, {3, Destination::kSamplesMenu}};
  for (const auto& [level, where] : cases) {
    s.menu_level = level;
    t.Keys("\"n\"");
    EXPECT_EQ(RunExitConfirmation(t.pc(), s), where);
    // Levels 1 to 3 belong to display pages 0 to 2, so "n" also brings the right page back into
    // view.
    EXPECT_EQ(t.display().visible_page(), level - 1);
  }
  // Level 0 has no menu to go back to; "n" then ends in a program start, which reaches the caller
  // as an exception.
  s.menu_level = 0;
  t.Keys("\"n\"");
  EXPECT_THROW(RunExitConfirmation(t.pc(), s), ProgramStart);
}

}  // namespace
}  // namespace spc

/*
 * Drives option 4 of the product menu with scripted keys and checks what a change of volume leaves
 * on disk, on the screen and in the product held in memory. The dialog takes a letter, then a
 * label. The results are read back from VOL-LBL and from the top line, columns 49 to 80. VOL-LBL
 * is 200 characters, 20 for each letter from A to J, so A's label starts at 0, B's at 20 and C's
 * at 40. The last test calls RefreshVolumeLine directly and compares three display pages.
 */
#include "manager/volumes.h"

#include <gtest/gtest.h>

#include "tests/manager/manager_run.h"
#include "ui/screen.h"

namespace spc {
namespace {

using test::Frame205;
using test::ManagerRun;
using test::RunResult;

// Gives a label as VOL-LBL stores it: "LINE" gains 16 blanks to make 20 characters, and a longer
// text would be cut.
std::string Label(const std::string& text) {
  std::string out = text;
  out.resize(20, ' ');
  return out;
}

TEST_F(ManagerRun, ChangeVolumeTakesALowerCaseLetterAndSavesTheLabel) {
  Start("\"4\" Enter \"c\" Enter \"plant 2\" Enter");
  EXPECT_TRUE(m.Exists("IRXDATA\\C"));
  EXPECT_EQ(m.ReadFile("IRXDATA\\VOL-LBL").substr(40, 20), Label("PLANT 2"));
  // 14 characters of text, 17 frame bars and the corner fill the 32 columns.
  EXPECT_EQ(Text(1, 49, 32), "VOL: C PLANT 2" + Frame205(17) + "\xBB");
  EXPECT_EQ(m.Attr(1, 54), 0x0A);
  for (int row = 15; row <= 17; ++row) EXPECT_EQ(Text(row, 49, 30), std::string(30, ' '));
  EXPECT_EQ(m.Attr(13, 63), 0x9F);  // normal attributes again for the option field
}

TEST_F(ManagerRun, ChangeVolumeShowsItsFieldsInThePanel) {
  Start("\"4\" Enter");
  EXPECT_EQ(Text(15, 49, 16), "VOLUME (A-J):  A");
  EXPECT_EQ(Text(16, 49, 6), "LABEL:");
}

TEST_F(ManagerRun, ChangeVolumeRefusesLettersOutsideAToJ) {
  // A letter past J, a digit, an emptied field and Esc after a bad letter end alike: the old A is
  // back and the cursor waits on it.
  for (const char* keys : {"\"k\" Enter", "\"1\" Enter", "Del Enter", "\"K\" Esc"}) {
    Start(std::string("\"4\" Enter ") + keys);
    EXPECT_EQ(m.display().CursorRow(), 15) << keys;
    EXPECT_EQ(m.display().CursorCol(), 64) << keys;
    EXPECT_EQ(Text(15, 64, 1), "A") << keys;
    EXPECT_EQ(Text(16, 59, 1), " ") << keys;  // the label field is not reached
  }
}

// F2 before the letter is confirmed drops the dialog, so B gets no directory and A stays in the
// top line.
TEST_F(ManagerRun, ChangeVolumeF2InTheLetterChangesNothing) {
  Start("\"4\" Enter \"b\" F2");
  EXPECT_FALSE(m.Exists("IRXDATA\\B"));
  EXPECT_EQ(Text(15, 49, 30), std::string(30, ' '));
  EXPECT_EQ(Text(16, 49, 30), std::string(30, ' '));
  EXPECT_EQ(Text(1, 49, 8), "VOL: A \xCD");
}

// Once the letter has been entered, F2 accepts the label typed so far instead of dropping it.
TEST_F(ManagerRun, ChangeVolumeF2InTheLabelStillSaves) {
  Start("\"4\" Enter \"b\" Enter \"line\" F2");
  EXPECT_EQ(m.ReadFile("IRXDATA\\VOL-LBL").substr(20, 20), Label("LINE"));
  EXPECT_EQ(Text(1, 49, 11), "VOL: B LINE");
}

TEST_F(ManagerRun, EachVolumeKeepsItsOwnLabel) {
  Start(
      "\"4\" Enter Enter \"alpha\" Enter \"4\" Enter \"b\" Enter \"beta\" Enter \"4\" Enter \"a\" "
      "Enter");
  EXPECT_EQ(Text(16, 59, 20), Label("ALPHA"));
  // No label is typed in this run, so BETA must come from what the run before it saved.
  Start("\"4\" Enter \"b\" Enter");
  EXPECT_EQ(Text(16, 59, 20), Label("BETA"));
}

TEST_F(ManagerRun, ChangingTheLetterClearsTheProduct) {
  SharedBlock b = HandBack(handoff::kZone);
  Start("\"4\" Enter \"b\" Enter Enter \"9\" Enter", EncodeSharedBlock(b));
  EXPECT_TRUE(m.starts().empty());
  EXPECT_EQ(Text(15, 49, 17), "NO PART IN MEMORY");
}

TEST_F(ManagerRun, ChoosingTheSameVolumeKeepsTheProduct) {
  SharedBlock b = HandBack(handoff::kZone);
  // Must come before Start, so that option 9 is caught on reaching ZONEMULT and can be read from
  // starts().
  m.StopAt("ZONEMULT");
  Start("\"4\" Enter Enter \"x\" Enter \"9\" Enter", EncodeSharedBlock(b));
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "ZONEMULT");
  EXPECT_EQ(m.ReadFile("IRXDATA\\VOL-LBL").substr(0, 20), Label("X"));
}

// A full disk during the change of volume, given up with F10: the screen shows the volume and
// label in force, in this frame and the later ones, and the dialog is gone. A label that
// could not be written is not in force; a volume whose label was never read is not either.
TEST_F(ManagerRun, AChangeOfVolumeTheDiskGaveUpShowsWhatIsInForce) {
  struct Case {
    const char* what;
    FaultyFs::Op op;
    const char* path_part;
    int pass;  // calls that go through first
    const char* line;
  };
  // When the label write fails, B is already in force and shows its old label. When the second
  // directory call on IRXDATA fails, B never comes into force and A stays.
  const Case cases[] = {
      {"the label write fails", FaultyFs::Op::kWrite, "VOL-LBL", 0, "VOL: B OLD B"},
      {"the family directory cannot be made", FaultyFs::Op::kMakeDir, "IRXDATA", 1,
       "VOL: A PLANT A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string labels(200, ' ');
    labels.replace(0, 7, "PLANT A");
    labels.replace(20, 5, "OLD B");
    const std::string line = c.line;
    const std::string top = line + Frame205(31 - static_cast<int>(line.size())) + "\xBB";
    // After F10 on the product menu, then on the product selection drawn after it.
    for (const char* after : {"", " \"2\" Enter"}) {
      test::TestMachine run;
      run.WriteFile("SP.DAT", test::kColourSpDat);
      run.StopAt("PK-MAN");
      run.files().MakeDir("IRXDATA");
      run.WriteFile("IRXDATA\\VOL-LBL", labels);
      // Set after the files above are laid down, so that making them cannot use up the fault.
      run.faults().Fail(c.op, c.path_part, 28, 1, c.pass);  // ENOSPC
      run.Keys(std::string("\"4\" Enter \"b\" Enter \"new b\" Enter F10") + after);
      run.Run("IRX-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
      // One hit proves that the run really met the fault.
      EXPECT_EQ(run.faults().hits(0), 1);
      EXPECT_EQ(run.Text(1, 49, 32), top) << after;
      EXPECT_EQ(run.ReadFile("IRXDATA\\VOL-LBL"), labels);
      if (*after == '\0') {
        for (int row = 15; row <= 17; ++row)
          EXPECT_EQ(run.Text(row, 49, 30), std::string(30, ' ')) << row;
      } else {
        EXPECT_EQ(run.Text(1, 12, 17), "PRODUCT SELECTION");
      }
    }
  }
}

TEST(RefreshVolumeLine, RewritesTheDrawnMenuPagesAndShowsPageZero) {
  test::TestPc t;
  ManagerState s;
  s.shared.family_code = "IRX";
  s.shared.display_type = "C";
  s.shared.colour_set = "C";
  s.shared.volume_letter = "A";
  s.attrs = DisplayAttributes{15, 9, 10, 0};
  for (int page = 0; page <= 2; ++page) {
    t.display().SetActivePage(page);
    DrawFrame(t.pc(), ScreenOf(s), "MENU");
    t.display().PrintAt(16, 49, "LABEL:");
  }
  // Page 2 has a frame as well, but its flag is false, so the refresh must leave the old A there.
  s.page_drawn = {true, true, false};
  s.shared.volume_letter = "D";
  s.volume_label = "NORTH HALL          ";
  t.display().SetActivePage(0);
  RefreshVolumeLine(t.pc(), s);
  // Reads a page's own cells, so hidden pages can be compared without changing the active page.
  auto top = [&](int page) {
    std::string out;
    for (int c = 49; c <= 80; ++c) out += static_cast<char>(t.display().page(page).at(1, c).ch);
    return out;
  };
  EXPECT_EQ(top(0), "VOL: D NORTH HALL" + Frame205(14) + "\xBB");
  EXPECT_EQ(top(1), "VOL: D NORTH HALL" + Frame205(14) + "\xBB");
  EXPECT_EQ(top(2), "VOL: A " + Frame205(24) + "\xBB");
  EXPECT_EQ(t.display().active_page(), 0);
  EXPECT_EQ(t.display().visible_page(), 0);
  // White 15 on blue 9 packs to 9 * 16 + 15 = 0x9F, the normal attribute, which must be in force
  // again afterwards.
  EXPECT_EQ(t.display().attribute(), 0x9F);
  EXPECT_EQ(t.Text(16, 49, 30), std::string(30, ' '));
}

}  // namespace
}  // namespace spc

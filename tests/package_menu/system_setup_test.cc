// The system set-up of PK-MAN: SP.DAT's items in the field editor, their checks, the folders
// of the data root, and the file as the data manager reads it.
#include "package_menu/system_setup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "basic/trim.h"
#include "manager/manager_trap.h"
#include "manager/start_up.h"
#include "tests/support/test_machine.h"

namespace spc::test {
namespace {

class SystemSetUpTest : public ::testing::Test {
 protected:
  // Opens the set-up from the menu and types `keys` there; runs until a key is waited for.
  RunResult SetUp(const std::string& keys) {
    m.Keys("8 " + keys);
    return m.Run("PK-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
  }
  // The message rows of the panel (to `last`), trimmed and joined by blanks.
  std::string Messages(int last = 18) const {
    std::string text;
    for (int row = 12; row <= last; ++row) {
      const std::string line = Trim(m.Text(row, 49, 31));
      if (!line.empty()) text += (text.empty() ? "" : " ") + line;
    }
    return text;
  }
  bool OnMenu() const { return m.Text(1, 13, 16) == "SPC PACKAGE MENU"; }
  TestMachine m;
};

// Typed into the four fields, the items come out in SP.DAT as the data manager reads them:
// its own start-up reads the file back into the shared block.
TEST_F(SystemSetUpTest, WritesWhatTheDataManagerReads) {
  struct Case {
    const char* keys;  // after the set-up opens, up to and including F1 and the answers
    std::string file;
    SystemParameters read;  // what the data manager takes
  };
  const Case cases[] = {
      {"F1 Y x", "C:\\SPC\\\r\nC\r\nC\r\n\r\n", {"C:\\SPC\\", "C", "C", ""}},
      {"Del Del Del Del Del Del Del Enter \"m\" Enter \"m\" Enter \"acme, inc.\" F1 Y x",
       "\r\nM\r\nM\r\n\"ACME, INC.\"\r\n",
       {"", "M", "M", "ACME, INC."}},
      // The data manager takes the monochrome set on "H", whatever the file says.
      {"\"D:\\\\QA\\\\\" Del Enter \"h\" Enter Enter \"  PLANT 2  \" F1 Y x",
       "D:\\QA\\\r\nH\r\nC\r\nPLANT 2\r\n",
       {"D:\\QA\\", "H", "M", "PLANT 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestMachine t;
    t.Keys(std::string("8 ") + c.keys);
    t.Run("PK-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
    EXPECT_EQ(t.Text(1, 13, 16), "SPC PACKAGE MENU");
    ASSERT_TRUE(t.Exists("SP.DAT"));
    const std::string file = t.ReadFile("SP.DAT");
    EXPECT_EQ(file, c.file);
    EXPECT_FALSE(t.Exists("SP.NEW"));

    TestPc pc;
    pc.files().WriteFile("SP.DAT", file);
    ManagerState s;
    ManagerTrap trap(pc.pc(), s);
    s.trap = &trap;
    ReadSystemParameters(pc.pc(), s);
    EXPECT_EQ((SystemParameters{s.shared.data_root, s.shared.display_type, s.shared.colour_set,
                                s.shared.report_heading}),
              c.read);
  }
}

// What the set-up changes shows at once: the menu is drawn again in the new colours.
TEST_F(SystemSetUpTest, TheMenuTakesTheNewLookAtOnce) {
  SetUp("");
  EXPECT_EQ(m.Attr(3, 2), 0x9F);  // bright white on light blue: the colour set
  SetUp("Enter Enter \"m\" F1 Y x");
  EXPECT_TRUE(OnMenu());
  EXPECT_EQ(m.Attr(3, 2), 0x07);  // light grey on black
  EXPECT_EQ(m.Text(5, 49, 23), "COLOURS  : M MONOCHROME");
}

// A value the data manager could not use, or SP.DAT could not keep, is named on the panel and
// the cursor stays in its field; nothing is written.
TEST_F(SystemSetUpTest, AValueThatWouldNotServeIsRefusedInItsField) {
  struct Case {
    std::string sp_dat;  // "" none
    const char* keys;
    const char* message;
    int row, col;  // where the cursor waits
  };
  const Case cases[] = {
      {"", "End Backspace Enter", "THIS ONE WOULD GIVE C:\\SPCIRXDATA.", 4, 2},
      {"", "End \"MY DATA\\\\\" F1", "A DATA ROOT HOLDS NO BLANKS.", 4, 2},
      {"", "Enter Del Enter", "TYPE THE DISPLAY TYPE, ONE LETTER", 8, 28},
      {"", "Enter \"1\" Ctrl+Right", "TYPE THE DISPLAY TYPE, ONE LETTER", 8, 28},
      {"", "Enter Enter Del F1", "TYPE THE COLOUR SET, ONE LETTER", 12, 28},
      {"", "Ctrl+Left \"\\\"NAME\\\" CO\" F1", "CANNOT KEEP THIS HEADING WHOLE", 17, 2},
      // F1 checks every field, not only the one it is pressed in.
      {"C:\\\r\n\r\nC\r\nX\r\n", "F1", "TYPE THE DISPLAY TYPE, ONE LETTER", 8, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestMachine t;
    if (!c.sp_dat.empty()) t.WriteFile("SP.DAT", c.sp_dat);
    t.Keys(std::string("8 ") + c.keys);
    t.Run("PK-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
    std::string shown;
    for (int row = 13; row <= 18; ++row) shown += Trim(t.Text(row, 49, 31)) + " ";
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    EXPECT_EQ(t.display().CursorRow(), c.row);
    EXPECT_EQ(t.display().CursorCol(), c.col);
    // Nothing was written: no file where there was none, the old one where there was.
    EXPECT_EQ(t.Exists("SP.DAT") ? t.ReadFile("SP.DAT") : "", c.sp_dat);
    EXPECT_FALSE(t.Exists("SPC"));
  }
}

TEST_F(SystemSetUpTest, FoldersAreMadeOnlyWhenTheUserAgrees) {
  SetUp("F1");
  EXPECT_EQ(Messages(),
            "THESE FOLDERS ARE MISSING: C:\\SPC, C:\\SPC\\IRXDATA, C:\\SPC\\IRXDATA\\A. MAKE "
            "THEM? Y/N \xFE");
  SetUp("F1 N");
  EXPECT_EQ(Messages(), "NOTHING WAS WRITTEN. F1 ASKS AGAIN.");
  EXPECT_FALSE(m.Exists("SPC"));
  EXPECT_FALSE(m.Exists("SP.DAT"));

  m.files().MakeDir("SPC");  // only what is missing is asked for
  SetUp("F1");
  EXPECT_EQ(
      Messages(),
      "THESE FOLDERS ARE MISSING: C:\\SPC\\IRXDATA, C:\\SPC\\IRXDATA\\A. MAKE THEM? Y/N \xFE");
  SetUp("F1 Y");
  EXPECT_TRUE(m.Exists("SPC\\IRXDATA\\A"));
  // The file written and the data folder are named where the host has them (a long name
  // goes on over the rows, so blanks are left out of the comparison).
  const auto unblanked = [](std::string text) {
    std::erase(text, ' ');
    return text;
  };
  EXPECT_EQ(unblanked(Messages(24)),
            unblanked("SP.DAT WRITTEN: " + m.HostPath("SP.DAT") +
                      ". FOLDERS MADE. THE DATA FOLDER C:\\SPC\\IRXDATA IS " +
                      m.HostPath("C:\\SPC\\IRXDATA") + ". ANY KEY TO CONTINUE."));
  // Written again with the folders there, nothing is asked.
  SetUp("F1");
  EXPECT_NE(Messages().find("SP.DAT WRITTEN"), std::string::npos) << Messages();
}

TEST_F(SystemSetUpTest, AFileInThePlaceOfAFolderIsNamed) {
  m.WriteFile("SPC", "not a folder");
  SetUp("F1");
  EXPECT_EQ(Messages(), "C:\\SPC IS A FILE, NOT A FOLDER: CHOOSE ANOTHER DATA ROOT.");
  EXPECT_FALSE(m.Exists("SP.DAT"));
}

// A failure to make a folder or to write the file is told in words, with its code and place;
// the SP.DAT there before is left as it was.
TEST_F(SystemSetUpTest, AFailureLeavesTheOldFileAndSaysWhy) {
  struct Case {
    FaultyFs::Op op;
    const char* path;
    int err;
    const char* message;
  };
  const Case cases[] = {
      {FaultyFs::Op::kMakeDir, "NEWROOT", EACCES,
       "C:\\NEWROOT COULD NOT BE MADE: PERMISSION DENIED (ERROR 70 AT 1001). SP.DAT WAS NOT "
       "WRITTEN."},
      {FaultyFs::Op::kWrite, "SP.NEW", ENOSPC,
       "SP.DAT COULD NOT BE WRITTEN: THE DISK IS FULL (ERROR 61 AT 1002)."},
      {FaultyFs::Op::kRename, "SP.NEW", EROFS,
       "SP.DAT COULD NOT BE WRITTEN: PERMISSION DENIED (ERROR 70 AT 1003)."},
  };
  const std::string old_file = "C:\\\r\nC\r\nC\r\nOLD\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TestMachine t;
    t.WriteFile("SP.DAT", old_file);
    t.faults().Fail(c.op, c.path, c.err);
    t.Keys("8 Del Del Del \"C:\\\\NEWROOT\\\\\" F1 Y");
    t.Run("PK-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
    std::string shown;
    for (int row = 13; row <= 18; ++row) {
      const std::string line = Trim(t.Text(row, 49, 31));
      if (!line.empty()) shown += (shown.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(shown, c.message);
    EXPECT_EQ(t.ReadFile("SP.DAT"), old_file);
    EXPECT_FALSE(t.Exists("SP.NEW"));
    // Put right, F1 tries again.
    t.faults().Clear();
    t.Keys("8 Del Del Del \"C:\\\\NEWROOT\\\\\" F1 Y x");
    t.Run("PK-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
    EXPECT_EQ(t.ReadFile("SP.DAT"), "C:\\NEWROOT\\\r\nC\r\nC\r\nOLD\r\n");
  }
}

TEST_F(SystemSetUpTest, LeavingWithoutSavingAsksOnlyWhenSomethingChanged) {
  SetUp("F2");
  EXPECT_TRUE(OnMenu());
  SetUp("Esc");
  EXPECT_TRUE(OnMenu());
  SetUp("Enter \"m\" F2");
  EXPECT_EQ(Messages(), "THE CHANGES ARE NOT SAVED. LEAVE ALL THE SAME? Y/N \xFE");
  SetUp("Enter \"m\" F2 N");
  EXPECT_FALSE(OnMenu());
  EXPECT_EQ(m.Text(8, 28, 1), "M");  // still being edited
  SetUp("Enter \"m\" Esc Y");
  EXPECT_TRUE(OnMenu());
  EXPECT_FALSE(m.Exists("SP.DAT"));
}

TEST_F(SystemSetUpTest, StartsFromSpDatAndCutsWhatItsFieldsCannotHold) {
  const std::string heading(50, 'H');
  m.WriteFile("SP.DAT", "D:\\QA\\\r\nH\r\nM\r\n" + heading + "\r\n");
  SetUp("");
  EXPECT_EQ(m.Text(4, 2, 7), "D:\\QA\\\xFE");
  EXPECT_EQ(m.Text(8, 28, 1), "H");
  EXPECT_EQ(m.Text(12, 28, 1), "M");
  EXPECT_EQ(m.Text(17, 2, 45), heading.substr(0, 44) + " ");
  EXPECT_EQ(Messages(), "AN ITEM OF SP.DAT WAS LONGER THAN ITS FIELD AND HAS BEEN CUT: CHECK IT.");
  EXPECT_EQ(m.Text(5, 49, 27), "THE FIELDS HOLD WHAT SP.DAT");
}

// Each value is explained by what it shows, in the two rows under its field (42 columns).
TEST(SystemSetUpWords, ExplainEachValueWithinItsRows) {
  const std::string long_root = "C:\\" + std::string(8, 'A') + "\\" + std::string(8, 'B') + "\\" +
                                std::string(8, 'C') + "\\" + std::string(4, 'D') + "\\";
  ASSERT_EQ(long_root.size(), static_cast<size_t>(kDataRootWidth));
  const Explanation all[] = {
      ExplainDataRoot(""),          ExplainDataRoot("C:"),      ExplainDataRoot("C:\\SPC\\"),
      ExplainDataRoot(long_root),   ExplainDisplayType("C"),    ExplainDisplayType("H"),
      ExplainDisplayType("M"),      ExplainColourSet("C", "C"), ExplainColourSet("M", "C"),
      ExplainColourSet("C", "H"),   ExplainHeading(""),         ExplainHeading("ACME"),
      ExplainHeading("ACME, INC."),
  };
  for (const Explanation& e : all) {
    EXPECT_LE(e.first.size(), 42u) << e.first;
    EXPECT_LE(e.second.size(), 42u) << e.second;
  }
  EXPECT_EQ(ExplainDataRoot(long_root).second, long_root + "IRXDATA");
  EXPECT_EQ(ExplainDataRoot("C:\\SPC\\").first, "THE DATA FOLDER IS C:\\SPC\\IRXDATA");
  EXPECT_EQ(ExplainDisplayType("X").first.substr(0, 20), "X: MONOCHROME TEXT, ");
  EXPECT_EQ(ExplainColourSet("C", "H").second, "MONOCHROME SET, WHATEVER IS TYPED HERE");
}

}  // namespace
}  // namespace spc::test

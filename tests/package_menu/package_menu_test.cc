// PK-MAN on the headless PC: the menu, the programs it starts, and what it does where the data
// manager would stop at an error.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "basic/trim.h"
#include "tests/support/test_machine.h"

namespace spc::test {
namespace {

constexpr char kReadySpDat[] = "\r\nC\r\nC\r\nTEST PLANT\r\n";  // the working directory as root

class PackageMenuTest : public ::testing::Test {
 protected:
  // Runs PK-MAN on `keys` until it waits for a key after them or starts a program it stops at.
  RunResult Menu(const std::string& keys) {
    m.Keys(keys);
    return m.Run("PK-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
  }
  // Rows first to last of the right-hand panel, trimmed and joined by blanks.
  std::string Panel(int first, int last) const {
    std::string text;
    for (int row = first; row <= last; ++row) {
      const std::string line = Trim(m.Text(row, 49, 31));
      if (!line.empty()) text += (text.empty() ? "" : " ") + line;
    }
    return text;
  }
  std::string Messages() const { return Panel(12, 24); }
  TestMachine m;
};

TEST_F(PackageMenuTest, NamesEachProgramWhatItIsForAndTheDate) {
  m.Uninstall("GAGE-LIB");  // whether or not it is built yet
  Menu("");
  EXPECT_EQ(m.Text(1, 1, 4), "\xC9IRX");
  EXPECT_EQ(m.Text(1, 13, 16), "SPC PACKAGE MENU");
  EXPECT_EQ(m.Text(1, 36, 10), "06-15-1994");
  struct Line {
    int row;
    const char* option;
    const char* program;
    const char* purpose;
  };
  const Line lines[] = {
      {3, "1. DATA MANAGER (IRX)", "IRX-MAN", "Products, studies, samples and reports"},
      {5, "2. GAGE STUDY - SHORT METHOD", "GR-QUICK", "Range method: a quick look at a gage"},
      {7, "3. GAGE STUDY - LONG METHOD", "GR-FULL", "Repeatability and reproducibility"},
      {9, "4. GAGE STUDY - GAGE ACCURACY", "GR-BIAS", "A gage's bias against a reference"},
      {11, "5. GAGE STUDY - GAGE LINEARITY", "GR-SLOPE", "A gage's bias across its range"},
      {13, "6. CALIBRATION GAGE LIBRARY", "GAGE-LIB", "Not installed (GAGE-LIB not found)"},
      {15, "7. STATUS REPORT", "PK-STA", "Products and studies of a volume"},
      {17, "8. SYSTEM SET-UP", "SP.DAT", "Data folder, display, colours, heading"},
      {20, "0. EXIT TO DOS", "", "Back to the command line"},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.option);
    const int length = static_cast<int>(strlen(l.program));
    EXPECT_EQ(m.Text(l.row, 2, 45),
              l.option + std::string(45 - strlen(l.option) - length, ' ') + l.program);
    EXPECT_EQ(Trim(m.Text(l.row + 1, 2, 45)), l.purpose);
  }
  EXPECT_EQ(m.Text(13, 49, 15), "ENTER OPTION: \xFE");
  EXPECT_EQ(m.display().CursorRow(), 13);
  EXPECT_EQ(m.display().CursorCol(), 63);
  // Without SP.DAT the panel says so and which option sets it up.
  EXPECT_EQ(Panel(3, 10),
            "THE SYSTEM IS NOT SET UP: THERE IS NO SP.DAT IN THIS FOLDER. OPTION 8 SETS IT UP.");
}

TEST_F(PackageMenuTest, ShowsTheItemsOfSpDatAndTheLabelOfVolumeA) {
  m.WriteFile("SP.DAT", "C:\\\r\nH\r\nC\r\n\"ACME, INC.\"\r\n");
  m.files().MakeDir("C:\\IRXDATA");
  m.WriteFile("C:\\IRXDATA\\VOL-LBL",
              "LINE 4" + std::string(14, ' ') + "LINE 5" + std::string(174, ' '));
  Menu("");
  EXPECT_EQ(m.Text(1, 49, 14), "VOL: A LINE 4\xCD");  // the data manager opens on volume A
  EXPECT_EQ(Panel(3, 10),
            "DATA ROOT: C:\\ DISPLAY  : H MONO GRAPHICS COLOURS  : M MONOCHROME "
            "HEADING  : ACME, INC.");
}

// Every program of the menu that is not installed says so when chosen; the menu stays and
// takes the next option.
TEST_F(PackageMenuTest, AProgramThatCannotBeFoundIsNamedAndTheMenuStays) {
  const std::pair<const char*, const char*> cases[] = {
      {"1", "IRX-MAN"},  {"2", "GR-QUICK"}, {"3", "GR-FULL"}, {"4", "GR-BIAS"},
      {"5", "GR-SLOPE"}, {"6", "GAGE-LIB"}, {"7", "PK-STA"},
  };
  for (auto [option, program] : cases) {
    SCOPED_TRACE(program);
    TestMachine t;
    t.WriteFile("SP.DAT", kReadySpDat);
    t.Uninstall(program);
    t.StopAt("GR-QUICK");
    t.StopAt("GR-FULL");
    t.Keys(option);
    t.Run("PK-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
    EXPECT_TRUE(t.starts().empty());
    EXPECT_EQ(Trim(t.Text(15, 49, 30)), "PROGRAM " + std::string(program) + " NOT FOUND.");
    EXPECT_FALSE(t.Exists("PK-TMP"));  // nothing is left for a program that is not there
    const std::string next = std::string(option) == "2" ? "3" : "2";
    t.Keys(std::string(option) + " " + next);
    t.Run("PK-MAN");
    ASSERT_EQ(t.starts().size(), 1u);
    EXPECT_EQ(t.starts()[0].name, next == "2" ? "GR-QUICK" : "GR-FULL");
  }
}

TEST_F(PackageMenuTest, StatusReportGetsTheFamilyCodeInPkTmp) {
  m.WriteFile("SP.DAT", kReadySpDat);
  m.StopAt("PK-STA");
  Menu("7");
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "PK-STA");
  EXPECT_FALSE(m.starts()[0].block);  // afresh
  EXPECT_EQ(m.ReadFile("PK-TMP"), "IRX\r\n");
}

// Where the data manager (or the status report on its data) would stop at a system error,
// the menu says why and offers the set-up; declined, the menu stays as it was.
TEST_F(PackageMenuTest, WithoutAWorkingSetUpTheDataProgramsAreNotStarted) {
  struct Case {
    const char* what;
    std::string sp_dat;  // "" no file; "DIR" a folder in its place
    const char* headline;
  };
  const Case cases[] = {
      {"no SP.DAT", "", "THE SYSTEM IS NOT SET UP: THERE IS NO SP.DAT IN THIS FOLDER."},
      {"three items", "C:\\\r\nC\r\nC\r\n", "SP.DAT IS DAMAGED: IT HOLDS FEWER THAN FOUR ITEMS."},
      {"no data root", "\r\n\r\n\r\nX\r\n",
       "SP.DAT NAMES NO DATA ROOT: ITS FIRST THREE ITEMS ARE EMPTY."},
      {"a missing root", "C:\\NOWHERE\\\r\nC\r\nC\r\nX\r\n",
       "THE DATA ROOT IS NOT THERE: SP.DAT NAMES C:\\NOWHERE\\, NO FOLDER ON THIS DISK."},
      {"a file for a root", "C:\\PLAIN\\\r\nC\r\nC\r\nX\r\n",
       "THE DATA ROOT IS NOT THERE: SP.DAT NAMES C:\\PLAIN\\, NO FOLDER ON THIS DISK."},
      {"unreadable", "DIR",
       "SP.DAT CANNOT BE READ: A FILE OR FOLDER OF THAT NAME IS IN THE WAY (ERROR 75 AT 1000)."},
  };
  for (const Case& c : cases) {
    for (const char* option : {"1", "7"}) {
      SCOPED_TRACE(std::string(c.what) + ", option " + option);
      TestMachine t;
      if (c.sp_dat == "DIR") {
        t.files().MakeDir("SP.DAT");
      } else if (!c.sp_dat.empty()) {
        t.WriteFile("SP.DAT", c.sp_dat);
      }
      t.WriteFile("PLAIN", "a file");
      t.StopAt("GR-QUICK");
      t.Keys(option);
      t.Run("PK-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
      std::string offer;
      for (int row = 15; row <= 22; ++row) {
        const std::string line = Trim(t.Text(row, 49, 31));
        if (!line.empty()) offer += (offer.empty() ? "" : " ") + line;
      }
      const std::string program = *option == '1' ? "IRX-MAN" : "PK-STA";
      EXPECT_EQ(offer, std::string(c.headline) + " " + program +
                           " NEEDS THE SET-UP FIRST. SET UP NOW? Y/N \xFE");
      t.Keys(std::string(option) + " N 2");
      t.Run("PK-MAN");
      ASSERT_EQ(t.starts().size(), 1u);
      EXPECT_EQ(t.starts()[0].name, "GR-QUICK");
      EXPECT_FALSE(t.Exists("PK-TMP"));
      EXPECT_FALSE(t.Exists("IRXDATA"));
    }
  }
}

// From a directory with nothing in it to the data manager's product menu, with the keys a
// new user would press and no error number on the way.
TEST_F(PackageMenuTest, ANewUserIsLedToAWorkingDataSet) {
  RunResult r = Menu("1 Y F1 Y x");
  EXPECT_EQ(r.ending, Ending::kKeysExhausted);
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "IRX-MAN");
  EXPECT_FALSE(m.starts()[0].block);
  EXPECT_EQ(m.Text(1, 15, 12), "PRODUCT MENU");
  EXPECT_EQ(m.Text(13, 49, 13), "ENTER OPTION:");
  EXPECT_EQ(m.Screen().find("ERROR"), std::string::npos) << m.Screen();
  EXPECT_EQ(m.ReadFile("SP.DAT"), "C:\\SPC\\\r\nC\r\nC\r\n\r\n");
  EXPECT_EQ(m.ReadFile("SPC\\IRXDATA\\VOL-LBL"), std::string(200, ' '));
  EXPECT_TRUE(m.Exists("SPC\\IRXDATA\\A"));
}

TEST_F(PackageMenuTest, AMissingDataRootIsMadeAndTheDataManagerOpens) {
  m.WriteFile("SP.DAT", "C:\\NOWHERE\\\r\nC\r\nM\r\nPLANT 2\r\n");
  Menu("1 Y F1 Y x");
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.Text(1, 15, 12), "PRODUCT MENU");
  EXPECT_TRUE(m.Exists("NOWHERE\\IRXDATA\\A"));
  EXPECT_EQ(m.ReadFile("SP.DAT"), "C:\\NOWHERE\\\r\nC\r\nM\r\nPLANT 2\r\n");  // kept as it was
}

}  // namespace
}  // namespace spc::test

/*
 * Checks the rules for the data root, the text that is put directly in front of IRXDATA to form
 * the data folder. DataRootProblem judges a root, DataFolders lists the folders it calls for,
 * DataRootFolder names the folder IRXDATA would be made in, and IsFolder asks the disk. The first
 * three are tested on text alone.
 */
#include "package_menu/data_root.h"

#include <gtest/gtest.h>

#include "tests/support/test_machine.h"

namespace spc {
namespace {

TEST(DataRoot, TakesWhatTheDataManagerCanUse) {
  struct Case {
    const char* root;
    const char* problem;  // a part of the message; "" when taken
  };
  // A root that is not empty must end in a backslash or a colon, or its last name runs into
  // IRXDATA. Names follow the 8.3 rule: QUALITYDATA has 11 characters before the dot and SPC.DATA
  // has 4 after it.
  const Case cases[] = {
      {"", ""},  // the working directory
      {"C:", ""},
      {"C:\\", ""},
      {"\\", ""},  // the root of drive C
      {"C:\\SPC\\", ""},
      {"D:\\QA\\SPC.1\\", ""},
      {"DATA\\", ""},   // below the working directory
      {"C:SPC\\", ""},  // below drive C's current directory
      {"C:\\SPC", "WOULD GIVE C:\\SPCIRXDATA."},
      {"SPC", "WOULD GIVE SPCIRXDATA."},
      {"C:\\MY SPC\\", "NO BLANKS"},
      {"C:/SPC/", "NOT /"},
      {"C:\\SPC,2\\", "CANNOT HOLD ,"},
      {"C:\\SP?\\", "CANNOT HOLD ?"},
      {"CD:\\", "ONE LETTER AND A COLON"},
      {"1:\\", "ONE LETTER AND A COLON"},
      {"C:\\A:\\", "ONE LETTER AND A COLON"},
      {"C:\\SPC\\\\", "TWO \\ IN A ROW"},
      {"\\\\SERVER\\", "TWO \\ IN A ROW"},
      {"C:\\..\\", ". AND .."},
      {"C:\\QUALITYDATA\\", "QUALITYDATA IS NO DOS NAME"},
      {"C:\\SPC.DATA\\", "SPC.DATA IS NO DOS NAME"},
      {"C:\\A.B.C\\", "A.B.C IS NO DOS NAME"},
      {"C:\\.SPC\\", ".SPC IS NO DOS NAME"},
  };
  for (const Case& c : cases) {
    const std::string problem = DataRootProblem(c.root);
    if (*c.problem == '\0') {
      EXPECT_EQ(problem, "") << c.root;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.root << ": " << problem;
    }
  }
}

TEST(DataRoot, NamesEveryFolderItNeedsOutermostFirst) {
  struct Case {
    const char* root;
    std::vector<std::string> folders;
  };
  // The order counts, since a folder can be made only inside one that exists. A bare drive or its
  // root is not listed.
  const Case cases[] = {
      {"", {"IRXDATA", "IRXDATA\\A"}},
      {"C:", {"C:IRXDATA", "C:IRXDATA\\A"}},
      {"C:\\", {"C:\\IRXDATA", "C:\\IRXDATA\\A"}},
      {"C:\\SPC\\", {"C:\\SPC", "C:\\SPC\\IRXDATA", "C:\\SPC\\IRXDATA\\A"}},
      {"D:\\QA\\SPC\\",
       {"D:\\QA", "D:\\QA\\SPC", "D:\\QA\\SPC\\IRXDATA", "D:\\QA\\SPC\\IRXDATA\\A"}},
      {"DATA\\", {"DATA", "DATA\\IRXDATA", "DATA\\IRXDATA\\A"}},
      {"C:SPC\\", {"C:SPC", "C:SPC\\IRXDATA", "C:SPC\\IRXDATA\\A"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DataFolders(c.root), c.folders) << c.root;
}

// The folder the data manager makes IRXDATA in, for roots as SP.DAT may hold them.
TEST(DataRoot, FolderOfAnyRoot) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "."},
      {"C:", "C:."},
      {"C:\\", "C:\\."},
      {"C:\\SPC\\", "C:\\SPC\\."},
      {"C:\\SPC", "C:\\."},
      {"DATA\\X", "DATA\\."},
      {"SPC", "."},
  };
  // What follows the last backslash or colon is cut off and a dot added: "C:\SPC" gives "C:\.",
  // because SPCIRXDATA would lie in the root.
  for (auto [root, folder] : cases) EXPECT_EQ(DataRootFolder(root), folder) << root;
}

TEST(DataRoot, AFolderIsNeitherAFileNorNothing) {
  test::TestPc t;
  t.files().MakeDir("SPC");
  t.files().WriteFile("SPC\\FILE", "x");
  EXPECT_TRUE(IsFolder(t.pc(), "SPC"));
  EXPECT_TRUE(IsFolder(t.pc(), "c:\\spc\\."));  // found whatever its case
  EXPECT_TRUE(IsFolder(t.pc(), "."));
  EXPECT_FALSE(IsFolder(t.pc(), "SPC\\FILE"));
  EXPECT_FALSE(IsFolder(t.pc(), "SPC\\NONE"));
  EXPECT_FALSE(IsFolder(t.pc(), std::string("SPC\x01", 4)));  // no DOS name at all
}

}  // namespace
}  // namespace spc

// GAGE-LIB stopped after any number of changes to the disk: the gage library holds the gages
// as they were or as the change made them, never a record in part, and the remembered
// directory is the old one or the new one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "store/coding.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

std::string Gage(int n) {
  std::string rec(100, ' ');
  PutText(rec, 1, "GAGE-" + std::to_string(n), 20);
  PutText(rec, 21, "CALIPER " + std::to_string(n), 20);
  for (size_t i = 41; i < 91; ++i) rec[i] = static_cast<char>('a' + i % 26);
  return rec;
}

const std::string kLibrary = Gage(1) + Gage(2) + Gage(3);

struct Operation {
  const char* what;
  const char* keys;
  const char* file;  // the file the operation changes
  std::string before;
  std::string after;
};

std::vector<Operation> Operations() {
  std::string changed = kLibrary;
  PutText(changed, 121, "MICROMETER", 20);
  std::string deleted = kLibrary;
  deleted[100] = 'D';
  deleted.replace(101, 40, std::string(40, ' '));
  std::string added =
      kLibrary + " " + FitText("NEW", 20) + std::string(70, ' ') + "N" + std::string(8, ' ');
  return {
      {"change", "F1 \"2\" Enter Enter \"MICROMETER\" F1", "CALGAGES", kLibrary, changed},
      {"delete", "F1 \"2\" Enter F4 \"Y\"", "CALGAGES", kLibrary, deleted},
      {"add", "F1 F3 \"NEW\" F1", "CALGAGES", kLibrary, added},
      {"directory", "F2 Del Del Del \"C:\\\\CAL\" Enter", "GAGE-LIB.CFG", "C:\\\r\n",
       "C:\\CAL\r\n"},
  };
}

TEST(GageLibraryCrash, StoppedAnywhereAFileIsAsBeforeOrAsAfter) {
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.what);
    for (int n = 0;; ++n) {
      SCOPED_TRACE("stopped after " + std::to_string(n) + " changes");
      test::TestMachine m;
      m.files().MakeDir("CAL");
      m.WriteFile("CALGAGES", kLibrary);
      m.WriteFile("GAGE-LIB.CFG", "C:\\\r\n");
      m.faults().KillAfter(n);
      // A failed change waits on its error line for a key; the script ends there, as a kill.
      m.StopAt("PK-MAN");
      m.Keys(op.keys);
      m.Run("GAGE-LIB", std::nullopt, {}, /*expect_keys_exhausted=*/true);
      const bool killed = m.faults().killed();
      m.faults().Clear();
      const std::string file = m.ReadFile(op.file);
      EXPECT_TRUE(file == op.before || file == op.after) << file.size() << " bytes";
      if (!killed) {
        EXPECT_EQ(file, op.after);  // not stopped: the change is whole
        break;
      }
      ASSERT_LT(n, 20);
    }
  }
}

}  // namespace
}  // namespace spc

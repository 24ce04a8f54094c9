// A transfer killed after any number of changes to the disk, or stopped by a full disk, leaves
// the transfer file with whole groups only: those it had, and the new one whole or not at all.
#include <gtest/gtest.h>

#include <cerrno>

#include "store/coding.h"
#include "store/transfer_block.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

TransferBlock Results() {
  TransferBlock b;
  b.default_directory = "C:\\";
  b.colour_set = "C";
  b.first_transfer = "N";
  b.study_type = study::kShortMethod;
  b.result_a = "AVERAGE RANGE .0021";
  b.result_f = "06-15-1994";
  return b;
}

std::string Gages() {
  std::string lib;
  for (int n = 1; n <= 3; ++n) {
    std::string rec(100, ' ');
    PutText(rec, 1, "GAGE-" + std::to_string(n), 20);
    rec[91] = 'Y';
    lib += rec;
  }
  return lib;
}

const std::string kOldGroups = std::string(330, 'A') + std::string(330, 'B');

// Runs one transfer to gage 2 on a machine whose disk `plant` prepares; the file afterwards.
std::string TransferWith(const std::function<void(test::TestMachine&)>& plant, bool& stopped) {
  test::TestMachine m;
  m.WriteFile("CALGAGES", Gages());
  m.WriteFile("CALX-2", kOldGroups);
  m.StopAt("GR-QUICK");
  plant(m);
  // F1 opens the list, 2 picks the gage; a device-error line (a failed write) waits for its
  // key, and the script ending there stops the program as a kill would.
  m.Keys("F1 \"2\" Enter");
  test::RunResult r = m.Run("CALXFER", EncodeTransferBlock(Results()), {}, true);
  stopped = r.ending != test::Ending::kStopped;
  m.faults().Clear();
  return m.ReadFile("CALX-2");
}

void ExpectWholeGroups(const std::string& file) {
  ASSERT_EQ(file.size() % 330, 0u) << file.size() << " bytes: a torn group";
  EXPECT_EQ(file.substr(0, kOldGroups.size()), kOldGroups);
  if (file.size() > kOldGroups.size()) {
    EXPECT_EQ(file.substr(660, 2), "N3");
  }
}

TEST(TransferCrash, KilledAnywhereTheFileHoldsWholeGroups) {
  for (int n = 0;; ++n) {
    SCOPED_TRACE("killed after " + std::to_string(n) + " changes");
    bool stopped = false;
    std::string file =
        TransferWith([&](test::TestMachine& m) { m.faults().KillAfter(n); }, stopped);
    ExpectWholeGroups(file);
    if (!stopped) break;
    ASSERT_LT(n, 50);
  }
}

TEST(TransferCrash, ADiskFullPartWayLeavesNoTornGroup) {
  bool whole = false;
  ASSERT_EQ(TransferWith([](test::TestMachine&) {}, whole).size(), 990u);  // the write is reached
  for (size_t written : {1u, 110u, 200u, 329u}) {
    SCOPED_TRACE(written);
    bool stopped = false;
    std::string file = TransferWith(
        [&](test::TestMachine& m) { m.faults().FailPartWay("CALX-2", ENOSPC, written); }, stopped);
    ExpectWholeGroups(file);
    EXPECT_EQ(file.size(), kOldGroups.size());
  }
}

}  // namespace
}  // namespace spc

// A transfer killed after any number of changes to the disk, killed with SIGKILL at any
// moment, or stopped by a full disk, leaves whole groups only in the transfer file: those it
// had, and the new one whole or not at all; a first transfer that enables its gage is done,
// not done, or leaves the gage enabled for the next transfer to write the first group.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "platform/handoff_file.h"
#include "store/coding.h"
#include "store/transfer_block.h"
#include "tests/support/program_process.h"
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

// What the disk holds after a transfer was stopped: "before" the transfer, "after" it, or
// what lies between. The transfer goes to gage 2, which takes transfers and has two groups,
// or is the first to gage 3, which does not take transfers yet and has no transfer file: the
// block's first-transfer flag lets it enable the gage, so two files change, and stopped
// between the two the gage is "enabled" without its first group, which the next transfer to
// it writes.
constexpr size_t kFlagOf3 = 2 * 100 + 91;

std::string LibraryWithGage3(char flag) {
  std::string lib = Gages();
  lib[kFlagOf3] = flag;
  return lib;
}

bool IsNewGroup(const std::string& bytes) {
  return bytes.size() == 330 && bytes.compare(0, 2, "N3") == 0;
}

struct Disk {
  std::string library;
  std::optional<std::string> transfers;  // the transfer file of the gage; none when missing
};

std::string StateOf(int gage, const Disk& d) {
  const std::string file = d.transfers.value_or("");
  if (gage == 2) {
    if (d.library != LibraryWithGage3(' ')) return "between: the gage library changed";
    if (file == kOldGroups) return "before";
    if (file.size() == 990 && file.compare(0, 660, kOldGroups) == 0 && IsNewGroup(file.substr(660)))
      return "after";
    return "between: " + std::to_string(file.size()) + " bytes of transfers";
  }
  // A transfer file without records holds no transfer: the program makes one, empty, also
  // for a gage it then writes nothing to.
  if (d.library == LibraryWithGage3(' ') && file.empty()) return "before";
  if (d.library == LibraryWithGage3('Y') && IsNewGroup(file)) return "after";
  if (d.library == LibraryWithGage3('Y') && file.empty()) return "enabled";
  return "between: gage flag '" + d.library.substr(kFlagOf3, 1) + "', " +
         std::to_string(file.size()) + " bytes of transfers";
}

const int kGages[] = {2, 3};

TEST(TransferCrash, KilledAnywhereItIsDoneNotDoneOrLeftForTheNextTransfer) {
  for (int gage : kGages) {
    for (int n = 0;; ++n) {
      SCOPED_TRACE("gage " + std::to_string(gage) + ", killed after " + std::to_string(n) +
                   " changes");
      test::TestMachine m;
      m.WriteFile("CALGAGES", LibraryWithGage3(' '));
      m.WriteFile("CALX-2", kOldGroups);
      m.StopAt("GR-QUICK");
      const std::string keys = "F1 \"" + std::to_string(gage) + "\" Enter";
      const std::string name = "CALX-" + std::to_string(gage);
      auto state_now = [&] {
        return StateOf(gage, {m.ReadFile("CALGAGES"),
                              m.Exists(name) ? std::optional(m.ReadFile(name)) : std::nullopt});
      };
      m.faults().KillAfter(n);
      m.Keys(keys);
      const test::RunResult r = m.Run("CALXFER", EncodeTransferBlock(Results()), {}, true);
      const bool killed = m.faults().killed();
      m.faults().Clear();
      const std::string state = state_now();
      EXPECT_TRUE(state == "before" || state == "after" || state == "enabled") << state;
      if (state == "enabled") {
        m.Keys(keys);
        m.Run("CALXFER", EncodeTransferBlock(Results()));
        EXPECT_EQ(state_now(), "after") << "the next transfer writes the first group";
      }
      if (!killed) {
        EXPECT_EQ(r.ending, test::Ending::kStopped);
        EXPECT_EQ(state, "after");
        break;
      }
      ASSERT_LT(n, 50);
    }
  }
}

// Stopped by a power cut, the disk keeps what the program wrote in an order of its own
// unless the program waits for a write to reach it: the gage's flag must be on the disk
// before the group is written.
TEST(TransferCrash, TheGageIsEnabledOnTheDiskBeforeItsFirstGroupIsWritten) {
  test::TestMachine m;
  m.WriteFile("CALGAGES", LibraryWithGage3(' '));
  m.StopAt("GR-QUICK");
  // The flag's write goes through; writing it through to the disk fails (a sync counts as a
  // write), and Esc at the device-error line quits.
  m.faults().Fail(FaultyFs::Op::kWrite, "CALGAGES", EIO, 1, /*pass=*/1);
  m.Keys("F1 \"3\" Enter Esc");
  m.Run("CALXFER", EncodeTransferBlock(Results()));
  EXPECT_EQ(m.faults().hits(0), 1);
  EXPECT_EQ(m.Exists("CALX-3") ? m.ReadFile("CALX-3") : "", "");
}

std::optional<std::string> HostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Real kills: the built CALXFER, handed the results as a gage-study program hands them, is
// killed with SIGKILL at a random moment of a transfer. It starts the study program when it
// is done, so a kill may also fall after the transfer.
TEST(TransferCrash, TheBuiltProgramKilledAtRandomLeavesTheFilesBeforeOrAfterIt) {
  const std::string dir = test::MakeScratchDir();
  // Runs a transfer to gage, on the files as before the transfer when fresh, killed kill_at
  // after its start (never when zero); how long the run took and whether it ended by itself.
  auto run = [&](int gage, std::chrono::microseconds kill_at, bool& ended, bool fresh = true) {
    if (fresh) {
      std::filesystem::remove(dir + "/CALX-3");
      std::ofstream(dir + "/CALGAGES", std::ios::binary) << LibraryWithGage3(' ');
      std::ofstream(dir + "/CALX-2", std::ios::binary) << kOldGroups;
    }
    Handoff handed;
    handed.block = EncodeTransferBlock(Results());
    handed.keys = "F1 \"" + std::to_string(gage) + "\" Enter";
    const int carrier = WriteHandoffCarrier(handed);
    const auto start = std::chrono::steady_clock::now();
    test::ProgramProcess xfer(
        dir, {"CALXFER", "--handoff-fd", std::to_string(carrier)},
        [&] { ::setenv("SPC_DRIVE_C", dir.c_str(), 1); }, carrier);
    ::close(carrier);
    if (kill_at.count() > 0) {
      std::this_thread::sleep_until(start + kill_at);
      xfer.Kill(SIGKILL);
    }
    const int status = xfer.Wait();
    ended = !WIFSIGNALED(status);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  };
  auto state_of = [&](int gage) {
    return StateOf(gage, {HostFile(dir + "/CALGAGES").value_or(""),
                          HostFile(dir + "/CALX-" + std::to_string(gage))});
  };
  std::mt19937 random(20261225);
  for (int gage : kGages) {
    // Runs to their end first: kills fall up to half as long again as the longest of them
    // took, so that they reach past the transfer whatever the load of the machine.
    bool ended = false;
    std::chrono::microseconds longest{1};
    for (int k = 0; k < 3; ++k) {
      longest = std::max(longest, run(gage, {}, ended));
      ASSERT_TRUE(ended);
      ASSERT_EQ(state_of(gage), "after");
    }
    std::map<std::string, int> seen;
    for (int k = 0; k < 300; ++k) {
      const auto kill_at = std::chrono::microseconds(1 + random() % (longest.count() * 3 / 2));
      run(gage, kill_at, ended);
      const std::string state = state_of(gage);
      ++seen[state];
      EXPECT_TRUE(state == "before" || state == "after" || state == "enabled")
          << "gage " << gage << ", killed " << kill_at.count() << " us after the start: " << state;
      if (state == "enabled") {
        run(gage, {}, ended, /*fresh=*/false);
        EXPECT_EQ(state_of(gage), "after") << "the next transfer writes the first group";
      }
    }
    // Kills before and after the transfer both happened, or the test says nothing.
    EXPECT_GT(seen["before"], 0) << "gage " << gage;
    EXPECT_GT(seen["after"], 0) << "gage " << gage;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace spc

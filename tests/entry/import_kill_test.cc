// The real PK-ENT, importing 30,000 samples, killed with SIGKILL at random moments: the study
// opened again holds exactly its samples before the import, or every sample of the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/handoff_file.h"
#include "store/characteristic_record.h"
#include "store/coding.h"
#include "store/file_names.h"
#include "store/shared_block.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

using test::TestMachine;

std::string BinDir() {
  if (const char* bin = std::getenv("SPC_BIN_DIR")) return bin;
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  const std::string self = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "./spc_tests";
  return self.substr(0, self.find_last_of('/'));
}

class ImportKill : public ::testing::Test {
 protected:
  static constexpr int kLength = 100;  // two characteristics
  static constexpr int kRows = 30000;
  static constexpr const char* kSamples = "IRXDATA\\A\\IRX-5.1";
  static constexpr const char* kCodes = "IRXDATA\\A\\IRXX-5.1";

  // Product 5 of two characteristics, two readings a sample; study 1 of 200 samples, the
  // first 150 with corrective action records; a CSV of kRows samples.
  ImportKill() {
    m.StopAt("IRX-MAN");
    m.files().MakeDir("IRXDATA");
    m.files().MakeDir("IRXDATA\\A");
    std::string chars;
    for (int c = 0; c < 2; ++c) {
      std::string rec(kCharacteristicRecordLength, '\0');
      Characteristic ch;
      ch.name = c == 0 ? "DIAMETER" : "FLATNESS";
      ch.digits_left = 2;
      ch.digits_right = 3;
      EncodeCharacteristicRecord(rec, ch);
      chars += rec;
    }
    m.WriteFile("IRXDATA\\A\\IRX-5", chars);
    samples_ = std::string(kLength, ' ');
    for (int k = 1; k <= 200; ++k) {
      std::string r(kLength, static_cast<char>('a' + k % 26));
      PutText(r, 0, "01-02-1994", 10);
      r[50] = 'T';
      r[75] = 'S';
      samples_ += r;
    }
    codes_ = std::string(150 * 45, 'C');
    std::string csv = "DATE,TIME,COMMENT,D1,D2,F1,F2\r\n";
    for (int i = 1; i <= kRows; ++i)
      csv += "3/7/94,8:00,ROW " + std::to_string(i) + ",12.5,12.4,0.051,0.052\r\n";
    m.WriteFile("BIG.CSV", csv);
  }

  void MakeStudy() {
    m.WriteFile(kSamples, samples_);
    m.WriteFile(kCodes, codes_);
  }

  static SharedBlock Block() {
    SharedBlock b;
    b.volume_letter = "A";
    b.product_number = 5;
    b.study_number = 1;
    b.study_count = 1;
    b.characteristic_number = 1;
    b.characteristic_count = 2;
    b.readings_per_sample = 2;
    b.product_name = "WIDGET";
    b.data_root = "";
    b.display_type = "C";
    b.colour_set = "C";
    b.family_code = "IRX";
    return b;
  }

  // Starts the built PK-ENT on the study with a key script that imports the CSV; kills it
  // after `delay` unless that is negative. The wait status.
  int ImportInChild(std::chrono::microseconds delay) {
    const std::string program = BinDir() + "/PK-ENT";
    const pid_t child = ::fork();
    if (child == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
      if (::chdir(m.dir().c_str()) != 0) ::_exit(126);
      Handoff handoff;
      handoff.block = EncodeSharedBlock(Block());
      const std::string carrier = std::to_string(WriteHandoffCarrier(handoff));
      ::execl(program.c_str(), "PK-ENT", "--handoff-fd", carrier.c_str(), "--keys",
              "F3 \"BIG.CSV\" Enter", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (delay.count() >= 0) {
      std::this_thread::sleep_for(delay);
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
  }

  bool LeftOver() { return m.Exists("IRXDATA\\A\\Ixx-5.1") || m.Exists("IRXDATA\\A\\IxxX-5.1"); }

  TestMachine m;
  std::string samples_;
  std::string codes_;
};

TEST_F(ImportKill, AKilledImportLeavesTheStudyAsItWasOrWhole) {
  // The whole import, three times, to know how long it takes at most and what it makes.
  std::chrono::microseconds whole{0};
  std::string all;
  for (int i = 0; i < 3; ++i) {
    MakeStudy();
    const auto start = std::chrono::steady_clock::now();
    const int status = ImportInChild(std::chrono::microseconds(-1));
    whole = std::max(whole, std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - start));
    // The key script runs out at the list after the import.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    all = m.ReadFile(kSamples);
    ASSERT_EQ(all.size(), samples_.size() + size_t{kRows} * kLength);
    ASSERT_EQ(all.substr(0, samples_.size()), samples_);
    ASSERT_EQ(m.ReadFile(kCodes), codes_);  // every kept sample's record, none for new ones
    ASSERT_FALSE(LeftOver());
  }

  std::mt19937 random(20240611);
  std::uniform_int_distribution<long> moment(0, whole.count() + whole.count() / 10);
  int kept = 0, imported = 0, settled = 0;
  // Forty kills, and more while too few of them met the files half written.
  for (int run = 0; run < 40 || (settled < 3 && run < 400); ++run) {
    MakeStudy();
    const long at = moment(random);
    ImportInChild(std::chrono::microseconds(at));
    const std::string when = "run " + std::to_string(run) + ", killed after " + std::to_string(at) +
                             " of " + std::to_string(whole.count()) + " us";
    if (LeftOver()) ++settled;

    // The study opened again: PK-ENT settles what the import left before it counts.
    m.Keys("");
    m.Run("PK-ENT", EncodeSharedBlock(Block()), {}, /*expect_keys_exhausted=*/true);
    const std::string after = m.ReadFile(kSamples);
    if (after == samples_) {
      ++kept;
    } else {
      EXPECT_EQ(after.size(), all.size()) << when;
      EXPECT_TRUE(after == all) << when;
      ++imported;
    }
    EXPECT_EQ(m.ReadFile(kCodes), codes_) << when;
    EXPECT_FALSE(LeftOver()) << when;
  }
  RecordProperty("kept", kept);
  RecordProperty("imported", imported);
  RecordProperty("settled", settled);
  std::cout << "kills: " << kept << " kept, " << imported << " imported, " << settled
            << " settled at the next opening; a whole import " << whole.count() << " us\n";
  EXPECT_GT(kept, 0);
  EXPECT_GT(imported, 0);
  EXPECT_GT(settled, 0);
}

}  // namespace
}  // namespace spc

// Product creation and deletion killed after every possible number of changes to the disk
// leave a data set that opens whole: a product in use always has its files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "manager/state/current_records.h"
#include "manager/studies/study_screens.h"
#include "store/sample_file.h"
#include "tests/manager/products/product_fixture.h"
#include "tests/support/data_set_check.h"

namespace spc::test {
namespace {

class CrashSafety : public ProductFixture {
 protected:
  CrashSafety() { trap.action = TrapAction::kAbandon; }

  void FormNewProduct(const std::string& name, int characteristics) {
    s = ManagerState{};
    s.trap = &trap;
    s.shared.family_code = "IRX";
    s.shared.volume_letter = "A";
    s.shared.data_root = "";
    s.shared.product_name = name;
    s.shared.product_id = "ID-7";
    s.shared.characteristic_count = static_cast<int16_t>(characteristics);
    for (int k = 1; k <= characteristics; ++k)
      s.characteristics[static_cast<size_t>(k)] = Bilateral("CHAR " + std::to_string(k));
  }

  // Runs `op` killed after n changes, for n = 0, 1, ... until it runs to its end, and checks
  // the data set after each kill. `setup` makes the data set anew before each run.
  void KillAtEveryPoint(const std::function<void()>& setup, const std::function<void()>& op) {
    for (int n = 0;; ++n) {
      SCOPED_TRACE("killed after " + std::to_string(n) + " changes");
      tpc.faults().Clear();
      files().CloseAll();
      setup();
      tpc.faults().KillAfter(n);
      try {
        op();
      } catch (const AbandonOperation&) {
      }
      const bool killed = tpc.faults().killed();
      tpc.faults().Clear();
      files().CloseAll();
      for (const std::string& p : DataSetProblems(files(), s.shared)) ADD_FAILURE() << p;
      if (!killed) break;
      ASSERT_LT(n, 200) << "the operation never ran to its end";
    }
  }

  // Two products in use, the first with two studies.
  void TwoProducts() {
    for (int product = 1; product <= 3; ++product) {
      if (files().Exists(CharName(product))) files().Delete(CharName(product));
      for (int study = 1; study <= 2; ++study)
        if (files().Exists(SampleName(product, study))) files().Delete(SampleName(product, study));
    }
    FormNewProduct("FIRST", 2);
    OpenLibrary(pc(), s);
    files().WriteFile(LibraryName(), "");
    CreateProduct(pc(), s);
    FormNewProduct("SECOND", 3);
    CreateProduct(pc(), s);
    files().CloseAll();
  }
};

TEST_F(CrashSafety, ProductCreationKilledAnywhereLeavesNoProductWithoutFiles) {
  KillAtEveryPoint([&] { TwoProducts(); },
                   [&] {
                     FormNewProduct("THIRD", 4);
                     CreateProduct(pc(), s);
                   });
}

TEST_F(CrashSafety, ProductDeletionKilledAnywhereLeavesNoProductWithoutFiles) {
  KillAtEveryPoint(
      [&] {
        TwoProducts();
        s.shared.product_number = 2;
        s.shared.study_count = 1;
        s.shared.characteristic_count = 3;
        s.product_status = "IRX";
      },
      [&] { DeleteProduct(pc(), s); });
}

}  // namespace
}  // namespace spc::test

namespace spc::test {
namespace {

// Real kills: a child process creates and deletes products without end and is killed with
// SIGKILL at a random moment; the data set it leaves must open whole, every time.
TEST_F(CrashSafety, ProductsMadeAndDeletedUnderSigkillLeaveAWholeDataSet) {
  std::mt19937 random(20261224);
  for (int run = 0; run < 200; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    files().CloseAll();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      trap.action = TrapAction::kEnd;
      for (int i = 0;; ++i) {
        FormNewProduct("P" + std::to_string(i), 1 + i % 4);
        CreateProduct(pc(), s);
        if (i % 3 == 2) {
          s.product_status = "IRX";
          s.shared.study_count = 1;
          DeleteProduct(pc(), s);
        }
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 8000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    for (const std::string& p : DataSetProblems(files(), s.shared)) ADD_FAILURE() << p;
  }
}

}  // namespace
}  // namespace spc::test

namespace spc::test {
namespace {

TEST_F(CrashSafety, StudyCreationKilledAnywhereLeavesNoStudyWithoutItsFile) {
  KillAtEveryPoint(
      [&] {
        TwoProducts();
        s.shared.product_number = 1;
        s.shared.product_name = "FIRST";
        s.shared.characteristic_count = 2;
        s.shared.study_count = 1;
        s.shared.study_number = 0;  // the entries become a new study
        s.product_status = "IRX";
        s.product_in_memory = true;
      },
      [&] { SaveStudy(pc(), s); });
}

}  // namespace
}  // namespace spc::test

namespace spc::test {
namespace {

// The disk fills up in the middle of the library record, the last write of a creation: the
// library is left as it was.
TEST_F(CrashSafety, ADiskFullInTheLibraryRecordLeavesTheLibraryAsItWas) {
  TwoProducts();
  const std::string library = Bytes(LibraryName());
  FormNewProduct("THIRD", 2);
  tpc.faults().FailPartWay("IRX-LIB.A", ENOSPC, 96);  // a host path part
  try {
    CreateProduct(pc(), s);
    ADD_FAILURE() << "the library write did not fail";
  } catch (const AbandonOperation&) {
  }
  tpc.faults().Clear();
  files().CloseAll();
  EXPECT_EQ(Bytes(LibraryName()), library);
  EXPECT_FALSE(s.product_in_memory);
  EXPECT_TRUE(DataSetProblems(files(), s.shared).empty());
}

}  // namespace
}  // namespace spc::test

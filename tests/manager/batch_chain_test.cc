// The whole unattended batch on one key script: the data manager walks the volume, the report
// program prints each chart, PK-CAP each capability report, and back, until the product menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/trim.h"
#include "manager/state/current_records.h"
#include "platform/headless.h"
#include "store/file_names.h"
#include "store/sample_file.h"
#include "tests/manager/manager_run.h"

namespace spc {
namespace {

class AnyProgram : public ProgramHost {
 public:
  bool ProgramExists(const std::string&) override { return true; }
};

class FailingTrap : public ErrorTrap {
 public:
  TrapAction Handle(int place, int code) override {
    ADD_FAILURE() << "DOS error " << code << " at " << place;
    return TrapAction::kEnd;
  }
};

class BatchChain : public test::ManagerRun {
 protected:
  BatchChain() {
    m.files().MakeDir("IRXDATA");
    m.files().MakeDir("IRXDATA\\A");
  }

  // A product whose one study holds `samples` samples; characteristic c has the flags given.
  void AddProduct(const std::vector<std::string>& flags) {
    HeadlessFrontEnd fe;
    AnyProgram host;
    Pc pc(fe, m.files(), host, [] { return std::string("06-15-1994"); }, std::nullopt, {});
    FailingTrap trap;
    ManagerState s;
    s.trap = &trap;
    s.shared.family_code = "IRX";
    s.shared.volume_letter = "A";
    s.shared.product_name = "PART " + std::to_string(++made_);
    s.shared.product_id = "ID";
    s.shared.characteristic_count = static_cast<int16_t>(flags.size());
    for (size_t k = 1; k <= flags.size(); ++k) {
      Characteristic c;
      c.name = "DIM " + std::to_string(k);
      c.units = "MM";
      c.specified_value = 10;
      c.tolerance_plus = 1;
      c.tolerance_minus = -1;
      c.digits_left = 2;
      c.digits_right = 2;
      c.multiplier = 1;
      s.characteristics[k] = c;
    }
    CreateProduct(pc, s);
    OpenSampleFile(pc, s);
    for (size_t k = 1; k <= flags[0].size(); ++k) {
      SampleRecord r;
      r.date = "06-01-1994";
      r.time = "08:00";
      for (size_t c = 0; c < flags.size(); ++c)
        r.slots.push_back(
            EncodeSlot(SampleSlot{DecodeSampleFlag(flags[c][k - 1]),
                                  {10 + 0.1f * static_cast<float>((k * 7) % 5), 0, 0, 0, 0, 0}}));
      WriteSampleRecord(pc, s, static_cast<int>(k), r);
    }
    pc.files().CloseAll();
  }
  int made_ = 0;
};

TEST_F(BatchChain, OneKeyScriptPrintsEveryCharacteristicAndReturnsToTheProductMenu) {
  AddProduct({"TTTTTTTT", "TTTTTTTT"});
  AddProduct({"TFFFFFFF"});  // one valid sample: no report
  AddProduct({"TTSTTFTT"});
  // A count left in the block by an earlier batch cut short does not carry into this one.
  SharedBlock handed = HandBack(handoff::kOrdinary);
  handed.batch_reports = 9;
  test::RunResult run = Start("\"7\" Enter", EncodeSharedBlock(handed));
  EXPECT_EQ(run.ending, test::Ending::kKeysExhausted);
  EXPECT_NE(run.screen.find("PRODUCT MENU"), std::string::npos) << run.screen;
  // The count went through the report program and PK-CAP and back, one start after another.
  EXPECT_EQ(Text(15, 49, 30), "BATCH REPORTING DONE:         ");
  EXPECT_EQ(Text(16, 49, 30), "3 REPORTS PRINTED.            ");
  EXPECT_EQ(LastBlock().batch_reports, 3);

  std::vector<std::string> names;
  for (const auto& st : m.starts()) names.push_back(st.name);
  const std::vector<std::string> round = {"IRX-REPA", "PK-CAP", "IRX-MAN"};
  std::vector<std::string> want;
  for (int i = 0; i < 3; ++i) want.insert(want.end(), round.begin(), round.end());
  EXPECT_EQ(names, want);

  // One job per characteristic: the chart as a picture, then the capability report with its
  // histogram as text.
  const auto jobs = m.printer().jobs();
  ASSERT_EQ(jobs.size(), 3u);
  const char* names_printed[] = {"PART 1", "PART 1", "PART 3"};
  const char* chars_printed[] = {"CHARACTERISTIC NO.  1  DIM 1", "CHARACTERISTIC NO.  2  DIM 2",
                                 "CHARACTERISTIC NO.  1  DIM 1"};
  for (size_t j = 0; j < jobs.size(); ++j) {
    EXPECT_EQ(jobs[j].screens.size(), 1u) << j;
    EXPECT_NE(jobs[j].bytes.find("CAPABILITY REPORT"), std::string::npos) << j;
    EXPECT_NE(jobs[j].bytes.find(names_printed[j]), std::string::npos) << j;
    EXPECT_NE(jobs[j].bytes.find(chars_printed[j]), std::string::npos) << jobs[j].bytes;
  }
  EXPECT_NE(jobs[2].bytes.find("VALID SAMPLES     : 6"), std::string::npos) << jobs[2].bytes;
}

// The message stays on the product menu until the next option is typed, whatever the count.
TEST_F(BatchChain, TheProductMenuSaysHowManyReportsWerePrinted) {
  struct Case {
    std::vector<std::vector<std::string>> products;
    const char* said;
  };
  const Case cases[] = {
      {{}, "NO REPORTS PRINTED."},
      {{{"TFFF"}}, "NO REPORTS PRINTED."},
      {{{"TTTT"}}, "1 REPORT PRINTED."},
  };
  // Each case adds its products to the volume the cases before it made.
  for (const Case& c : cases) {
    for (const auto& flags : c.products) AddProduct(flags);
    // An empty volume's message waits for a key first.
    const std::string keys = c.products.empty() ? "\"7\" Enter \"x\"" : "\"7\" Enter";
    Start(keys);
    EXPECT_EQ(Text(15, 49, 21), "BATCH REPORTING DONE:") << c.said;
    EXPECT_EQ(RightTrim(Text(16, 49, 30)), c.said);
    Start(keys + " \"0\" Enter");
    EXPECT_EQ(Text(15, 49, 30), std::string(30, ' ')) << c.said;
    EXPECT_EQ(Text(16, 49, 30), std::string(30, ' ')) << c.said;
    EXPECT_EQ(Text(13, 49, 13), "ENTER OPTION:") << c.said;
  }
}

// The printer fails as PK-CAP starts the first capability report (after the chart's picture
// and its empty lines) and the user gives that report up with F2: the first chart's job ends
// without it, and the next characteristic's chart and report make a job of their own.
TEST_F(BatchChain, ACapabilityPrintoutGivenUpEndsTheChartsJob) {
  AddProduct({"TTTTTTTT", "TTTTTTTT"});
  AddProduct({"TTTTTTTT"});
  m.printer().Fail(25, 1, 2);
  test::RunResult run = Start("\"7\" Enter F2");
  EXPECT_EQ(run.ending, test::Ending::kKeysExhausted);
  EXPECT_NE(run.screen.find("PRODUCT MENU"), std::string::npos) << run.screen;
  EXPECT_EQ(m.printer().failures(), 1);

  struct Want {
    const char* product;
    const char* characteristic;
    bool report;
  };
  const Want wants[] = {
      {"PART 1", "DIM 1", false}, {"PART 1", "DIM 2", true}, {"PART 2", "DIM 1", true}};
  const auto jobs = m.printer().jobs();
  ASSERT_EQ(jobs.size(), std::size(wants));
  for (size_t j = 0; j < jobs.size(); ++j) {
    EXPECT_EQ(jobs[j].screens.size(), 1u) << j;
    EXPECT_EQ(jobs[j].bytes.find("CAPABILITY REPORT") != std::string::npos, wants[j].report)
        << j << "\n"
        << jobs[j].bytes;
    if (!wants[j].report) continue;
    EXPECT_NE(jobs[j].bytes.find(wants[j].product), std::string::npos) << jobs[j].bytes;
    EXPECT_NE(jobs[j].bytes.find(std::string("CHARACTERISTIC NO.  ") + wants[j].characteristic[4] +
                                 "  " + wants[j].characteristic),
              std::string::npos)
        << jobs[j].bytes;
  }
}

TEST_F(BatchChain, F1DuringTheWalkStartsThePackageMenu) {
  AddProduct({"TTTT"});
  Start("\"7\" Enter F1");
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "PK-MAN");
  EXPECT_FALSE(m.starts()[0].block);
  EXPECT_TRUE(m.printer().jobs().empty());
}

}  // namespace
}  // namespace spc

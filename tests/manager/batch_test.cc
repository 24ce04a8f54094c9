// The data manager's batch walk over a volume made through the store code: which
// characteristics reach the report program, in which order, and the F1 trap.
#include "manager/batch.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "manager/products/products.h"
#include "manager/reporting.h"
#include "manager/state/current_records.h"
#include "store/file_names.h"
#include "store/sample_file.h"
#include "tests/support/manager_fixture.h"

namespace spc {
namespace {

// One study: a flag per sample for each characteristic (readings 10, 11, 12, ...), or deleted.
struct StudyPlace {
  std::vector<std::string> flags;  // [c - 1]: the flags of characteristic c, one per sample
  bool deleted = false;
};

class BatchWalk : public test::ManagerFixture {
 protected:
  // A product of `characteristics` made as the product screen saves it, with its studies.
  void AddProduct(int characteristics, const std::vector<StudyPlace>& studies) {
    ManagerState& m = s;
    m.product_status.clear();
    m.shared.product_name = "P" + std::to_string(++made_);
    m.shared.product_id = "ID";
    m.shared.characteristic_count = static_cast<int16_t>(characteristics);
    for (int k = 1; k <= characteristics; ++k) {
      Characteristic c;
      c.name = "C" + std::to_string(k);
      c.specified_value = 10;
      c.tolerance_plus = 1;
      c.tolerance_minus = 1;
      c.digits_left = 2;
      c.digits_right = 1;
      c.multiplier = 1;
      m.characteristics[static_cast<size_t>(k)] = c;
    }
    CreateProduct(pc(), m);
    for (size_t i = 0; i < studies.size(); ++i) {
      const int study = static_cast<int>(i) + 1;
      m.shared.study_number = static_cast<int16_t>(study);
      m.shared.study_count = static_cast<int16_t>(study);
      if (study > 1) CreateEmptyStudy(pc(), m);
      if (studies[i].deleted) {
        MarkStudyDeleted(pc(), m);
      } else {
        OpenSampleFile(pc(), m);
        const auto& flags = studies[i].flags;
        const size_t samples = flags.empty() ? 0 : flags[0].size();
        for (size_t k = 1; k <= samples; ++k) {
          SampleRecord r;
          r.date = "01-01-1994";
          for (int c = 0; c < characteristics; ++c)
            r.slots.push_back(
                EncodeSlot(SampleSlot{DecodeSampleFlag(flags[static_cast<size_t>(c)][k - 1]),
                                      {9.5f + k, 0, 0, 0, 0, 0}}));
          WriteSampleRecord(pc(), m, static_cast<int>(k), r);
        }
      }
      OpenLibrary(pc(), m);
      WriteProduct(pc(), m);
    }
    if (studies.empty()) {
      // No studies at all: the record says so.
      m.shared.study_count = 0;
      RemoveSampleFile(pc(), m, 1);
      OpenLibrary(pc(), m);
      WriteProduct(pc(), m);
    }
    pc().files().CloseAll();
  }

  // The state of a fresh start with the block the last program handed over.
  void Restart(const SharedBlock& block) {
    s = ManagerState{};
    s.trap = &trap;
    s.shared = block;
    s.product_status = block.family_code;
  }

  // Product menu option 7, then every round trip through the report program, until the walk
  // finishes. Returns (product, study, characteristic) of each report program start.
  std::vector<std::tuple<int, int, int>> Walk() {
    SharedBlock start = s.shared;
    Restart(start);
    s.shared.handoff_code = handoff::kBatch;
    ClearProduct(pc(), s);
    std::vector<std::tuple<int, int, int>> reports;
    for (int round = 0; round < 50; ++round) {
      try {
        EXPECT_EQ(RunBatchReporting(pc(), s), Destination::kDispatcher);
        EXPECT_EQ(s.shared.handoff_code, 0);
        EXPECT_EQ(s.shared.product_number, 0);
        // The count for the product menu, and none left in the block.
        EXPECT_EQ(s.batch_done_reports, static_cast<int>(reports.size()));
        EXPECT_EQ(s.shared.batch_reports, 0);
        return reports;
      } catch (const ProgramStart& st) {
        EXPECT_EQ(st.name, "IRX-REPA");
        std::string error;
        auto block = DecodeSharedBlock(st.block.value_or(""), error);
        if (!block) {
          ADD_FAILURE() << error;
          return reports;
        }
        EXPECT_EQ(block->handoff_code, 200);
        EXPECT_GE(block->non_deleted_count, 2);
        EXPECT_EQ(block->batch_reports, static_cast<int>(reports.size()) + 1);
        reports.emplace_back(block->product_number, block->study_number,
                             block->characteristic_number);
        last_ = *block;
        Restart(*block);  // the report program and PK-CAP hand it back unchanged
      }
    }
    ADD_FAILURE() << "the walk does not end";
    return reports;
  }

  int made_ = 0;
  SharedBlock last_;
};

TEST_F(BatchWalk, ReportsEveryCharacteristicWithTwoValidSamplesOfEachLatestStudy) {
  // Product 1: studies 1-4, study 4 deleted, so study 3 is reported; its characteristic 3 has
  // one valid sample only. Product 2 has no studies; product 3 only a deleted one; product 4
  // is deleted; product 5's only study has no sample; product 6 two characteristics.
  AddProduct(3,
             {{{"TT", "TT", "TT"}}, {{"TT", "TT", "TT"}}, {{"TTFT", "TSTT", "FTFF"}}, {{}, true}});
  AddProduct(2, {});
  AddProduct(1, {{{"TTT"}}, {{}, true}});
  s.shared.study_number = 1;
  s.shared.study_count = 1;
  OpenSampleFile(pc(), s);
  MarkStudyDeleted(pc(), s);
  AddProduct(2, {{{"TTT", "TTT"}}});
  DeleteProduct(pc(), s);
  AddProduct(1, {{{""}}});
  AddProduct(2, {{{"TF", "TT"}}, {{"FTTS", "STTT"}}});

  const std::vector<std::tuple<int, int, int>> want = {{1, 3, 1}, {1, 3, 2}, {6, 2, 1}, {6, 2, 2}};
  EXPECT_EQ(Walk(), want);
  // The last one went with its samples, mean and the corrective-action display appended.
  EXPECT_EQ(last_.retrieved_count, 4);
  EXPECT_EQ(last_.non_deleted_count, 3);
  EXPECT_FLOAT_EQ(last_.mean, (11.5f + 12.5f + 13.5f) / 3);
  EXPECT_EQ(last_.display_flags, "T ");
  EXPECT_EQ(last_.range_from, 1);
  EXPECT_EQ(last_.range_to, 4);
}

TEST_F(BatchWalk, TheLastSamplesOfTheRolloverPointOnly) {
  // Rollover 25 of 30 samples: the first five, the only valid ones of characteristic 2, are
  // outside the range, so characteristic 2 is skipped.
  AddProduct(2, {{{std::string(30, 'T'), std::string(5, 'T') + std::string(25, 'F')}}});
  const std::vector<std::tuple<int, int, int>> want = {{1, 1, 1}};
  EXPECT_EQ(Walk(), want);
  EXPECT_EQ(last_.range_from, 6);
  EXPECT_EQ(last_.range_to, 30);
}

TEST_F(BatchWalk, AMissingLatestSampleFileGivesNoReport) {
  // The record counts two studies, but the second study's file is gone: its study has no
  // sample, so the product gives no report and the walk goes on to the next.
  AddProduct(1, {{{"TTT"}}, {{"TTT"}}});
  RemoveSampleFile(pc(), s, 2);
  AddProduct(1, {{{"TT"}}});
  const std::vector<std::tuple<int, int, int>> want = {{2, 1, 1}};
  EXPECT_EQ(Walk(), want);
}

TEST_F(BatchWalk, AVolumeWithoutProductsSaysSo) {
  // Nothing to walk: the message waits for a key, then the product menu.
  tpc.Keys("x");
  EXPECT_TRUE(Walk().empty());
  EXPECT_EQ(tpc.pending_keys(), 0u);
  EXPECT_EQ(Text(12, 4, 30), std::string(30, ' '));
  EXPECT_EQ(Text(15, 20, 39), std::string(39, ' '));
}

TEST_F(BatchWalk, ShowsTheEmptyVolumeMessageAndTheF1Line) {
  s.shared.handoff_code = 200;
  EXPECT_THROW(RunBatchReporting(pc(), s), KeysExhausted);
  EXPECT_EQ(Text(12, 4, 31), "NO PRODUCTS IN SELECTED VOLUME.");
  EXPECT_EQ(Text(13, 4, 22), "ANY CHAR. TO CONTINUE.");
  EXPECT_EQ(Text(15, 20, 34), "PRESS <F1> TO EXIT BATCH REPORTING");
}

TEST_F(BatchWalk, F1LeavesForThePackageMenuOtherKeysStay) {
  AddProduct(1, {{{"TTT"}}});
  struct Case {
    const char* keys;
    std::string program;
    size_t left;
  };
  // F1 behind other keys typed during the walk is taken all the same; they stay waiting.
  const Case cases[] = {{"F1", "PK-MAN", 0},
                        {"\"x\"", "IRX-REPA", 1},
                        {"F2", "IRX-REPA", 1},
                        {"\"x\" F2 F1", "PK-MAN", 2}};
  for (const Case& c : cases) {
    ManagerState t;
    t.trap = &trap;
    t.shared = s.shared;
    ClearProduct(pc(), t);
    t.shared.handoff_code = 200;
    tpc.Keys(c.keys);
    try {
      RunBatchReporting(pc(), t);
      ADD_FAILURE() << c.keys;
    } catch (const ProgramStart& st) {
      EXPECT_EQ(st.name, c.program) << c.keys;
      EXPECT_EQ(st.block.has_value(), c.program != "PK-MAN") << c.keys;
    }
    EXPECT_EQ(tpc.pending_keys(), c.left) << c.keys;
    while (tpc.pending_keys() > 0) pc().Inkey();
  }
}

}  // namespace
}  // namespace spc

// The reporting paths of the data manager run end to end on the headless PC: from the
// samples menu, from the product menu, for the next characteristic, and the translation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/state/current_records.h"
#include "store/characteristic_record.h"
#include "store/coding.h"
#include "store/file_names.h"
#include "store/product_record.h"
#include "store/sample_file.h"
#include "tests/manager/manager_run.h"

namespace spc {
namespace {

using test::ManagerRun;

// Product 5 with two characteristics, one study; the samples are written per test.
class ReportPath : public ManagerRun {
 protected:
  // Start has to come first, because the files written afterwards go into directories it creates.
  // The sample file is left out here, so a test that needs samples must write them before its own
  // Start.
  ReportPath() {
    Start("");  // makes the data directories
    ProductRecord p;
    p.status = "IRX";
    p.name = "WIDGET";
    p.id = "W-1";
    p.characteristic_count = 2;
    p.readings_per_sample = 1;
    p.study_count = 1;
    p.sigma_basis = "A";
    p.deleted_display = "T";
    p.rollover_point = 25;
    p.corrective_display = "N";
    p.reserved = " ";
    WriteProduct(p);
    std::string chars;
    // The position in the file is the characteristic's number, so this order makes DIAMETER number
    // 1 and LENGTH number 2. Tests that move on to number 2 expect the name LENGTH.
    for (const char* name : {"DIAMETER", "LENGTH"}) {
      std::string rec(kCharacteristicRecordLength, '\0');
      Characteristic c;
      c.name = name;
      c.digits_left = 3;
      c.digits_right = 1;
      EncodeCharacteristicRecord(rec, c);
      chars += rec;
    }
    m.WriteFile("IRXDATA\\A\\IRX-5", chars);
  }

  // Rebuilds the whole library file with four blank records in front, which puts the product in
  // the fifth record and so makes it product 5. Calling it again replaces the product, as the test
  // with hidden deleted samples does.
  void WriteProduct(const ProductRecord& p) {
    std::string library(4 * kProductRecordLength, ' ');
    std::string rec(kProductRecordLength, ' ');
    EncodeProductRecord(rec, p);
    m.WriteFile("IRXDATA\\IRX-LIB.A", library + rec);
  }

  // Samples with the flags and first readings of characteristics 1 and 2.
  void WriteSamples(const std::string& flags1, const std::vector<float>& values1,
                    const std::string& flags2, const std::vector<float>& values2) {
    // A sample record has one slot per characteristic, so its length depends on the product's
    // count of two. A file written for a different count would put later samples at the wrong
    // offsets.
    const size_t length = SampleRecordLength(2);
    // The file opens with a blank record that is not a sample, so sample 1 is the second record. A
    // file holding just this record is a study without samples.
    std::string bytes(length, ' ');
    // The length of values1 sets the number of samples. The two flag strings and values2 are
    // indexed without a check and must be at least as long.
    for (size_t k = 0; k < values1.size(); ++k) {
      std::string rec(length, '\0');
      PutText(rec, kSampleDateOffset, "03-0" + std::to_string(k + 1) + "-1994", 10);
      rec[SlotOffset(1)] = flags1[k];
      PutSingle(rec, SlotOffset(1) + ReadingOffset(1), values1[k]);
      rec[SlotOffset(2)] = flags2[k];
      PutSingle(rec, SlotOffset(2) + ReadingOffset(1), values2[k]);
      bytes += rec;
    }
    m.WriteFile("IRXDATA\\A\\IRX-5.1", bytes);
  }

  // Builds the block another program would hand back, with characteristic 1 of 2 in memory. The
  // caller gets its own copy and may change it before encoding. The flags hold just the
  // deleted-samples setting, so the second character expected in the outgoing block has to come
  // from the product's corrective display.
  SharedBlock Back(int16_t code) {
    SharedBlock b = HandBack(code);
    b.characteristic_count = 2;
    b.characteristic_number = 1;
    b.characteristic_name = "DIAMETER";
    b.readings_per_sample = 1;
    b.rollover_point = 25;
    b.display_flags = "T";
    return b;
  }
};

// Sample 3 is deleted but shown, so four rows are retrieved and three count. The mean is (10 + 12
// + 11) / 3 = 11, without the 50.
TEST_F(ReportPath, PgDnHandsTheRetrievedSamplesToTheReportProgram) {
  WriteSamples("TTFT", {10, 12, 50, 11}, "TTTT", {1, 2, 3, 4});
  m.StopAt("IRX-REPA");
  Start("PgDn", EncodeSharedBlock(Back(handoff::kSamplesMenu)));
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  EXPECT_EQ(m.starts()[0].name, "IRX-REPA");
  const SharedBlock b = LastBlock();
  EXPECT_EQ(b.handoff_code, 0);
  EXPECT_EQ(b.range_from, 1);
  EXPECT_EQ(b.range_to, 4);
  EXPECT_EQ(b.retrieved_count, 4);
  EXPECT_EQ(b.non_deleted_count, 3);
  const float values[] = {10, 12, 50, 11};
  // The first sample has no predecessor and gets 0. The deleted 50 is measured against 12, giving
  // 38, but is then passed over: 11 is also measured against 12, giving 1. The average takes the
  // ranges of the non-deleted samples, (2 + 1) / 2 = 1.5.
  const float ranges[] = {0, 2, 38, 1};
  // The block's arrays are counted from 1, like the samples, while the two expected arrays are
  // counted from 0.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(b.individual_values[static_cast<size_t>(i)], values[i - 1]) << i;
    EXPECT_EQ(b.moving_ranges[static_cast<size_t>(i)], ranges[i - 1]) << i;
  }
  EXPECT_EQ(b.sample_flags[3], "F");
  EXPECT_EQ(b.mean, 11);
  EXPECT_EQ(b.average_moving_range, 1.5f);
  // The product's report settings travel: deleted samples shown, codes not shown.
  EXPECT_EQ(b.display_flags, "TN");
  EXPECT_EQ(Text(12, 20, 39), "         LOADING REPORT MODULE         ");
  EXPECT_EQ(Text(14, 34, 11), "PLEASE WAIT");
}

// With the deleted sample hidden, 11 moves up to row 3 and its range is still 1, taken against 12.
// Mean and average range equal those of the test above, so the display setting changes the rows
// and not the statistics.
TEST_F(ReportPath, DeletedSamplesHiddenLeaveNoRow) {
  // Product 5 starts after four records of 100 bytes, at offset 400. Decoding the stored record
  // keeps the other settings as the constructor wrote them.
  ProductRecord p = DecodeProductRecord(m.ReadFile("IRXDATA\\IRX-LIB.A").substr(400, 100));
  p.deleted_display = "F";
  p.corrective_display = " ";
  WriteProduct(p);
  WriteSamples("TTFT", {10, 12, 50, 11}, "TTTT", {1, 2, 3, 4});
  m.StopAt("IRX-REPA");
  SharedBlock back = Back(handoff::kSamplesMenu);
  back.display_flags = "F";
  Start("PgDn", EncodeSharedBlock(back));
  const SharedBlock b = LastBlock();
  EXPECT_EQ(b.retrieved_count, 3);
  EXPECT_EQ(b.individual_values[3], 11);
  EXPECT_EQ(b.moving_ranges[2], 2);
  EXPECT_EQ(b.moving_ranges[3], 1);
  EXPECT_EQ(b.mean, 11);
  EXPECT_EQ(b.average_moving_range, 1.5f);
  EXPECT_EQ(b.display_flags, "F ");
}

// Samples flagged F and S both fail to count, so TFS leaves one valid sample, one short of the two
// needed. The first run ends with the message on the screen; the second adds a key, which clears
// it and stays on the menu.
TEST_F(ReportPath, TwoSampleRuleKeepsTheUserOnTheSamplesMenu) {
  WriteSamples("TFS", {10, 12, 50}, "TTT", {1, 2, 3});
  Start("PgDn", EncodeSharedBlock(Back(handoff::kSamplesMenu)));
  EXPECT_EQ(Text(16, 49, 21), "2 OR MORE NON-DELETED");
  Start("PgDn x", EncodeSharedBlock(Back(handoff::kSamplesMenu)));
  EXPECT_TRUE(m.starts().empty());
  EXPECT_EQ(Text(1, 15, 12), "SAMPLES MENU");
  EXPECT_EQ(Text(15, 49, 30), std::string(30, ' '));  // no state message follows
  EXPECT_EQ(Text(16, 49, 30), std::string(30, ' '));
}

// The block comes in with characteristic 1 and must leave with number 2 and the name from the
// second record. Range 2 to 4 skips the 10 and flag S leaves out the 99, so the mean is (14 + 11)
// / 2 = 12.5 and the one range that counts is 14 - 11 = 3.
TEST_F(ReportPath, NextCharacteristicGoesStraightBackToTheReportProgram) {
  WriteSamples("TTTT", {1, 2, 3, 4}, "TTST", {10, 14, 99, 11});
  m.StopAt("IRX-REPA");
  SharedBlock back = Back(handoff::kNextCharacteristic);
  back.range_from = 2;
  back.range_to = 4;
  Start("", EncodeSharedBlock(back));
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  const SharedBlock b = LastBlock();
  EXPECT_EQ(b.handoff_code, handoff::kNextCharacteristic);
  EXPECT_EQ(b.characteristic_number, 2);
  EXPECT_EQ(b.characteristic_name.substr(0, 6), "LENGTH");
  EXPECT_EQ(b.range_from, 2);
  EXPECT_EQ(b.range_to, 4);
  EXPECT_EQ(b.retrieved_count, 3);
  EXPECT_EQ(b.mean, 12.5f);
  EXPECT_EQ(b.average_moving_range, 3);
  EXPECT_EQ(b.display_flags, "TN");
  EXPECT_EQ(Text(12, 20, 40), "       LOADING REPORT MODULE            ");
}

// Unlike the samples menu, this path goes on to the report program after the message, even though
// TFFS has one valid sample. The figures of the previous characteristic must therefore be zeroed,
// or they would be reported under the new one.
TEST_F(ReportPath, NextCharacteristicWithoutTwoValidSamplesHandsNoOldData) {
  WriteSamples("TTTT", {1, 2, 3, 4}, "TFFS", {10, 14, 99, 11});
  m.StopAt("IRX-REPA");
  SharedBlock back = Back(handoff::kNextCharacteristic);
  back.retrieved_count = 4;  // what the first characteristic's report had
  back.mean = 2.5f;
  back.average_moving_range = 1;
  back.moving_ranges[2] = 1;
  Start("", EncodeSharedBlock(back));
  EXPECT_EQ(Text(16, 49, 21), "2 OR MORE NON-DELETED");
  // The run before this ended while waiting at the message and started nothing. Here a key passes
  // the message, so the one start counted below belongs to this run.
  Start("x", EncodeSharedBlock(back));
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  const SharedBlock b = LastBlock();
  EXPECT_EQ(b.characteristic_number, 2);
  EXPECT_EQ(b.non_deleted_count, 1);
  EXPECT_EQ(b.retrieved_count, 0);
  EXPECT_EQ(b.mean, 0);
  EXPECT_EQ(b.average_moving_range, 0);
  EXPECT_EQ(b.moving_ranges[2], 0);
  EXPECT_EQ(b.display_flags, "TN");
}

// A range the user chose stays chosen across the report program: the block handed back with
// code 2 carries it, and the next report, the selection screen and the translation use it
// instead of the default range of the last 25 samples.
TEST_F(ReportPath, AChosenRangeSurvivesTheRoundTripThroughTheReportProgram) {
  // With 30 samples the default range would be 6 to 30, so 10 to 20 can come from nowhere but the
  // user's choice.
  std::string flags(30, 'T');
  std::vector<float> values;
  for (int k = 1; k <= 30; ++k) values.push_back(static_cast<float>(k));
  WriteSamples(flags, values, flags, values);
  m.StopAt("IRX-REPA");
  Start("\"3\" Enter Del Del \"10\" Enter Del Del \"20\" F4 PgDn",
        EncodeSharedBlock(Back(handoff::kSamplesMenu)));
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  SharedBlock report = LastBlock();
  // The later runs all begin from this block, so a wrong range here has to stop the test at once.
  ASSERT_EQ(report.range_from, 10);
  ASSERT_EQ(report.range_to, 20);

  // The report program hands the block back as it got it, with code 2.
  report.handoff_code = handoff::kSamplesMenu;
  const std::string back = EncodeSharedBlock(report);
  struct Case {
    const char* keys;
    const char* program;
  };
  // Both programs must receive samples 10 to 20, which is 20 - 10 + 1 = 11 rows. The list of
  // starts grows over the runs, so the latest entry is the one to look at.
  for (const Case& c : {Case{"PgDn", "IRX-REPA"}, Case{"\"7\" Enter", "PK-BASE"}}) {
    m.StopAt(c.program);
    Start(c.keys, back);
    ASSERT_FALSE(m.starts().empty());
    ASSERT_EQ(m.starts().back().name, c.program) << c.keys << m.Screen();
    const SharedBlock b = LastBlock();
    EXPECT_EQ(b.range_from, 10) << c.keys;
    EXPECT_EQ(b.range_to, 20) << c.keys;
    EXPECT_EQ(b.retrieved_count, 11) << c.keys;
  }
  // The keys end on the selection screen, so its fields can be read with the range they were
  // filled with.
  Start("\"3\" Enter", back);
  EXPECT_EQ(Text(9, 30, 2), "10") << m.Screen();
  EXPECT_EQ(Text(11, 30, 2), "20");
}

TEST_F(ReportPath, TranslationTestsForPkBase) {
  WriteSamples("TTT", {10, 12, 11}, "TTT", {1, 2, 3});
  m.StopAt("PK-BASE");
  Start("\"7\" Enter", EncodeSharedBlock(Back(handoff::kSamplesMenu)));
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  EXPECT_EQ(m.starts()[0].name, "PK-BASE");
  const SharedBlock b = LastBlock();
  EXPECT_EQ(b.handoff_code, handoff::kTranslation);
  EXPECT_EQ(b.retrieved_count, 3);
  EXPECT_EQ(b.mean, 11);

  // The list still holds the start from the first run, so a size of 1 after the second run means
  // that the missing program added none.
  m.Uninstall("PK-BASE");
  Start("\"7\" Enter", EncodeSharedBlock(Back(handoff::kSamplesMenu)));
  EXPECT_EQ(m.starts().size(), 1u);  // nothing more was started
  EXPECT_EQ(Text(25, 3, 36), "SYSTEM ERROR #  53  AT LINE #  500 .");
}

// The two-sample rule of the reports does not hold back the translation: with no samples it still
// starts, and gets a count of 0 and an upper limit of 0.
TEST_F(ReportPath, TranslationPassesAStudyWithoutSamplesSilently) {
  m.WriteFile("IRXDATA\\A\\IRX-5.1", std::string(SampleRecordLength(2), ' '));
  m.StopAt("PK-BASE");
  Start("\"7\" Enter", EncodeSharedBlock(Back(handoff::kSamplesMenu)));
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  EXPECT_EQ(LastBlock().retrieved_count, 0);
  EXPECT_EQ(LastBlock().range_to, 0);
}

// A single sample is enough here, as data entry does not apply the two-sample rule.
TEST_F(ReportPath, DataEntryFromTheSamplesMenu) {
  WriteSamples("T", {1}, "T", {1});
  m.StopAt("PK-ENT");
  Start("\"1\" Enter", EncodeSharedBlock(Back(handoff::kSamplesMenu)));
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  EXPECT_EQ(m.starts()[0].name, "PK-ENT");
  EXPECT_EQ(Text(12, 20, 40), "       LOADING DATA ENTRY MODULE        ");
  EXPECT_EQ(Text(14, 34, 11), "Please Wait");
}

// Three runs from the same block: the first stops at the list, the second goes back with F2, and
// the third replaces the offered number with 2. For LENGTH the mean is (20 + 10 + 30) / 3 = 20 and
// the average range is (10 + 20) / 2 = 15.
TEST_F(ReportPath, ProductMenuOptionSixChoosesTheCharacteristic) {
  WriteSamples("TTT", {1, 2, 3}, "TTT", {20, 10, 30});
  m.StopAt("IRX-REPA");
  // Code 400 leaves the product in memory on the product menu.
  Start("\"6\" Enter", EncodeSharedBlock(Back(handoff::kZone)));
  EXPECT_EQ(Text(13, 2, 17), "        CHAR. NO.");
  EXPECT_EQ(Text(16, 10, 20), " 2             LENGT");
  Start("\"6\" Enter F2", EncodeSharedBlock(Back(handoff::kZone)));
  EXPECT_TRUE(m.starts().empty());
  EXPECT_EQ(Text(14, 2, 14), "<PgDn> STUDIES");  // the menu drawn anew
  Start("\"6\" Enter Backspace \"2\" Enter", EncodeSharedBlock(Back(handoff::kZone)));
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  const SharedBlock b = LastBlock();
  EXPECT_EQ(b.characteristic_number, 2);
  EXPECT_EQ(b.mean, 20);
  EXPECT_EQ(b.average_moving_range, 15);
}

TEST_F(ReportPath, ARangeChosenForOneProductIsNotUsedForTheNext) {
  // Product 6: one characteristic, three samples; it is listed after product 5.
  ProductRecord p = DecodeProductRecord(m.ReadFile("IRXDATA\\IRX-LIB.A").substr(400, 100));
  std::string library = m.ReadFile("IRXDATA\\IRX-LIB.A");
  p.name = "GADGET";
  p.characteristic_count = 1;
  std::string rec(kProductRecordLength, ' ');
  EncodeProductRecord(rec, p);
  // Appending one record makes this product number 6, and its characteristic and sample files
  // carry that number in their names.
  m.WriteFile("IRXDATA\\IRX-LIB.A", library + rec);
  // The first 100 bytes are the DIAMETER record, which is all that a product with one
  // characteristic needs.
  m.WriteFile("IRXDATA\\A\\IRX-6", m.ReadFile("IRXDATA\\A\\IRX-5").substr(0, 100));
  std::string samples(SampleRecordLength(1), ' ');
  for (float v : {5.0f, 7.0f, 12.0f}) {
    std::string sample(static_cast<size_t>(SampleRecordLength(1)), '\0');
    PutText(sample, kSampleDateOffset, "04-01-1994", 10);
    sample[SlotOffset(1)] = 'T';
    PutSingle(sample, SlotOffset(1) + ReadingOffset(1), v);
    samples += sample;
  }
  m.WriteFile("IRXDATA\\A\\IRX-6.1", samples);
  WriteSamples("TTTT", {1, 2, 3, 4}, "TTTT", {1, 2, 3, 4});
  m.StopAt("IRX-REPA");
  // Range 2 to 3 chosen for product 5; then product 6 retrieved and reported.
  Start("\"3\" Enter Del \"2\" Enter Del \"3\" F4 F2 F2 \"2\" Enter \"6\" Enter PgDn PgDn PgDn",
        EncodeSharedBlock(Back(handoff::kSamplesMenu)));
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  const SharedBlock b = LastBlock();
  EXPECT_EQ(b.product_name.substr(0, 6), "GADGET");
  // Product 6 gets its own default range, 1 to 3, with the mean (5 + 7 + 12) / 3 = 8. Had the
  // range 2 to 3 carried over, there would be two rows and a mean of 9.5.
  EXPECT_EQ(b.range_from, 1);
  EXPECT_EQ(b.range_to, 3);
  EXPECT_EQ(b.retrieved_count, 3);
  EXPECT_EQ(b.mean, 8);
}

// A purge cut off after the sample file was replaced leaves the new corrective file beside
// the old one. The product menu's ways to data entry and to the reports settle it first, as
// the samples menu does, so that no code is read from or written to the old numbering.
TEST_F(ReportPath, ProductMenuPathsFinishAnInterruptedPurgeFirst) {
  // Each sample has 45 bytes of codes. The new file lacks the block of 2s, as if sample 2 had been
  // purged, so the old sample 3 is now number 2.
  const std::string old_codes = std::string(45, '1') + std::string(45, '2') + std::string(45, '3');
  const std::string new_codes = std::string(45, '1') + std::string(45, '3');
  struct Case {
    const char* keys;
    const char* program;
  };
  const Case cases[] = {{"\"5\" Enter Enter", "PK-ENT"}, {"\"6\" Enter Enter Enter", "IRX-REPA"}};
  for (const Case& c : cases) {
    // The sample file already holds the two remaining samples, which is the state after its
    // replacement. All three files are written again for each case because the run before has
    // finished the purge.
    WriteSamples("TT", {1, 3}, "TT", {1, 3});
    m.WriteFile("IRXDATA\\A\\IRXX-5.1", old_codes);
    m.WriteFile("IRXDATA\\A\\IxxX-5.1", new_codes);
    m.StopAt(c.program);
    const size_t started = m.starts().size();
    Start(c.keys, EncodeSharedBlock(Back(handoff::kZone)));
    ASSERT_EQ(m.starts().size(), started + 1) << c.program << m.Screen();
    EXPECT_EQ(m.starts().back().name, c.program);
    // The new codes must stand under the regular name and the temporary file must be gone.
    EXPECT_EQ(m.ReadFile("IRXDATA\\A\\IRXX-5.1"), new_codes) << c.program;
    EXPECT_FALSE(m.Exists("IRXDATA\\A\\IxxX-5.1")) << c.program;
  }
}

// Study number 0 stands for no study in memory. The message has to come up in place of the
// characteristic list, even though a product is loaded.
TEST_F(ReportPath, ProductMenuOptionSixChecksFirst) {
  SharedBlock b = Back(handoff::kZone);
  b.study_number = 0;
  Start("\"6\" Enter", EncodeSharedBlock(b));
  EXPECT_EQ(Text(15, 49, 18), "NO STUDY IN MEMORY");
}

}  // namespace
}  // namespace spc

/*
 * Checks how sample records become the rows, mean and moving ranges a report works from. The
 * calculation is tested on a block filled by hand, the retrieval on a sample file written byte by
 * byte. Control runs from a default or chosen range, through opening the file and counting the
 * non-deleted samples, to copying rows and calculating; PrepareReportData does the whole path. The
 * steps hand everything on in the shared block, so several tests plant old values there first to
 * prove that they are cleared.
 */
#include "manager/reporting/report_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/state/current_records.h"
#include "store/coding.h"
#include "store/sample_file.h"
#include "tests/manager/studies/study_fixture.h"

namespace spc::test {
namespace {

// Rows 1..n of a block from flags and first readings, as a retrieval leaves them.
SharedBlock Rows(const std::string& flags, const std::vector<float>& values, int valid) {
  // Index 0 stays unused: values[0] goes to row 1, reading 1. The number of valid rows is passed
  // in, not counted from the flags, so the two must agree: "TTFT" goes with 3.
  SharedBlock b;
  for (size_t i = 0; i < values.size(); ++i) {
    b.sample_flags[i + 1] = std::string(1, flags[i]);
    b.readings[i + 1][1] = values[i];
  }
  b.retrieved_count = static_cast<int16_t>(values.size());
  b.non_deleted_count = static_cast<int16_t>(valid);
  return b;
}

// A T row gets its distance from the T row before it, and these ranges alone are averaged. A
// deleted row gets a range too but is no base for the next: with 10, 12, 50 (F) and 11 the ranges
// are 2, 38 and |11 - 12| = 1, the mean is 33 / 3 = 11 and the average (2 + 1) / 2 = 1.5. An S row
// has neither a range nor a share in the mean.
TEST(MeanAndMovingRanges, WorkedCases) {
  struct Case {
    const char* name;
    std::string flags;
    std::vector<float> values;
    int valid;
    std::vector<float> ranges;  // rows 1..n
    float mean;
    float average_range;
  };
  const Case cases[] = {
      {"deleted shown", "TTFT", {10, 12, 50, 11}, 3, {0, 2, 38, 1}, 11, 1.5f},
      {"deleted hidden", "TTT", {10, 12, 11}, 3, {0, 2, 1}, 11, 1.5f},
      {"skipped first", "STT", {5, 7, 10}, 2, {0, 0, 3}, 8.5f, 3},
      // A flag that is no flag counts as deleted: a range against the row before, no mean.
      {"unknown flag", "TXT", {10, 40, 12}, 2, {0, 30, 2}, 11, 2},
      {"empty flag", "T T", {4, 9, 6}, 2, {0, 5, 2}, 5, 2},
      // Michelson's first ten determinations of the speed of light (km/s - 299000):
      // sum 9130, mean 913; moving ranges 110 160 170 140 80 100 30 0 100, sum 890.
      {"published",
       "TTTTTTTTTT",
       {850, 740, 900, 1070, 930, 850, 950, 980, 980, 880},
       10,
       {0, 110, 160, 170, 140, 80, 100, 30, 0, 100},
       913,
       static_cast<float>(890.0 / 9)},
  };
  for (const Case& c : cases) {
    SharedBlock b = Rows(c.flags, c.values, c.valid);
    ComputeMeanAndMovingRanges(b);
    for (size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(b.individual_values[i + 1], c.values[i]) << c.name << " row " << i + 1;
      EXPECT_EQ(b.moving_ranges[i + 1], c.ranges[i]) << c.name << " row " << i + 1;
    }
    EXPECT_EQ(b.mean, c.mean) << c.name;
    EXPECT_EQ(b.average_moving_range, c.average_range) << c.name;
  }
}

TEST(MeanAndMovingRanges, SumsInDoubleResultsSingle) {
  // In single precision 2^24 + 1 is 2^24 again: the sum would lose both ones.
  SharedBlock b = Rows("TTT", {16777216.0f, 1, 1}, 3);
  ComputeMeanAndMovingRanges(b);
  EXPECT_EQ(b.mean, 5592406.0f);  // 16777218 / 3
  // The ranges are 16777215 and 0; half their sum still fits a float exactly.
  EXPECT_EQ(b.average_moving_range, 8388607.5f);
}

TEST(MeanAndMovingRanges, NoRangeIsLeftFromAnEarlierRetrieval) {
  SharedBlock b = Rows("STST", {5, 6, 7, 8}, 2);
  // With 99 in every element beforehand, one that the calculation passes over would show. Row 4 is
  // measured from row 2, across the S row: 8 - 6 = 2.
  b.moving_ranges.fill(99);
  ComputeMeanAndMovingRanges(b);
  EXPECT_EQ(b.moving_ranges[1], 0);  // S row
  EXPECT_EQ(b.moving_ranges[2], 0);  // the first T row
  EXPECT_EQ(b.moving_ranges[3], 0);  // S row
  EXPECT_EQ(b.moving_ranges[4], 2);
  EXPECT_EQ(b.moving_ranges[5], 0);  // past the rows
  EXPECT_EQ(b.moving_ranges[100], 0);
}

// A study of 2 characteristics and 2 readings per sample whose records are built byte by
// byte: flags and readings of characteristic 2 are the ones retrieved.
class Retrieval : public StudyFixture {
 protected:
  Retrieval() {
    SetProduct(5, 2, 1);
    s.shared.study_number = 1;
    s.shared.characteristic_number = 2;
    s.shared.readings_per_sample = 2;
    s.shared.rollover_point = 25;
    s.shared.display_flags = "T";
  }

  // Sample records with characteristic 2's flag and readings (reading 2 = reading 1 + 0.5);
  // characteristic 1 always "T" with 1000.
  void WriteSamples(const std::string& flags, const std::vector<float>& values) {
    // The header fills one whole record of L() bytes, so sample k begins at byte k * L().
    std::string bytes(static_cast<size_t>(L()), '\0');
    EncodeStudyHeader(bytes, StudyHeader{{"HDR", "", ""}});
    for (size_t k = 0; k < values.size(); ++k) {
      std::string rec(static_cast<size_t>(L()), '\0');
      // The day part is just the sample number and may pass 31, so a date tells which sample it
      // came from: sample 36 has 02-36-1994.
      PutText(rec, kSampleDateOffset,
              "02-" + std::string(k < 9 ? "0" : "") + std::to_string(k + 1) + "-1994", 10);
      PutText(rec, kSampleTimeOffset, "08:00", 5);
      PutText(rec, kSampleCommentOffset, "C" + std::to_string(k + 1), 20);
      rec[SlotOffset(1)] = 'T';
      PutSingle(rec, SlotOffset(1) + ReadingOffset(1), 1000);
      rec[SlotOffset(2)] = flags[k];
      PutSingle(rec, SlotOffset(2) + ReadingOffset(1), values[k]);
      PutSingle(rec, SlotOffset(2) + ReadingOffset(2), values[k] + 0.5f);
      PutSingle(rec, SlotOffset(2) + ReadingOffset(3), 77);  // past the readings per sample
      bytes += rec;
    }
    files().WriteFile(SampleName(1), bytes);
  }
};

TEST_F(Retrieval, RowsFollowTheDeletedSamplesDisplay) {
  // Samples 1, 2 and 4 are valid, which makes the count 3 under both settings. X is treated as
  // deleted: shown, it comes back as F; hidden, it drops out with sample 3. The S sample keeps its
  // row either way.
  WriteSamples("TTFTSX", {10, 12, 50, 11, 3, 60});
  s.shared.range_from = 1;
  s.shared.range_to = 6;
  struct Case {
    const char* display;
    std::string flags;  // of the rows
    std::vector<float> values;
  };
  const Case cases[] = {
      {"T", "TTFTSF", {10, 12, 50, 11, 3, 60}},
      {"F", "TTTS", {10, 12, 11, 3}},
  };
  for (const Case& c : cases) {
    s.shared.display_flags = c.display;
    OpenSampleFile(pc(), s);
    EXPECT_EQ(CountNonDeleted(pc(), s), 3) << c.display;
    RetrieveSamples(pc(), s);
    ASSERT_EQ(s.shared.retrieved_count, static_cast<int16_t>(c.values.size())) << c.display;
    EXPECT_EQ(s.shared.non_deleted_count, 3);
    for (size_t i = 0; i < c.values.size(); ++i) {
      const size_t row = i + 1;
      EXPECT_EQ(s.shared.sample_flags[row], std::string(1, c.flags[i])) << c.display << row;
      EXPECT_EQ(s.shared.readings[row][1], c.values[i]) << c.display << row;
      EXPECT_EQ(s.shared.readings[row][2], c.values[i] + 0.5f) << c.display << row;
      // The 77 on file is the third reading of samples that have two, and must not be copied.
      EXPECT_EQ(s.shared.readings[row][3], 0) << c.display << row;
    }
  }
  // Deleted samples hidden: the texts of row 3 are those of sample 4.
  EXPECT_EQ(s.shared.sample_texts[3][0], "02-04-1994");
  EXPECT_EQ(s.shared.sample_texts[3][1], "08:00");
  EXPECT_EQ(s.shared.sample_texts[3][2], "C4" + std::string(18, ' '));
}

TEST_F(Retrieval, NoRetrievalFillsMoreThanAHundredRows) {
  std::string flags(130, 'T');
  std::vector<float> values(130);
  for (int k = 0; k < 130; ++k) values[static_cast<size_t>(k)] = static_cast<float>(k + 1);
  WriteSamples(flags, values);
  // Samples 11 to 130 are 120, over the limit of 100 rows, and the count stops at 100 too. Each
  // value equals its sample number, so 110 in row 100 shows that the first hundred of the range
  // were taken.
  s.shared.range_from = 11;
  s.shared.range_to = 130;
  OpenSampleFile(pc(), s);
  EXPECT_EQ(CountNonDeleted(pc(), s), 100);
  RetrieveSamples(pc(), s);
  EXPECT_EQ(s.shared.retrieved_count, 100);
  EXPECT_EQ(s.shared.readings[100][1], 110);
}

// The range is the last rollover_point samples, starting at samples - rollover + 1 but not below
// 1. 60 samples with 25 start at 60 - 25 + 1 = 36; 10 with 25 would give -14 and start at 1; 150
// with 300, held at 100, start at 51. No samples give 0 to 0.
TEST_F(Retrieval, DefaultRangeFollowsTheRolloverPoint) {
  struct Case {
    int samples;
    int rollover;
    int from, to;
  };
  // A stored rollover point outside 1-100 (a damaged record) is held at 1 or 100, so the
  // default range is never empty nor wider than 100 samples.
  const Case cases[] = {{60, 25, 36, 60},    {10, 25, 1, 10},    {25, 25, 1, 25},
                        {0, 25, 0, 0},       {60, 0, 60, 60},    {60, -5, 60, 60},
                        {150, 300, 51, 150}, {150, 100, 51, 150}};
  for (const Case& c : cases) {
    WriteSamples(std::string(static_cast<size_t>(c.samples), 'T'),
                 std::vector<float>(static_cast<size_t>(c.samples), 1));
    s.shared.rollover_point = static_cast<int16_t>(c.rollover);
    // Left over from another study: with no samples, the dates and the count must be emptied.
    s.shared.range_start_date = "X";
    s.shared.non_deleted_count = 9;
    DefaultSampleRange(pc(), s);
    EXPECT_EQ(s.shared.range_from, c.from) << c.samples;
    EXPECT_EQ(s.shared.range_to, c.to) << c.samples;
    EXPECT_EQ(s.sample_count, c.samples);
    EXPECT_EQ(s.shared.study_user_field1.substr(0, 3), "HDR");
    if (c.samples == 0) {
      EXPECT_EQ(s.shared.range_start_date, "");
      EXPECT_EQ(s.shared.range_end_date, "");
      EXPECT_EQ(s.shared.non_deleted_count, 0);
    }
  }
  // 60 samples dated 02-01.. : sample 36's and sample 60's dates.
  WriteSamples(std::string(60, 'T'), std::vector<float>(60, 1));
  s.shared.rollover_point = 25;
  DefaultSampleRange(pc(), s);
  EXPECT_EQ(s.shared.range_start_date, "02-36-1994");
  EXPECT_EQ(s.shared.range_end_date, "02-60-1994");
}

TEST_F(Retrieval, PrepareRetrievesAndCalculates) {
  // No range is chosen, so the default covers all four samples. The deleted 50 takes a row but no
  // part in the results. The file is closed again on return.
  WriteSamples("TTFT", {10, 12, 50, 11});
  EXPECT_TRUE(PrepareReportData(pc(), s));
  EXPECT_EQ(s.shared.range_from, 1);
  EXPECT_EQ(s.shared.range_to, 4);
  EXPECT_EQ(s.shared.retrieved_count, 4);
  EXPECT_EQ(s.shared.mean, 11);
  EXPECT_EQ(s.shared.average_moving_range, 1.5f);
  EXPECT_FALSE(pc().files().IsOpen(kSampleFile));
}

// Two T samples are the least that give a moving range. With fewer, PrepareReportData returns
// false and clears the results left in the block; an empty study with kTranslation does so without
// the message.
TEST_F(Retrieval, TooFewValidSamplesShowTheMessageAndHandNothingOn) {
  struct Case {
    std::string flags;  // empty: a study without samples
    int16_t code;
    bool message;
  };
  const Case cases[] = {
      {"TFS", 0, true}, {"", 0, true}, {"", handoff::kTranslation, false}, {"TFF", 22, true}};
  for (const Case& c : cases) {
    WriteSamples(c.flags, std::vector<float>(c.flags.size(), 4));
    s.shared.handoff_code = c.code;
    // What an earlier characteristic left.
    s.shared.retrieved_count = 30;
    s.shared.mean = 7;
    s.shared.average_moving_range = 2;
    s.shared.moving_ranges[2] = 5;
    s.message_code = 0;
    // One key answers the message. None is supplied where no message is expected, because a wait
    // for one would then throw KeysExhausted.
    tpc.Keys(c.message ? "x" : "");
    EXPECT_FALSE(PrepareReportData(pc(), s)) << c.flags;
    EXPECT_EQ(tpc.pending_keys(), 0u) << c.flags;
    EXPECT_EQ(s.message_code, c.message ? 3 : 0) << c.flags;
    EXPECT_EQ(s.shared.retrieved_count, 0) << c.flags;
    EXPECT_EQ(s.shared.mean, 0) << c.flags;
    EXPECT_EQ(s.shared.average_moving_range, 0) << c.flags;
    EXPECT_EQ(s.shared.moving_ranges[2], 0) << c.flags;
    for (int row = 16; row <= 19; ++row) EXPECT_EQ(Text(row, 49, 30), std::string(30, ' '));
  }
}

TEST_F(Retrieval, TwoSamplesMessage) {
  // With no key to read, the wait throws while the message is still up, which leaves it on the
  // screen for the checks.
  tpc.Keys("");
  try {
    ShowTwoSamplesMessage(pc());
  } catch (const KeysExhausted&) {
  }
  EXPECT_EQ(Text(16, 49, 21), "2 OR MORE NON-DELETED");
  EXPECT_EQ(Text(17, 49, 17), "SAMPLES REQUIRED.");
  EXPECT_EQ(Text(19, 49, 20), "ANY KEY TO CONTINUE.");
}

TEST_F(Retrieval, BatchCodesStopAfterTheCount) {
  WriteSamples("TTT", {1, 2, 3});
  // For these codes three valid samples are counted, yet no row is retrieved and the result is
  // false.
  for (int16_t code : {int16_t{200}, int16_t{220}}) {
    s.shared.handoff_code = code;
    s.shared.retrieved_count = 0;
    EXPECT_FALSE(PrepareReportData(pc(), s));
    EXPECT_EQ(s.shared.non_deleted_count, 3);
    EXPECT_EQ(s.shared.retrieved_count, 0);
  }
}

TEST_F(Retrieval, AChosenRangeIsKept) {
  WriteSamples("TTTTTT", {1, 2, 4, 8, 16, 32});
  // Without this mark the default range 1 to 6 would replace 2 to 4. The values 2, 4 and 8 give a
  // mean of 14 / 3 and ranges of 2 and 4, average 3.
  s.shared.range_chosen = 1;
  s.shared.range_from = 2;
  s.shared.range_to = 4;
  EXPECT_TRUE(PrepareReportData(pc(), s));
  EXPECT_EQ(s.shared.retrieved_count, 3);
  EXPECT_EQ(s.shared.mean, static_cast<float>(14.0 / 3));
  EXPECT_EQ(s.shared.average_moving_range, 3);
}

}  // namespace
}  // namespace spc::test

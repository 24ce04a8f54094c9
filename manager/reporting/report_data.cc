/*
 * Brings one characteristic's samples from the sample file into the rows of the shared block and
 * derives their mean and moving ranges. Each step leaves its result in the block for the next: the
 * range bounds steer the reads, and the row count and the count of valid samples steer the
 * calculation. A sample file must therefore be open before samples are counted or retrieved, and
 * the rows filled before the calculation. PrepareReportData runs the steps in that order and stops
 * early when there is nothing to calculate.
 */
#include "manager/reporting/report_data.h"

#include <algorithm>
#include <vector>

#include "manager/state/current_records.h"
#include "stats/individuals.h"
#include "store/file_names.h"
#include "store/sample_file.h"
#include "ui/edit_field.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr int16_t kBatchAlternative = 220;  // treated as batch reporting; no program sets it

// Only a first character "F" hides deleted samples; an empty or blank setting shows them.
bool DeletedSamplesShown(const SharedBlock& b) {
  return b.display_flags.substr(0, 1) != "F";
}

}  // namespace

void DefaultSampleRange(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  OpenSampleFile(pc, s);
  ReadStudyHeader(pc, s);
  const StudyRange study = StoreOf(pc, s).ReadDefaultRange(b.rollover_point);
  s.sample_count = study.sample_count;
  b.range_from = static_cast<int16_t>(study.range.from);
  b.range_to = static_cast<int16_t>(study.range.to);
  b.range_start_date = study.start_date;
  b.range_end_date = study.end_date;
  // With samples present the count keeps its earlier value until CountNonDeleted runs.
  if (study.sample_count == 0) b.non_deleted_count = 0;
}

int RetrievalEnd(const SharedBlock& b) {
  return LastRetrievedSample(b.range_from, b.range_to);
}

int CountNonDeleted(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  int count = 0;
  for (const SampleRecord& r : StoreOf(pc, s).ReadSamples(b.range_from, RetrievalEnd(b)))
    if (FlagOf(r, b.characteristic_number) == SampleFlag::kValid) ++count;
  b.non_deleted_count = static_cast<int16_t>(count);
  return count;
}

void RetrieveSamples(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  const std::vector<SampleRecord> records =
      StoreOf(pc, s).ReadSamples(b.range_from, RetrievalEnd(b));
  const std::vector<RetrievedSample> samples =
      RetrieveCharacteristic(records, b.range_from, b.characteristic_number, b.readings_per_sample,
                             DeletedSamplesShown(b));
  // Counted over the records as read, not over the rows, so the result does not depend on which
  // samples are displayed.
  int valid = 0;
  for (const SampleRecord& r : records)
    if (FlagOf(r, b.characteristic_number) == SampleFlag::kValid) ++valid;
  int n = 0;
  for (const RetrievedSample& sample : samples) {
    ++n;
    const size_t row = static_cast<size_t>(n);
    b.sample_texts[row] = {sample.date, sample.time, sample.comment};
    SetRowFlag(b, n, sample.flag);
    b.readings[row] = {};
    // The rows of the block count readings from 1 and the sample from 0: its readings[0] lands in
    // [row][1], the value the mean is made from.
    for (int j = 1; j <= kMaxReadings; ++j)
      b.readings[row][static_cast<size_t>(j)] = sample.readings[static_cast<size_t>(j) - 1];
  }
  b.non_deleted_count = static_cast<int16_t>(valid);
  // Rows above n keep their earlier contents, so readers must stop at this count.
  b.retrieved_count = static_cast<int16_t>(n);
}

void ComputeMeanAndMovingRanges(SharedBlock& b) {
  const int n = std::clamp<int>(b.retrieved_count, 0, kMaxSamples);
  std::vector<SampleFlag> flags;
  std::vector<float> values;
  for (int i = 1; i <= n; ++i) {
    const auto row = static_cast<size_t>(i);
    flags.push_back(RowFlag(b, i));
    values.push_back(b.readings[row][1]);
    b.individual_values[row] = b.readings[row][1];
  }
  // Three valid rows of 10, 12 and 11 give a mean of 11, moving ranges 0, 2 and 1, and an average
  // moving range of 3 / 2 = 1.5.
  const IndividualsSummary summary = MeanAndMovingRanges(flags, values, b.non_deleted_count);
  b.mean = summary.mean;
  b.average_moving_range = summary.average_moving_range;
  // Every moving range is written afresh: none is left from an earlier retrieval.
  b.moving_ranges.fill(0.0f);
  for (int i = 1; i <= n; ++i)
    b.moving_ranges[static_cast<size_t>(i)] = summary.moving_ranges[static_cast<size_t>(i) - 1];
}

void ClearReportData(SharedBlock& b) {
  b.retrieved_count = 0;
  b.mean = 0;
  b.average_moving_range = 0;
  b.moving_ranges.fill(0.0f);
}

void ShowTwoSamplesMessage(Pc& pc) {
  TextDisplay& d = pc.display();
  d.PrintAt(16, 49, "2 OR MORE NON-DELETED");
  d.PrintAt(17, 49, "SAMPLES REQUIRED.");
  d.PrintAt(19, 49, "ANY KEY TO CONTINUE.");
  GetKey(pc);
  for (int row = 16; row <= 19; ++row) BlankPanelRow(pc, row);
}

bool PrepareReportData(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  if (s.shared.range_chosen) {
    OpenSampleFile(pc, s);
  } else {
    DefaultSampleRange(pc, s);
    if (s.sample_count == 0) {
      ClearReportData(b);
      if (b.handoff_code == handoff::kTranslation) return false;
      s.message_code = 3;
      ShowTwoSamplesMessage(pc);
      return false;
    }
  }
  CountNonDeleted(pc, s);
  // Tested before the two-sample rule, so these hand-offs get the count without a message that
  // waits for a key.
  if (b.handoff_code == handoff::kBatch || b.handoff_code == kBatchAlternative) return false;
  // One valid sample has no moving range, and the average's divisor, count less one, would be 0.
  if (b.non_deleted_count < 2) {
    ClearReportData(b);
    s.message_code = 3;
    ShowTwoSamplesMessage(pc);
    return false;
  }
  RetrieveSamples(pc, s);
  ComputeMeanAndMovingRanges(b);
  pc.files().CloseAll();
  return true;
}

}  // namespace spc

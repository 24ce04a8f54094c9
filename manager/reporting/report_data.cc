#include "manager/reporting/report_data.h"

#include <algorithm>
#include <vector>

#include "manager/reporting/report_parameters.h"
#include "manager/state/current_records.h"
#include "stats/individuals.h"
#include "store/file_names.h"
#include "store/retrieval.h"
#include "store/sample_file.h"
#include "ui/edit_field.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr int16_t kBatchAlternative = 220;  // treated as batch reporting; no program sets it

}  // namespace

void DefaultSampleRange(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  OpenSampleFile(pc, s);
  ReadStudyHeader(pc, s);
  s.sample_count = CountSamples(pc, s);
  const int ns = s.sample_count;
  if (ns == 0) {
    b.range_from = 0;
    b.range_to = 0;
    b.non_deleted_count = 0;
    b.range_start_date.clear();
    b.range_end_date.clear();
    return;
  }
  b.range_from = static_cast<int16_t>(std::max(ns - UsableRolloverPoint(b.rollover_point) + 1, 1));
  b.range_to = static_cast<int16_t>(ns);
  b.range_start_date = ReadSampleRecord(pc, s, b.range_from).date;
  b.range_end_date = ReadSampleRecord(pc, s, ns).date;
}

int RetrievalEnd(const SharedBlock& b) {
  return RetrievalEnd(b.range_from, b.range_to);
}

int CountNonDeleted(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  int count = 0;
  for (const SampleRecord& r : StoreOf(pc, s).ReadSamples(b.range_from, RetrievalEnd(b)))
    if (FlagIn(r, b.characteristic_number) == SampleFlag::kValid) ++count;
  b.non_deleted_count = static_cast<int16_t>(count);
  return count;
}

void RetrieveSamples(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  const int c = b.characteristic_number;
  const int readings = std::clamp<int>(b.readings_per_sample, 0, kMaxReadings);
  const bool show_deleted = DeletedSamplesShown(b.display_flags);
  int valid = 0;
  int n = 0;
  for (const SampleRecord& r : StoreOf(pc, s).ReadSamples(b.range_from, RetrievalEnd(b))) {
    const SampleFlag flag = FlagIn(r, c);
    if (flag == SampleFlag::kValid) ++valid;
    if (!GivesRow(flag, show_deleted)) continue;
    ++n;
    const size_t row = static_cast<size_t>(n);
    b.sample_texts[row] = {r.date, r.time, r.comment};
    SetRowFlag(b, n, flag);
    b.readings[row] = {};
    if (static_cast<size_t>(c) <= r.slots.size() && c >= 1) {
      const SampleSlot slot = DecodeSlot(r.slots[static_cast<size_t>(c) - 1]);
      for (int j = 1; j <= readings; ++j)
        b.readings[row][static_cast<size_t>(j)] = slot.readings[j - 1];
    }
  }
  b.non_deleted_count = static_cast<int16_t>(valid);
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
  if (b.handoff_code == handoff::kBatch || b.handoff_code == kBatchAlternative) return false;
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

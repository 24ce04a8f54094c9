// The rules of a retrieval: which samples of a sample range a report or an export reads, and
// which of them give a characteristic a row. The data manager's retrieval into the shared
// block and PK-BASE's export of every characteristic follow the same ones.
#pragma once

#include <string_view>

#include "store/records.h"
#include "store/sample_file.h"

namespace spc {

// The last sample a retrieval of from..to reads: the range's end, but never more than 100
// samples from its start, as the arrays of the shared block hold no more.
int RetrievalEnd(int from, int to);

// Characteristic c's flag in a sample record: "T" valid, "S" skipped, any other byte deleted;
// deleted too when the record has no slot c.
SampleFlag FlagIn(const SampleRecord& record, int characteristic);

// Whether deleted samples are retrieved: the deleted samples display (the first display flag)
// is anything but "F".
bool DeletedSamplesShown(std::string_view display_flags);

// Whether a sample with this flag gives a row: every one but a deleted sample while deleted
// samples are not shown.
constexpr bool GivesRow(SampleFlag flag, bool deleted_shown) {
  return flag != SampleFlag::kDeleted || deleted_shown;
}

}  // namespace spc

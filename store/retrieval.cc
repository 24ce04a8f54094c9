/*
 * Stateless rules that cap a sample range, read one flag and test the display setting.
 */
#include "store/retrieval.h"

#include <algorithm>

#include "store/shared_block.h"

namespace spc {

int RetrievalEnd(int from, int to) {
  // Both ends are inclusive, hence the -1: 51..250 ends at 150.
  return std::min(to, from + kMaxSamples - 1);
}

SampleFlag FlagIn(const SampleRecord& record, int characteristic) {
  // Characteristics count from 1, slots from 0; testing for values below 1 first keeps a negative
  // number from wrapping in the cast.
  if (characteristic < 1 || static_cast<size_t>(characteristic) > record.slots.size())
    return SampleFlag::kDeleted;
  return DecodeSampleFlag(record.slots[static_cast<size_t>(characteristic) - 1][kSlotFlagOffset]);
}

bool DeletedSamplesShown(std::string_view display_flags) {
  // Empty flags count as shown.
  return display_flags.substr(0, 1) != "F";
}

}  // namespace spc

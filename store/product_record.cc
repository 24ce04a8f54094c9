/*
 * Converts a product between its fixed-offset record bytes and the fields held in memory. Both
 * directions use the same offsets and widths, so a layout change has to reach both functions
 * together. They are not exact inverses: decoding limits the three counts, while encoding stores
 * the numbers it is given, so decoding a damaged record and encoding it again replaces its bad
 * counts.
 */
#include "store/product_record.h"

#include <algorithm>

#include "store/coding.h"
#include "store/shared_block.h"

namespace spc {

// Patches the caller's buffer in place, so the old record must already be in it if the bytes past
// the known fields are to survive.
void EncodeProductRecord(std::string& record, const ProductRecord& p) {
  PutText(record, kProductStatusOffset, p.status, kProductStatusWidth);
  PutText(record, kProductNameOffset, p.name, kProductNameWidth);
  PutText(record, kProductIdOffset, p.id, kProductIdWidth);
  PutText(record, kUserField1LabelOffset, p.user_labels[0], kUserFieldLabelWidth);
  PutText(record, kUserField2LabelOffset, p.user_labels[1], kUserFieldLabelWidth);
  PutText(record, kUserField3LabelOffset, p.user_labels[2], kUserFieldLabelWidth);
  PutInt16(record, kCharacteristicCountOffset, p.characteristic_count);
  PutInt16(record, kReadingsPerSampleOffset, p.readings_per_sample);
  PutInt16(record, kStudyCountOffset, p.study_count);
  PutText(record, kSigmaBasisOffset, p.sigma_basis, 1);
  PutText(record, kDeletedDisplayOffset, p.deleted_display, 1);
  PutInt16(record, kRolloverPointOffset, p.rollover_point);
  PutText(record, kCorrectiveDisplayOffset, p.corrective_display, 1);
  PutText(record, kProductReservedOffset, p.reserved, 1);
}

ProductRecord DecodeProductRecord(const std::string& record) {
  ProductRecord p;
  p.status = GetText(record, kProductStatusOffset, kProductStatusWidth);
  p.name = GetText(record, kProductNameOffset, kProductNameWidth);
  p.id = GetText(record, kProductIdOffset, kProductIdWidth);
  p.user_labels[0] = GetText(record, kUserField1LabelOffset, kUserFieldLabelWidth);
  p.user_labels[1] = GetText(record, kUserField2LabelOffset, kUserFieldLabelWidth);
  p.user_labels[2] = GetText(record, kUserField3LabelOffset, kUserFieldLabelWidth);
  // A negative count (a damaged record) counts as none; readings per sample beyond what a
  // sample slot holds count as a full slot, so that the shared block can carry them.
  p.characteristic_count = std::max<int16_t>(GetInt16(record, kCharacteristicCountOffset), 0);
  // A stored 9 becomes 6 and a stored -2 becomes 0.
  p.readings_per_sample =
      std::clamp<int16_t>(GetInt16(record, kReadingsPerSampleOffset), 0, kMaxReadings);
  p.study_count = std::max<int16_t>(GetInt16(record, kStudyCountOffset), 0);
  p.sigma_basis = GetText(record, kSigmaBasisOffset, 1);
  p.deleted_display = GetText(record, kDeletedDisplayOffset, 1);
  // Taken as stored, negative values included, unlike the counts above.
  p.rollover_point = GetInt16(record, kRolloverPointOffset);
  p.corrective_display = GetText(record, kCorrectiveDisplayOffset, 1);
  p.reserved = GetText(record, kProductReservedOffset, 1);
  return p;
}

}  // namespace spc

/*
 * Converts calibration results and gage entries to and from fixed-width text records held in
 * memory; reading and writing the files is left to the caller. Encoding and decoding of a transfer
 * use the same offsets and widths, so a layout change must reach both. Gage setters overwrite
 * fields in place and leave the record's length alone.
 */
#include "store/gage_files.h"

#include "basic/number_text.h"
#include "store/coding.h"

namespace spc {

std::array<std::string, transfer_record::kPerTransfer> EncodeTransferGroup(
    const TransferBlock& block) {
  using namespace transfer_record;
  std::array<std::string, kPerTransfer> group;
  // Blanks go in first because the fields don't cover a whole record: bytes 102-109 of the first
  // and 90-109 of the others keep this fill.
  for (std::string& rec : group) rec.assign(kLength, ' ');
  std::string& first = group[0];
  first[kMarkerN] = 'N';
  first[kMarker3] = '3';
  PutText(first, kStudyName, StudyTypeName(block.study_type), kResultTextWidth);
  PutText(first, kResultA, block.result_a, kResultTextWidth);
  // Result F shares the first record with A, out of letter order, in a narrower field.
  PutText(first, kResultF, block.result_f, kShortResultTextWidth);
  PutText(group[1], kFirstResult, block.result_b, kResultTextWidth);
  PutText(group[1], kSecondResult, block.result_c, kResultTextWidth);
  PutText(group[2], kFirstResult, block.result_d, kResultTextWidth);
  PutText(group[2], kSecondResult, block.result_e, kResultTextWidth);
  return group;
}

void GageRecord::SetId(std::string_view text) {
  PutText(bytes, gage_record::kId, text, gage_record::kIdWidth);
}

void GageRecord::SetDescription(std::string_view text) {
  PutText(bytes, gage_record::kDescription, text, gage_record::kDescriptionWidth);
}

void GageRecord::SetReceivesTransfers(bool on) {
  bytes[gage_record::kTransferFlag] = on ? kTransfersOn : kTransfersOff;
}

void GageRecord::MarkEmpty() {
  bytes[gage_record::kStatus] = kEmptyGage;
  SetId("");
  SetDescription("");
  // A blank is neither Y nor N, so receives_transfers() is false for a deleted gage.
  bytes[gage_record::kTransferFlag] = ' ';
}

GageRecord NewGageRecord(std::string_view id, std::string_view description, bool receives) {
  GageRecord g;
  g.bytes[gage_record::kStatus] = kGageInUse;
  g.SetId(id);
  g.SetDescription(description);
  g.SetReceivesTransfers(receives);
  return g;
}

TransferGroup DecodeTransferGroup(std::string_view bytes) {
  using namespace transfer_record;
  std::string group(bytes.substr(0, static_cast<size_t>(kGroupLength)));
  // Padding to 330 bytes keeps the substr calls below in range on short input. With 200 bytes, the
  // second record keeps 90 of its own and the third, starting at 220, is all blanks.
  group.resize(static_cast<size_t>(kGroupLength), ' ');
  const std::string first = group.substr(0, kLength);
  const std::string second = group.substr(kLength, kLength);
  const std::string third = group.substr(2 * kLength, kLength);
  TransferGroup g;
  g.marks = first.substr(kMarkerN, 2);
  g.study_name = GetText(first, kStudyName, kResultTextWidth);
  g.result_a = GetText(first, kResultA, kResultTextWidth);
  g.result_f = GetText(first, kResultF, kShortResultTextWidth);
  g.result_b = GetText(second, kFirstResult, kResultTextWidth);
  g.result_c = GetText(second, kSecondResult, kResultTextWidth);
  g.result_d = GetText(third, kFirstResult, kResultTextWidth);
  g.result_e = GetText(third, kSecondResult, kResultTextWidth);
  return g;
}

std::string TransferFileName(int gage) {
  return "CALX-" + NumText(gage);
}

}  // namespace spc

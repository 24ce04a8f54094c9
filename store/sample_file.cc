/*
 * Converts the fixed-width records of a study's sample file to structs and back. The record
 * encoders overwrite fields in a buffer the caller has already sized, while the decoders build new
 * values. Slots cross the record level as raw bytes; EncodeSlot and DecodeSlot handle their flag
 * and readings, and FlagOf looks at the flag byte alone.
 */
#include "store/sample_file.h"

#include "store/coding.h"

namespace spc {

void EncodeStudyHeader(std::string& record, const StudyHeader& header) {
  PutText(record, kStudyField1Offset, header.user_fields[0], kStudyFieldWidth);
  PutText(record, kStudyField2Offset, header.user_fields[1], kStudyFieldWidth);
  PutText(record, kStudyField3Offset, header.user_fields[2], kStudyFieldWidth);
}

StudyHeader DecodeStudyHeader(const std::string& record) {
  StudyHeader h;
  h.user_fields[0] = GetPaddedText(record, kStudyField1Offset, kStudyFieldWidth);
  h.user_fields[1] = GetPaddedText(record, kStudyField2Offset, kStudyFieldWidth);
  h.user_fields[2] = GetPaddedText(record, kStudyField3Offset, kStudyFieldWidth);
  return h;
}

void EncodeSampleRecord(std::string& record, const SampleRecord& sample) {
  PutText(record, kSampleDateOffset, sample.date, kSampleDateWidth);
  PutText(record, kSampleTimeOffset, sample.time, kSampleTimeWidth);
  PutText(record, kSampleCommentOffset, sample.comment, kSampleCommentWidth);
  // The index is from 0 but SlotOffset counts from 1: slots[1] belongs to characteristic 2 and
  // lands at 50 + 25 = 75.
  for (size_t i = 0; i < sample.slots.size(); ++i) {
    PutText(record, SlotOffset(static_cast<int>(i) + 1), sample.slots[i], kSlotWidth);
  }
}

SampleRecord DecodeSampleRecord(const std::string& record, int characteristics) {
  SampleRecord r;
  r.date = GetPaddedText(record, kSampleDateOffset, kSampleDateWidth);
  r.time = GetPaddedText(record, kSampleTimeOffset, kSampleTimeWidth);
  r.comment = GetPaddedText(record, kSampleCommentOffset, kSampleCommentWidth);
  for (int c = 1; c <= characteristics; ++c)
    r.slots.push_back(GetText(record, SlotOffset(c), kSlotWidth));
  return r;
}

std::string EncodeSlot(const SampleSlot& slot) {
  std::string bytes(kSlotWidth, '\0');
  bytes[kSlotFlagOffset] = SampleFlagByte(slot.flag);
  // Reading 6 starts at 4 x 6 - 3 = 21 and its four bytes end the 25-byte slot exactly.
  for (int j = 1; j <= kMaxReadings; ++j) PutSingle(bytes, ReadingOffset(j), slot.readings[j - 1]);
  return bytes;
}

SampleSlot DecodeSlot(std::string_view slot) {
  SampleSlot s;
  s.flag = DecodeSampleFlag(slot[kSlotFlagOffset]);
  for (int j = 1; j <= kMaxReadings; ++j)
    s.readings[j - 1] = DecodeSingle(slot.data() + ReadingOffset(j));
  return s;
}

SampleFlag FlagOf(const SampleRecord& sample, int characteristic) {
  // Keep the test for values below 1: for 0 the unsigned subtraction below would wrap to a huge
  // index.
  if (characteristic < 1 || static_cast<size_t>(characteristic) > sample.slots.size())
    return SampleFlag::kDeleted;
  const std::string& slot = sample.slots[static_cast<size_t>(characteristic) - 1];
  // An empty slot has no flag byte to index, so it counts as deleted too.
  return slot.empty() ? SampleFlag::kDeleted : DecodeSampleFlag(slot[kSlotFlagOffset]);
}

bool IsDeletedStudyMark(std::string_view sample_date) {
  // A date shorter than the mark is simply unequal, since substr stops at the end of the text.
  return sample_date.substr(0, kDeletedStudyMark.size()) == kDeletedStudyMark;
}

}  // namespace spc

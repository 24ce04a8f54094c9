/*
 * Reads and writes the sample file of a study, turning fixed-offset records into structs and back.
 * A study is opened as file 3 first, and the read, write and count routines then work on that open
 * file. Updates read the old record, replace its fields and write it back, so bytes outside the
 * fields survive. A deleted study keeps a file, whose first sample record carries a mark in its
 * date.
 */
#include "store/sample_file.h"

#include <algorithm>
#include <cstdint>

#include "basic/rounding.h"
#include "platform/trap.h"
#include "store/coding.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/record_io.h"

namespace spc {
namespace {

constexpr int64_t kHeaderRecord = 1;
constexpr int kMarkerSample = 1;  // record 2 carries the deleted-study mark

// A negative count is taken as 0, which gives the bare 50 bytes before the first slot; 3
// characteristics give 125.
int RecordLength(const ManagerState& s) {
  return SampleRecordLength(std::max<int>(s.shared.characteristic_count, 0));
}

// The record length file 3 was opened with, or the product's when it is not open.
int OpenRecordLength(Pc& pc, const ManagerState& s) {
  // The length used at opening wins over the current characteristic count, because record
  // positions in the open file depend on it.
  int length = pc.files().record_length(kSampleFile);
  return length > 0 ? length : RecordLength(s);
}

// Record `record` of file 3; zero bytes when the read failed and the trap went on.
std::string GetSampleRecord(Pc& pc, ManagerState& s, int64_t record, Place place) {
  return GetRecord(pc, s, kSampleFile, record, static_cast<size_t>(OpenRecordLength(pc, s)), place);
}

void PutRecord(Pc& pc, ManagerState& s, int64_t record, const std::string& bytes, Place place) {
  Guarded(*s.trap, PlaceNumber(place), [&] { pc.files().Put(kSampleFile, record, bytes); });
}

}  // namespace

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
  // SlotOffset counts from 1, the vector from 0: slots[0] goes to offset 50, slots[1] to 75. The
  // loop is bounded by the slots given, so the caller must make sure the record has room for them.
  for (size_t i = 0; i < sample.slots.size(); ++i) {
    PutText(record, SlotOffset(static_cast<int>(i) + 1), sample.slots[i], kSlotWidth);
  }
}

SampleRecord DecodeSampleRecord(const std::string& record, int characteristics) {
  SampleRecord r;
  r.date = GetPaddedText(record, kSampleDateOffset, kSampleDateWidth);
  r.time = GetPaddedText(record, kSampleTimeOffset, kSampleTimeWidth);
  r.comment = GetPaddedText(record, kSampleCommentOffset, kSampleCommentWidth);
  // Slots stay raw bytes because they hold binary singles; DecodeSlot turns one into a flag and
  // readings.
  for (int c = 1; c <= characteristics; ++c)
    r.slots.push_back(GetText(record, SlotOffset(c), kSlotWidth));
  return r;
}

std::string EncodeSlot(const SampleSlot& slot) {
  std::string bytes(kSlotWidth, '\0');
  bytes[kSlotFlagOffset] = slot.flag;
  // Readings start at offsets 1, 5, 9, 13, 17 and 21, so with the flag at 0 they fill all 25
  // bytes.
  for (int j = 1; j <= kMaxReadings; ++j) PutSingle(bytes, ReadingOffset(j), slot.readings[j - 1]);
  return bytes;
}

SampleSlot DecodeSlot(std::string_view slot) {
  SampleSlot s;
  s.flag = slot[kSlotFlagOffset];
  for (int j = 1; j <= kMaxReadings; ++j)
    s.readings[j - 1] = DecodeSingle(slot.data() + ReadingOffset(j));
  return s;
}

bool IsDeletedStudyMark(std::string_view sample_date) {
  // Comparing the first three characters accepts the blank-padded date as read from the file. A
  // shorter text gives a shorter piece, which does not match.
  return sample_date.substr(0, kDeletedStudyMark.size()) == kDeletedStudyMark;
}

void OpenSampleFile(Pc& pc, ManagerState& s) {
  OpenSampleFile(pc, s, s.shared.study_number);
}

void OpenSampleFile(Pc& pc, ManagerState& s, int study) {
  const std::string name = SampleFileName(s.shared, s.shared.product_number, study);
  // Taken from the shared block, so the product's characteristic count must be loaded before its
  // study is opened.
  const int length = RecordLength(s);
  Guarded(*s.trap, PlaceNumber(Place::kOpenSampleFile),
          [&] { pc.files().OpenRandom(kSampleFile, name, length); });
}

void ReadStudyHeader(Pc& pc, ManagerState& s) {
  std::string bytes;
  // Uses TryGetRecord directly because GetSampleRecord would hide a failure as zero bytes, and
  // those would then overwrite the user fields in memory.
  if (!TryGetRecord(pc, s, kSampleFile, kHeaderRecord, static_cast<size_t>(OpenRecordLength(pc, s)),
                    Place::kReadStudyHeader, bytes))
    return;
  StudyHeader h = DecodeStudyHeader(bytes);
  s.shared.study_user_field1 = h.user_fields[0];
  s.shared.study_user_field2 = h.user_fields[1];
  s.shared.study_user_field3 = h.user_fields[2];
}

StudyHeader ReadStudyHeaderRecord(Pc& pc, ManagerState& s) {
  return DecodeStudyHeader(GetSampleRecord(pc, s, kHeaderRecord, Place::kReadStudyHeader));
}

void WriteStudyHeader(Pc& pc, ManagerState& s) {
  // Read first so that the bytes from offset 30 on go back unchanged.
  std::string bytes = GetSampleRecord(pc, s, kHeaderRecord, Place::kReadStudyHeader);
  EncodeStudyHeader(bytes, StudyHeader{{s.shared.study_user_field1, s.shared.study_user_field2,
                                        s.shared.study_user_field3}});
  PutRecord(pc, s, kHeaderRecord, bytes, Place::kWriteStudyHeader);
}

SampleRecord ReadSampleRecord(Pc& pc, ManagerState& s, int sample) {
  std::string bytes = GetSampleRecord(pc, s, int64_t{sample} + 1, Place::kReadSampleRecord);
  // The slot count comes from the record itself: 125 bytes hold (125 - 50) / 25 = 3. The size test
  // comes first because the unsigned subtraction would wrap for a record under 50 bytes.
  const size_t slots =
      bytes.size() > kFirstSlotOffset ? (bytes.size() - kFirstSlotOffset) / kSlotWidth : 0;
  return DecodeSampleRecord(bytes, static_cast<int>(slots));
}

void WriteSampleRecord(Pc& pc, ManagerState& s, int sample, const SampleRecord& record) {
  const int64_t number = int64_t{sample} + 1;
  std::string bytes = GetSampleRecord(pc, s, number, Place::kReadSampleRecord);
  SampleRecord fitted = record;
  // Slots past the record's end belong to no characteristic of this product.
  const size_t room =
      bytes.size() > kFirstSlotOffset ? (bytes.size() - kFirstSlotOffset) / kSlotWidth : 0;
  // Cutting the surplus keeps EncodeSampleRecord inside the buffer. With fewer slots than room,
  // the remaining ones keep what the file held.
  if (fitted.slots.size() > room) fitted.slots.resize(room);
  EncodeSampleRecord(bytes, fitted);
  PutRecord(pc, s, number, bytes, Place::kWriteSampleRecord);
}

int CountSamples(Pc& pc, ManagerState& s) {
  int64_t length = 0;
  if (!Guarded(*s.trap, PlaceNumber(Place::kCountSamples),
               [&] { length = pc.files().Lof(kSampleFile); }))
    return 0;
  // 1250 bytes at record length 125 are 10 records, so 9 samples after the header.
  const int records =
      RoundHalfEven(static_cast<double>(length) / static_cast<double>(OpenRecordLength(pc, s)));
  // An empty file, created by opening a missing one, holds no header either.
  return records > 0 ? records - 1 : 0;
}

std::string ReadMarkerText(Pc& pc, ManagerState& s) {
  // A study without samples has no record 2; it reads as zero bytes, which are not the mark.
  std::string bytes = GetSampleRecord(pc, s, kMarkerSample + 1, Place::kReadDeletedMarker);
  return GetPaddedText(bytes, kSampleDateOffset, kSampleDateWidth);
}

bool IsDeletedStudy(Pc& pc, ManagerState& s) {
  return IsDeletedStudyMark(ReadMarkerText(pc, s));
}

bool IsDeletedStudy(Pc& pc, ManagerState& s, int study) {
  OpenSampleFile(pc, s, study);
  return IsDeletedStudy(pc, s);
}

void RemoveSampleFile(Pc& pc, ManagerState& s) {
  RemoveSampleFile(pc, s, s.shared.study_number);
}

void RemoveSampleFile(Pc& pc, ManagerState& s, int study) {
  // The file to delete may be the one open as file 3.
  pc.files().Close(kSampleFile);
  const std::string name = SampleFileName(s.shared, s.shared.product_number, study);
  // Deleting a missing file would end the program in the system-error message.
  if (!pc.files().Exists(name)) return;
  Guarded(*s.trap, PlaceNumber(Place::kDeleteSampleFile), [&] { pc.files().Delete(name); });
}

void CreateEmptyStudy(Pc& pc, ManagerState& s) {
  // Cleared before the header is written, since WriteStudyHeader takes its fields from the shared
  // block. Sample records already in an existing file are not removed here, which is why
  // MarkStudyDeleted deletes the file first.
  s.shared.study_user_field1.clear();
  s.shared.study_user_field2.clear();
  s.shared.study_user_field3.clear();
  OpenSampleFile(pc, s);
  WriteStudyHeader(pc, s);
}

void MarkStudyDeleted(Pc& pc, ManagerState& s) {
  RemoveSampleFile(pc, s);
  CreateEmptyStudy(pc, s);
  SampleRecord marker;
  marker.date = std::string(kDeletedStudyMark);
  // Empty slots are blank-padded on encoding, so the marker record has a blank flag for each
  // characteristic instead of zero bytes. CountSamples counts this record as one sample, so a
  // count alone does not show that a study is deleted.
  marker.slots.resize(static_cast<size_t>(std::max<int>(s.shared.characteristic_count, 0)));
  WriteSampleRecord(pc, s, kMarkerSample, marker);
  pc.files().Close(kSampleFile);
}

}  // namespace spc

// The sample file of a study: record 1 is the study header, record k + 1 holds sample k with
// a 25-byte slot per characteristic. Record length 25 x N + 50 for N characteristics.
// The file operations are the data store's (store/data_store.h).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.h"
#include "store/shared_block.h"

namespace spc {

// Study header (record 1): three 10-byte study user fields; offsets 30..L-1 are not used.
inline constexpr size_t kStudyFieldWidth = 10;
inline constexpr size_t kStudyField1Offset = 0;
inline constexpr size_t kStudyField2Offset = 10;
inline constexpr size_t kStudyField3Offset = 20;

// Sample record (record k + 1). Offsets 35..49 belong to no field.
inline constexpr size_t kSampleDateOffset = 0;
inline constexpr size_t kSampleDateWidth = 10;
inline constexpr size_t kSampleTimeOffset = 10;
inline constexpr size_t kSampleTimeWidth = 5;
inline constexpr size_t kSampleCommentOffset = 15;
inline constexpr size_t kSampleCommentWidth = 20;
inline constexpr size_t kFirstSlotOffset = 50;

// Characteristic slot: flag, then readings 1..6 as IEEE singles.
inline constexpr size_t kSlotWidth = 25;
inline constexpr size_t kSlotFlagOffset = 0;
inline constexpr size_t kSlotFirstReadingOffset = 1;
inline constexpr size_t kReadingWidth = 4;

// The sample date of record 2 that marks a deleted study.
inline constexpr std::string_view kDeletedStudyMark = "DLT";

// Offset of characteristic c's slot (c = 1..N) in a sample record.
inline constexpr size_t SlotOffset(int characteristic) {
  return kFirstSlotOffset + kSlotWidth * static_cast<size_t>(characteristic - 1);
}
// Offset of reading j (j = 1..6) inside a slot: 4j - 3.
inline constexpr size_t ReadingOffset(int reading) {
  return kSlotFirstReadingOffset + kReadingWidth * static_cast<size_t>(reading - 1);
}

struct StudyHeader {
  std::array<std::string, 3> user_fields;  // 10 wide each once decoded
};

// One characteristic of one sample.
struct SampleSlot {
  SampleFlag flag = SampleFlag::kValid;
  std::array<float, kMaxReadings> readings{};  // readings 1..6 at [0..5]
};

struct SampleRecord {
  std::string date;                // mm-dd-yyyy, or "DLT" in record 2 of a deleted study
  std::string time;                // 5
  std::string comment;             // 20
  std::vector<std::string> slots;  // the 25-byte slot of characteristic c at [c - 1], raw
};

// Replaces the three user fields in a record buffer of at least 30 bytes; the rest is kept.
void EncodeStudyHeader(std::string& record, const StudyHeader& header);
StudyHeader DecodeStudyHeader(const std::string& record);

// Replaces date, time, comment and the slots given in a record buffer of at least
// SampleRecordLength(slots) bytes; slots beyond those given and offsets 35..49 are kept.
// Each slot is cut or blank-padded to 25 bytes, each text to its width.
void EncodeSampleRecord(std::string& record, const SampleRecord& sample);
// The fields of a record of `characteristics` slots (the buffer must be long enough).
SampleRecord DecodeSampleRecord(const std::string& record, int characteristics);

std::string EncodeSlot(const SampleSlot& slot);
// A slot of at least 25 bytes.
SampleSlot DecodeSlot(std::string_view slot);

// Characteristic c's flag in a sample; deleted when the record has no slot for c.
SampleFlag FlagOf(const SampleRecord& sample, int characteristic);

// Whether a sample date is the deleted-study mark (its first three characters are "DLT").
bool IsDeletedStudyMark(std::string_view sample_date);

}  // namespace spc

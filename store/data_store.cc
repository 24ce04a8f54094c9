/*
 * Reads and writes the fixed-length records of the library, characteristic, sample, corrective
 * action and volume label files. Each kind of file has a file number that an Open call must set up
 * before records are read or written by it. File operations run inside Run with the place they
 * belong to, and the result tells whether they succeeded. Short or failed record reads through
 * TryGet and ReadSamples are filled with zero bytes, so the decoders get whole records. Most
 * writers first read the stored record and encode over it.
 */
#include "store/data_store.h"

#include <algorithm>
#include <utility>

#include "basic/rounding.h"
#include "store/characteristic_record.h"
#include "store/coding.h"
#include "store/retrieval.h"
#include "store/volume_labels.h"

namespace spc {
namespace {

// The header takes the first record of a sample file, so sample k is record k + 1 throughout.
constexpr int64_t kHeaderRecord = 1;
constexpr int kMarkerSample = 1;  // record 2 carries the deleted-study mark

// Slots a sample record of `length` bytes holds.
size_t SlotsIn(size_t length) {
  // Part of a slot at the end is not counted. A record that ends at or before the first slot has
  // none, and the test keeps the unsigned subtraction from wrapping.
  return length > kFirstSlotOffset ? (length - kFirstSlotOffset) / kSlotWidth : 0;
}

}  // namespace

int UsableRolloverPoint(int stored) {
  return std::clamp(stored, kRolloverMin, kRolloverMax);
}

// The last samples, as many as the usable rollover point: 40 samples with a point of 25 give 16 to
// 40, while 10 samples give 1 to 10 because the start is held at 1.
SampleRange DefaultSampleRangeOf(int sample_count, int rollover_point) {
  if (sample_count <= 0) return {};
  return {std::max(sample_count - UsableRolloverPoint(rollover_point) + 1, 1), sample_count};
}

// The first record is taken as sample number first, so the caller must pass records that follow
// each other without gaps from there.
std::vector<RetrievedSample> RetrieveCharacteristic(std::span<const SampleRecord> records,
                                                    int first, int characteristic,
                                                    int readings_per_sample, bool deleted_shown) {
  const int readings = std::clamp(readings_per_sample, 0, kMaxReadings);
  std::vector<RetrievedSample> out;
  int number = first;
  for (const SampleRecord& r : records) {
    // The number moves on before a deleted sample is skipped, so the others keep their own:
    // records from 5 with the second deleted give samples 5 and 7.
    const int sample = number++;
    const SampleFlag flag = FlagIn(r, characteristic);
    if (flag == SampleFlag::kDeleted && !deleted_shown) continue;
    RetrievedSample s{sample, r.date, r.time, r.comment, flag, {}};
    // A characteristic without a slot in the record still yields its sample, with the readings
    // left at their initial values.
    if (characteristic >= 1 && static_cast<size_t>(characteristic) <= r.slots.size()) {
      const SampleSlot slot = DecodeSlot(r.slots[static_cast<size_t>(characteristic) - 1]);
      for (int j = 0; j < readings; ++j)
        s.readings[static_cast<size_t>(j)] = slot.readings[static_cast<size_t>(j)];
    }
    out.push_back(std::move(s));
  }
  return out;
}

DataStore::DataStore(Pc& pc, ErrorTrap& trap, Volume volume, StorePlaces places)
    : pc_(pc), trap_(trap), volume_(std::move(volume)), places_(places) {}

bool DataStore::Open(int number, const std::string& name, int length, Place place) {
  return Run(place, [&] { pc_.files().OpenRandom(number, name, length); });
}

// Gives at least length bytes whether the read succeeds or not. After a failure they are all zero,
// so the result is what tells a failed read from a record past the end of the file.
bool DataStore::TryGet(int number, int64_t record, size_t length, Place place, std::string& bytes) {
  bytes.clear();
  const bool read = Run(place, [&] { bytes = pc_.files().Get(number, record); });
  if (!read) bytes.clear();
  if (bytes.size() < length) bytes.resize(length, '\0');
  return read;
}

// Drops the result of the read: a failure looks like a record of zero bytes. Callers that must
// know use TryGet.
std::string DataStore::Get(int number, int64_t record, size_t length, Place place) {
  std::string bytes;
  TryGet(number, record, length, place, bytes);
  return bytes;
}

bool DataStore::Put(int number, int64_t record, const std::string& bytes, Place place) {
  return Run(place, [&] { pc_.files().Put(number, record, bytes); });
}

// Gives -1 when the length cannot be read, so that a failure differs from an empty file.
// CountProducts and CountSamples turn it into 0, while CountCharacteristics passes it on.
int DataStore::CountRecords(int number, Place place) {
  int64_t length = 0;
  if (!Run(place, [&] { length = pc_.files().Lof(number); })) return -1;
  return static_cast<int>(RecordCount(length, pc_.files().record_length(number)));
}

// A file that is not there counts as removed, so the result is false just when a deletion fails.
bool DataStore::RemoveIfPresent(const std::string& name, Place place) {
  if (!Exists(name)) return true;
  return Run(place, [&] { pc_.files().Delete(name); });
}

// The product library.

void DataStore::OpenLibrary() {
  Open(kLibraryFile, LibraryFileName(volume_), kProductRecordLength, places_.open_library);
}

// On failure the caller's record is left as it was. ProductAt instead decodes zero bytes then.
bool DataStore::ReadProduct(int product, ProductRecord& record) {
  std::string bytes;
  if (!TryGet(kLibraryFile, product, kProductRecordLength, places_.read_product, bytes))
    return false;
  record = DecodeProductRecord(bytes);
  return true;
}

ProductRecord DataStore::ProductAt(int product) {
  return DecodeProductRecord(
      Get(kLibraryFile, product, kProductRecordLength, places_.read_product));
}

void DataStore::WriteProduct(int product, const ProductRecord& record) {
  // Starts from the stored record, so bytes that EncodeProductRecord does not set are written back
  // as they were.
  std::string bytes = Get(kLibraryFile, product, kProductRecordLength, places_.read_product);
  EncodeProductRecord(bytes, record);
  Put(kLibraryFile, product, bytes, places_.write_product);
}

int DataStore::CountProducts() {
  return std::max(CountRecords(kLibraryFile, places_.count_products), 0);
}

// Characteristics.

void DataStore::OpenCharacteristics(int product) {
  Open(kCharacteristicFile, CharacteristicFileName(volume_, product), kCharacteristicRecordLength,
       places_.open_characteristics);
}

bool DataStore::ReadCharacteristic(int characteristic, Characteristic& c) {
  std::string bytes;
  if (!TryGet(kCharacteristicFile, characteristic, kCharacteristicRecordLength,
              places_.read_characteristic, bytes))
    return false;
  c = DecodeCharacteristicRecord(bytes);
  return true;
}

Characteristic DataStore::CharacteristicAt(int characteristic) {
  return DecodeCharacteristicRecord(Get(kCharacteristicFile, characteristic,
                                        kCharacteristicRecordLength, places_.read_characteristic));
}

bool DataStore::WriteCharacteristic(int characteristic, const Characteristic& c) {
  // The unused bytes of the record are kept by the encoder, so they have to be read before the
  // record is put back.
  std::string bytes = Get(kCharacteristicFile, characteristic, kCharacteristicRecordLength,
                          places_.read_characteristic);
  EncodeCharacteristicRecord(bytes, c);
  return Put(kCharacteristicFile, characteristic, bytes, places_.write_characteristic);
}

int DataStore::CountCharacteristics(Place place) {
  return CountRecords(kCharacteristicFile, place);
}

void DataStore::RemoveCharacteristicFile(int product) {
  // The file is closed first, so that it is not deleted while open under this number.
  Close(kCharacteristicFile);
  // A product whose characteristic file is missing can still be deleted.
  RemoveIfPresent(CharacteristicFileName(volume_, product), places_.delete_characteristics);
}

// Samples.

size_t DataStore::SampleLength() const {
  // The length the sample file was opened with, not one worked out anew, so reads and writes match
  // the open file. Without a positive length it falls back to a record with no slots.
  const int length = pc_.files().record_length(kSampleFile);
  return static_cast<size_t>(length > 0 ? length : SampleRecordLength(0));
}

// The record length depends on the number of characteristics, so it must be the number the file
// was written with. Another number would put the record boundaries in the wrong places.
void DataStore::OpenSamples(int product, int study, int characteristics) {
  Open(kSampleFile, SampleFileName(volume_, product, study),
       SampleRecordLength(std::max(characteristics, 0)), places_.open_samples);
}

bool DataStore::ReadStudyHeader(StudyHeader& header) {
  std::string bytes;
  if (!TryGet(kSampleFile, kHeaderRecord, SampleLength(), places_.read_study_header, bytes))
    return false;
  header = DecodeStudyHeader(bytes);
  return true;
}

StudyHeader DataStore::StudyHeaderAt() {
  return DecodeStudyHeader(
      Get(kSampleFile, kHeaderRecord, SampleLength(), places_.read_study_header));
}

void DataStore::WriteStudyHeader(const StudyHeader& header) {
  std::string bytes = Get(kSampleFile, kHeaderRecord, SampleLength(), places_.read_study_header);
  EncodeStudyHeader(bytes, header);
  Put(kSampleFile, kHeaderRecord, bytes, places_.write_study_header);
}

SampleRecord DataStore::ReadSample(int sample) {
  // front() has an element to return even after a failed read, since ReadSamples gives one sample
  // for each number asked.
  return ReadSamples(sample, sample).front();
}

// Reads the whole run in one operation: samples 5 to 7 are 3 records from record 6. The result has
// one entry per number asked, and those past the end of the file or lost to a failed read are
// decoded from zero bytes.
std::vector<SampleRecord> DataStore::ReadSamples(int first, int last) {
  std::vector<SampleRecord> samples;
  if (last < first) return samples;
  const size_t length = SampleLength();
  // Counted in 64 bits, so the difference of two ints cannot overflow.
  const int64_t count = int64_t{last} - first + 1;
  std::string bytes;
  if (!Run(places_.read_sample,
           [&] { bytes = pc_.files().GetRecords(kSampleFile, int64_t{first} + 1, count); }))
    bytes.clear();
  // Fills up a short or failed read, so each substr below takes a full record.
  bytes.resize(length * static_cast<size_t>(count), '\0');
  const int slots = static_cast<int>(SlotsIn(length));
  samples.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i)
    samples.push_back(
        DecodeSampleRecord(bytes.substr(static_cast<size_t>(i) * length, length), slots));
  return samples;
}

bool DataStore::WriteSample(int sample, const SampleRecord& record) {
  const int64_t number = int64_t{sample} + 1;
  std::string bytes = Get(kSampleFile, number, SampleLength(), places_.read_sample);
  SampleRecord fitted = record;
  // Slots past the record's end belong to no characteristic of this product.
  if (fitted.slots.size() > SlotsIn(bytes.size())) fitted.slots.resize(SlotsIn(bytes.size()));
  EncodeSampleRecord(bytes, fitted);
  return Put(kSampleFile, number, bytes, places_.write_sample);
}

// Takes the header off the record count: 41 records are 40 samples. A failed count of -1 also
// gives 0.
int DataStore::CountSamples() {
  const int records = CountRecords(kSampleFile, places_.count_samples);
  // An empty file, created by opening a missing one, holds no header either.
  return records > 0 ? records - 1 : 0;
}

// Needs the study's sample file open. The start date is that of the first sample in the default
// range, which can be later than the study's first sample.
StudyRange DataStore::ReadDefaultRange(int rollover_point) {
  StudyRange r;
  r.sample_count = CountSamples();
  r.range = DefaultSampleRangeOf(r.sample_count, rollover_point);
  if (r.sample_count == 0) return r;
  r.start_date = ReadSample(r.range.from).date;
  r.end_date = ReadSample(r.sample_count).date;
  return r;
}

std::vector<RetrievedSample> DataStore::RetrieveCharacteristic(const SampleRange& range,
                                                               int characteristic,
                                                               int readings_per_sample,
                                                               bool deleted_shown) {
  // Sample 0 would be record 1, the study header, so a range that starts below 1 gives nothing.
  if (range.from < 1) return {};
  const std::vector<SampleRecord> records =
      ReadSamples(range.from, RetrievalEnd(range.from, range.to));
  // The qualifier is needed: inside the class the plain name finds the member and not the free
  // function.
  return spc::RetrieveCharacteristic(records, range.from, characteristic, readings_per_sample,
                                     deleted_shown);
}

// Searches back from the newest study and gives 0 when each one is marked deleted. The
// characteristic count must be the product's, as it sets the record length for reading the mark.
int DataStore::LatestStudyNotDeleted(int product, int study_count, int characteristics) {
  for (int study = study_count; study > 0; --study) {
    // A study without a file counts as not deleted. This is tested before the open, which would
    // create the missing file.
    if (!Exists(SampleFileName(volume_, product, study))) return study;
    OpenSamples(product, study, characteristics);
    if (!IsDeletedStudy()) return study;
  }
  return 0;
}

// The deleted-study mark sits in the date field of sample 1. In a study with no samples that
// record is past the end of the file, and its zero bytes come back as blanks.
std::string DataStore::ReadMarkerText() {
  const std::string bytes =
      Get(kSampleFile, kMarkerSample + 1, SampleLength(), places_.read_marker);
  return GetPaddedText(bytes, kSampleDateOffset, kSampleDateWidth);
}

void DataStore::RemoveSampleFile(int product, int study) {
  Close(kSampleFile);
  // Deleting a missing file would end the program in the system-error message.
  RemoveIfPresent(SampleFileName(volume_, product, study), places_.delete_samples);
}

// Leaves the sample file open for further writes. Opening does not empty a file that exists, so
// MarkStudyDeleted removes the old one first.
void DataStore::CreateEmptyStudy(int product, int study, int characteristics) {
  OpenSamples(product, study, characteristics);
  WriteStudyHeader(StudyHeader{});
}

// The order matters: the old samples go with their file, a new file gets its header, and the
// marker is then written as sample 1. What stays is a file of two records that
// LatestStudyNotDeleted passes over.
void DataStore::MarkStudyDeleted(int product, int study, int characteristics) {
  RemoveSampleFile(product, study);
  CreateEmptyStudy(product, study, characteristics);
  SampleRecord marker;
  marker.date = std::string(kDeletedStudyMark);
  marker.slots.resize(static_cast<size_t>(std::max(characteristics, 0)));
  WriteSample(kMarkerSample, marker);
  Close(kSampleFile);
}

// Reads the file whole, by name, so no file number has to be open. Entry i belongs to sample from
// + i. The list is shorter than asked when the file ends early, and no value at all means that the
// read failed.
std::optional<std::vector<SampleFlag>> DataStore::ReadSampleFlags(int product, int study,
                                                                  int characteristics,
                                                                  int characteristic, int from,
                                                                  int last) {
  std::string file;
  if (!Run(places_.read_sample_flags,
           [&] { file = pc_.files().ReadFile(SampleFileName(volume_, product, study)); }))
    return std::nullopt;
  const auto length = static_cast<size_t>(SampleRecordLength(characteristics));
  std::vector<SampleFlag> flags;
  for (int sample = from; sample <= last; ++sample) {
    // Offsets count from 0 and the header fills the first record, so sample k starts at k times
    // the record length.
    const size_t at =
        length * static_cast<size_t>(sample) + SlotOffset(characteristic) + kSlotFlagOffset;
    if (sample < 1 || at >= file.size()) break;
    flags.push_back(DecodeSampleFlag(file[at]));
  }
  return flags;
}

// Corrective action codes.

bool DataStore::OpenCorrective(int product, int study) {
  return Open(kCorrectiveFile, CorrectiveActionFileName(volume_, product, study),
              kCorrectiveRecordLength, places_.open_corrective);
}

// A missing file is 0 records and is not created by the open. A file that cannot be opened or
// measured gives -1, and the number is closed in both cases.
int DataStore::CountCorrectiveRecords(int product, int study) {
  if (!Exists(CorrectiveActionFileName(volume_, product, study))) return 0;
  const int records =
      OpenCorrective(product, study) ? CountRecords(kCorrectiveFile, places_.count_corrective) : -1;
  Close(kCorrectiveFile);
  return records;
}

std::optional<std::vector<std::string>> DataStore::ReadCorrectiveRecords(int product, int study) {
  std::string file;
  if (!Run(places_.read_corrective_file,
           [&] { file = pc_.files().ReadFile(CorrectiveActionFileName(volume_, product, study)); }))
    return std::nullopt;
  std::vector<std::string> records;
  const auto length = static_cast<size_t>(kCorrectiveRecordLength);
  // Less than half a record is none, as the file's record count rounds it.
  if (RecordCount(static_cast<int64_t>(file.size()), kCorrectiveRecordLength) == 0) return records;
  // A last piece shorter than a record is filled with blanks, which read as no code: 100 bytes
  // give two records of 45 and a third with 10 bytes of its own.
  for (size_t at = 0; at < file.size(); at += length) {
    std::string record = file.substr(at, length);
    record.resize(length, ' ');
    records.push_back(std::move(record));
  }
  return records;
}

// Volume labels.

void DataStore::OpenVolumeLabels() {
  // The labels use the library's file number, so the library has to be opened again before
  // products are read.
  Open(kLibraryFile, VolumeLabelFileName(volume_), kVolumeLabelRecordLength,
       Place::kVolumeLabelFile);
}

std::string DataStore::ReadVolumeLabel(const std::string& letter) {
  const std::string name = VolumeLabelFileName(volume_);
  std::string label(kVolumeLabelRecordLength, ' ');
  // A letter that is no volume or a missing label file gives blanks. Unlike LoadVolumeLabel, this
  // does not create the file.
  if (!IsVolumeLetter(letter) || !Exists(name)) return label;
  // Open, read and close share one guarded step, so a retry starts again from the open.
  Run(places_.read_volume_label, [&] {
    pc_.files().OpenRandom(kLibraryFile, name, kVolumeLabelRecordLength);
    label = pc_.files().Get(kLibraryFile, VolumeLabelRecord(letter));
    pc_.files().Close(kLibraryFile);
  });
  return label;
}

void DataStore::LoadVolumeLabel(std::string& label) {
  OpenVolumeLabels();
  // A new file gets ten blank labels. Each record is its own guarded write, so a retry
  // after a device error repeats just the write that failed.
  if (CountRecords(kLibraryFile, Place::kCreateVolumeLabels) == 0) {
    // Entered for a count of exactly 0. A failed count is -1, so existing labels are not
    // overwritten with blanks.
    for (int r = 1; r <= kVolumeCount; ++r)
      Put(kLibraryFile, r, std::string(kVolumeLabelRecordLength, ' '), Place::kCreateVolumeLabels);
  }
  // The caller's label is set last, so it keeps its old text when the read fails.
  Run(Place::kReadVolumeLabel, [&] {
    std::string bytes = pc_.files().Get(kLibraryFile, VolumeLabelRecord(volume_.letter));
    // A record past the end of a short file reads as zero bytes: show it as blanks.
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
    label = FitText(bytes, kVolumeLabelRecordLength);
  });
  Run(Place::kVolumeLabelFile, [&] { pc_.files().Close(kLibraryFile); });
}

void DataStore::SaveVolumeLabel(const std::string& label) {
  OpenVolumeLabels();
  // The label fills its whole record, so nothing needs to be read first; a shorter text is padded,
  // which clears the end of a longer old label.
  Put(kLibraryFile, VolumeLabelRecord(volume_.letter), FitText(label, kVolumeLabelRecordLength),
      Place::kSaveVolumeLabel);
  Run(Place::kVolumeLabelFile, [&] { pc_.files().Close(kLibraryFile); });
}

}  // namespace spc

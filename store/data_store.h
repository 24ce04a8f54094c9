// A data set's files behind one handle: the product library and volume labels of a family
// data directory, and the characteristic, sample and corrective action files of a volume.
// The handle opens them under its file numbers and runs every file operation under the
// program's trap with the place number of its StorePlaces; a failure the trap lets go on
// leaves the caller's records as they were. Calls name what they work on: a product, a
// study, a record number and a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/trap.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/product_record.h"
#include "store/records.h"
#include "store/sample_file.h"

namespace spc {

// The place numbers a program's store operations report to its trap. The data manager's by
// default; a program with numbers of its own (PK-ENT) fills in its own.
struct StorePlaces {
  Place open_library = Place::kOpenLibrary;
  Place read_product = Place::kReadProduct;
  Place write_product = Place::kWriteProduct;
  Place count_products = Place::kCountProducts;
  Place open_characteristics = Place::kOpenCharacteristicFile;
  Place read_characteristic = Place::kReadCharacteristic;
  Place write_characteristic = Place::kWriteCharacteristic;
  Place delete_characteristics = Place::kDeleteCharacteristicFile;
  Place open_samples = Place::kOpenSampleFile;
  Place read_study_header = Place::kReadStudyHeader;
  Place write_study_header = Place::kWriteStudyHeader;
  Place read_sample = Place::kReadSampleRecord;
  Place write_sample = Place::kWriteSampleRecord;
  Place count_samples = Place::kCountSamples;
  Place read_marker = Place::kReadDeletedMarker;
  Place delete_samples = Place::kDeleteSampleFile;
  Place open_corrective = Place::kOpenCorrectiveFile;
  Place read_corrective = Place::kReadCorrectiveRecord;
  Place write_corrective = Place::kReadCorrectiveRecord;
  Place count_corrective = Place::kPurgeCountCorrective;
  Place read_volume_label = Place::kReadVolumeLabel;
  Place read_sample_flags = Place::kReportReadSampleFlags;
  Place read_corrective_file = Place::kReportReadCorrectiveCodes;
};

// File numbers of the handle; opening a number first closes what it held.
inline constexpr int kLibraryFile = 1;  // product library, or the volume label file
inline constexpr int kCharacteristicFile = 2;
inline constexpr int kSampleFile = 3;
inline constexpr int kCorrectiveFile = 4;

// The rollover point a default sample range uses: a stored value outside 1 to 100 is taken
// as the nearest of the two, so that the range is never empty nor wider than 100 samples.
inline constexpr int kRolloverMin = 1;
inline constexpr int kRolloverMax = 100;
int UsableRolloverPoint(int stored);

// Samples from..to of a study; 0 to 0 when it has none.
struct SampleRange {
  int from = 0;
  int to = 0;
  bool operator==(const SampleRange&) const = default;
};
// The default range of a study of `sample_count` samples: its last R samples, R the usable
// rollover point, the first at least 1.
SampleRange DefaultSampleRangeOf(int sample_count, int rollover_point);

// Characteristic c's samples among `records` (sample numbers first, first + 1, ...) as a
// report retrieves them: the flag (deleted where a record has no slot for c) and readings
// 1..R of c's slot, R = readings_per_sample within 0..6, the rest 0. Deleted samples are
// left out unless `deleted_shown`.
std::vector<RetrievedSample> RetrieveCharacteristic(std::span<const SampleRecord> records,
                                                    int first, int characteristic,
                                                    int readings_per_sample, bool deleted_shown);

// A study's samples as a report of it starts: NS, the default range and the sample dates of
// the range's first and last sample (empty without samples).
struct StudyRange {
  int sample_count = 0;
  SampleRange range;
  std::string start_date;
  std::string end_date;
};

class DataStore {
 public:
  DataStore(Pc& pc, ErrorTrap& trap, Volume volume, StorePlaces places = {});

  Pc& pc() { return pc_; }
  ErrorTrap& trap() { return trap_; }
  const Volume& volume() const { return volume_; }
  const StorePlaces& places() const { return places_; }

  // Runs op under the trap at place: false when it failed and the trap said go on.
  template <class Op>
  bool Run(Place place, Op&& op) {
    return Guarded(trap_, PlaceNumber(place), op);
  }

  // The plain record operations every file of the store goes through.
  // Opens `name` as file `number` with `length`-byte records (a missing file is created).
  bool Open(int number, const std::string& name, int length, Place place);
  // Record `record` of open file `number`, zero-filled to at least `length` bytes (a record
  // past the end reads as zeros). False when the read failed and the trap went on; bytes
  // are then all zeros.
  bool TryGet(int number, int64_t record, size_t length, Place place, std::string& bytes);
  std::string Get(int number, int64_t record, size_t length, Place place);
  bool Put(int number, int64_t record, const std::string& bytes, Place place);
  // Whole records in open file `number`: its length / its record length, rounded to the
  // nearest; -1 when it could not be measured and the trap went on.
  int CountRecords(int number, Place place);
  void Close(int number) { pc_.files().Close(number); }
  void CloseAll() { pc_.files().CloseAll(); }
  bool Exists(const std::string& name) const { return pc_.files().Exists(name); }
  // Deletes a file when it is there; false when the delete failed and the trap went on.
  bool RemoveIfPresent(const std::string& name, Place place);

  // The product library (file 1).
  void OpenLibrary();
  // Record `product` into `record`; false (record untouched) when the read failed.
  bool ReadProduct(int product, ProductRecord& record);
  // Record `product` as it stands; a zero record past the end or after a failed read.
  ProductRecord ProductAt(int product);
  // Record `product` read, its known fields replaced and written back, so that the bytes
  // from offset 69 on survive. Record count + 1 appends.
  void WriteProduct(int product, const ProductRecord& record);
  // Records in the library; 0 when it could not be measured.
  int CountProducts();

  // A product's characteristic file (file 2); a missing file is created empty.
  void OpenCharacteristics(int product);
  bool ReadCharacteristic(int characteristic, Characteristic& c);
  Characteristic CharacteristicAt(int characteristic);
  // Record `characteristic` read, every field replaced, written back: unused bytes survive.
  bool WriteCharacteristic(int characteristic, const Characteristic& c);
  // Records in the open characteristic file; -1 when it could not be measured.
  int CountCharacteristics(Place place);
  // Deletes the characteristic file of `product`; a missing one is passed over.
  void RemoveCharacteristicFile(int product);

  // A study's sample file (file 3) with the record length of `characteristics`; a missing
  // file is created empty.
  void OpenSamples(int product, int study, int characteristics);
  bool ReadStudyHeader(StudyHeader& header);
  StudyHeader StudyHeaderAt();
  void WriteStudyHeader(const StudyHeader& header);
  // Sample k (k > 0), record k + 1; zero bytes past the end.
  SampleRecord ReadSample(int sample);
  // Samples first..last (first >= 0) in one read, zero bytes past the end; all zero bytes
  // when the read failed and the trap went on.
  std::vector<SampleRecord> ReadSamples(int first, int last);
  // Record k + 1 read, its fields replaced, written back.
  bool WriteSample(int sample, const SampleRecord& record);
  // NS = file length / L - 1, rounded; 0 for a header-only or empty file or a failure.
  int CountSamples();
  // On the open sample file: NS and the default range of `rollover_point` with its dates.
  StudyRange ReadDefaultRange(int rollover_point);
  // On the open sample file: characteristic c's samples of `range` as a report retrieves
  // them (up to RetrievalEnd).
  std::vector<RetrievedSample> RetrieveCharacteristic(const SampleRange& range, int characteristic,
                                                      int readings_per_sample, bool deleted_shown);
  // The sample date of record 2 (zero bytes when there is none).
  std::string ReadMarkerText();
  bool IsDeletedStudy() { return IsDeletedStudyMark(ReadMarkerText()); }
  // The latest of studies 1..study_count whose record 2 is not the deleted-study mark, 0 when
  // each one is. A study whose sample file is missing counts as not deleted, as it does for
  // the data manager (whose opening makes it an empty study); no file is made here. File 3
  // holds the last sample file opened.
  int LatestStudyNotDeleted(int product, int study_count, int characteristics);
  // Closes file 3 and deletes the sample file of the study; a missing one is left alone.
  void RemoveSampleFile(int product, int study);
  // Opens (creating) the study's sample file and writes an empty header. File 3 stays open.
  void CreateEmptyStudy(int product, int study, int characteristics);
  // Replaces the study's sample file by an empty study whose record 2 has the sample date
  // "DLT"; closes file 3. The corrective action file is not touched.
  void MarkStudyDeleted(int product, int study, int characteristics);

  // Characteristic c's flags of samples from..last (from >= 1) of a study's sample file,
  // read whole: as many as the file holds from `from` on. Nothing when the read failed and
  // the trap went on.
  std::optional<std::vector<SampleFlag>> ReadSampleFlags(int product, int study,
                                                         int characteristics, int characteristic,
                                                         int from, int last);

  // A study's corrective action file (file 4).
  bool OpenCorrective(int product, int study);
  // Records of the study's corrective action file: 0 when it is missing, -1 when it could
  // not be measured and the trap went on. Leaves it closed.
  int CountCorrectiveRecords(int product, int study);
  // The records of a study's corrective action file, read whole; a last record the file
  // holds only in part is blank-padded, and a file of less than half a record holds none.
  // Nothing when the read failed and the trap went on.
  std::optional<std::vector<std::string>> ReadCorrectiveRecords(int product, int study);

  // The label of the volume `letter` from the label file, 20 characters, zero bytes shown
  // as blanks; 20 blanks when the letter is no volume's or the file is not there. Closes the
  // file.
  std::string ReadVolumeLabel(const std::string& letter);
  // Reads the label of this volume into `label` (20 characters, zero bytes shown as blanks),
  // giving a label file found empty ten blank records first; a failed read leaves `label`
  // as it was. Closes the file.
  void LoadVolumeLabel(std::string& label);
  // Writes `label` (blank-padded or cut to 20) as this volume's record; closes the file.
  void SaveVolumeLabel(const std::string& label);

 private:
  void OpenVolumeLabels();
  // The record length of open file 3, or that of a record of no characteristic.
  size_t SampleLength() const;

  Pc& pc_;
  ErrorTrap& trap_;
  Volume volume_;
  StorePlaces places_;
};

}  // namespace spc

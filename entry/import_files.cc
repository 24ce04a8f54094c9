#include "entry/import_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/dos_error.h"
#include "store/corrective_record.h"
#include "store/file_names.h"
#include "store/purge_files.h"
#include "store/sample_file.h"

namespace spc {
namespace {

constexpr int kNewFile = kCharacteristicFile;  // the file being built, as in a purge
// Bytes gathered before one write: few writes, each of whole records.
constexpr size_t kWriteBatch = 64 * 1024;

std::string ParentOf(const std::string& host_path) {
  const size_t slash = host_path.find_last_of('/');
  return slash == std::string::npos ? "." : host_path.substr(0, slash + 1);
}

// Writes what is gathered as records of open file `number` from record `next` on (records
// of `length` bytes), each batch in one write.
class RecordWriter {
 public:
  RecordWriter(DataStore& store, int number, int length, Place place)
      : store_(store), number_(number), length_(static_cast<size_t>(length)), place_(place) {}

  bool Add(std::string_view bytes) {
    batch_ += bytes;
    return batch_.size() < kWriteBatch || Write();
  }
  // The rest, then everything through to the disk.
  bool Finish() {
    return Write() && store_.Run(place_, [&] { store_.pc().files().Flush(number_); });
  }

 private:
  bool Write() {
    if (batch_.empty()) return true;
    if (!store_.Run(place_, [&] { store_.pc().files().PutRecords(number_, next_, batch_); }))
      return false;
    next_ += static_cast<int64_t>(batch_.size() / length_);
    batch_.clear();
    return true;
  }

  DataStore& store_;
  int number_;
  size_t length_;
  Place place_;
  int64_t next_ = 1;
  std::string batch_;
};

bool Length(DataStore& store, int number, Place place, int64_t& length) {
  return store.Run(place, [&] { length = store.pc().files().Lof(number); });
}

bool BuildSampleFile(DataStore& store, const ImportStudy& st, std::string_view records) {
  const Volume& v = store.volume();
  const StorePlaces& at = store.places();
  const int length = SampleRecordLength(st.characteristics);
  const auto size = static_cast<size_t>(length);
  int64_t old_length = 0;
  if (!store.Open(kSampleFile, SampleFileName(v, st.product, st.study), length, at.open_samples) ||
      !Length(store, kSampleFile, at.count_samples, old_length) ||
      !store.Open(kNewFile, NewSampleFileName(v, st.product, st.study), length, at.open_samples))
    return false;
  RecordWriter out(store, kNewFile, length, at.write_sample);
  for (int64_t record = 1; record <= int64_t{st.samples} + 1; ++record) {
    std::string bytes;
    if (!store.TryGet(kSampleFile, record, size, at.read_sample, bytes)) return false;
    // As a sample entered by hand gives it one: the user fields that are there, blank where
    // the file ends.
    if (record == 1 && old_length < length) EncodeStudyHeader(bytes, DecodeStudyHeader(bytes));
    if (!out.Add(bytes)) return false;
  }
  for (size_t at_byte = 0; at_byte < records.size(); at_byte += kWriteBatch / size * size)
    if (!out.Add(records.substr(at_byte, kWriteBatch / size * size))) return false;
  const bool written = out.Finish();
  store.Close(kNewFile);
  store.Close(kSampleFile);
  return written;
}

// The corrective action file's bytes up to the end of the last sample's record, as they are:
// a record the file holds only in part stays so. The new file has records of one byte so
// that it takes them exactly.
bool BuildCorrectiveFile(DataStore& store, const ImportStudy& st) {
  const Volume& v = store.volume();
  const StorePlaces& at = store.places();
  const auto size = static_cast<size_t>(kCorrectiveRecordLength);
  int64_t old_length = 0;
  if (!store.Open(kCorrectiveFile, CorrectiveActionFileName(v, st.product, st.study),
                  kCorrectiveRecordLength, at.open_corrective) ||
      !Length(store, kCorrectiveFile, at.count_corrective, old_length) ||
      !store.Open(kNewFile, NewCorrectiveFileName(v, st.product, st.study), 1, at.open_corrective))
    return false;
  const int64_t keep = std::min<int64_t>(old_length, int64_t{st.samples} * kCorrectiveRecordLength);
  RecordWriter out(store, kNewFile, 1, at.write_corrective);
  for (int64_t record = 1; (record - 1) * kCorrectiveRecordLength < keep; ++record) {
    std::string bytes;
    if (!store.TryGet(kCorrectiveFile, record, size, at.read_corrective, bytes)) return false;
    bytes.resize(static_cast<size_t>(
        std::min<int64_t>(keep - (record - 1) * kCorrectiveRecordLength, kCorrectiveRecordLength)));
    if (!out.Add(bytes)) return false;
  }
  const bool written = out.Finish();
  store.Close(kNewFile);
  store.Close(kCorrectiveFile);
  return written;
}

bool PutInPlace(DataStore& store, Place place, const std::string& from, const std::string& to) {
  return store.Run(place, [&] { store.pc().files().Replace(from, to); });
}

}  // namespace

bool ReadInBlocks(DataStore& store, const std::string& name, Place place,
                  const std::function<bool(std::string_view)>& take) {
  DosFiles& files = store.pc().files();
  HostFs& fs = files.host();
  std::string host;
  auto fail = [&](int err, DosOp op) {
    throw DosError(DosCodeFromErrno(err, op, err == ENOENT && !fs.IsDir(ParentOf(host))), name);
  };
  int handle = -1;
  if (!store.Run(place, [&] {
        host = files.HostPath(name);
        if (int err = fs.OpenReadOnly(host, handle)) fail(err, DosOp::kOpenFile);
      }))
    return false;
  struct Closer {
    HostFs& fs;
    int handle;
    ~Closer() { fs.Close(handle); }
  } closer{fs, handle};
  std::string block;
  for (int64_t offset = 0;; offset += static_cast<int64_t>(block.size())) {
    if (!store.Run(place, [&] {
          if (int err = fs.ReadAt(handle, offset, kImportBlock, block))
            fail(err, DosOp::kReadWrite);
        }))
      return false;
    if (block.empty() || !take(block)) return true;
  }
}

TrapAction ImportTrap::Handle(int place, int code) {
  last_code_ = code;
  const TrapAction action = program_.Handle(place, code);
  return action == TrapAction::kEnd ? TrapAction::kAbandon : action;
}

bool AppendSamplesSafely(DataStore& store, const ImportStudy& st, std::string_view records) {
  const Volume& v = store.volume();
  const StorePlaces& at = store.places();
  // A file left under a new name would keep records past those written now.
  SettleInterruptedPurge(store, st.product, st.study);
  store.Close(kSampleFile);
  const bool codes = store.Exists(CorrectiveActionFileName(v, st.product, st.study));
  if (!BuildSampleFile(store, st, records) || (codes && !BuildCorrectiveFile(store, st)))
    return false;
  if (!PutInPlace(store, at.write_sample, NewSampleFileName(v, st.product, st.study),
                  SampleFileName(v, st.product, st.study)))
    return false;
  return !codes ||
         PutInPlace(store, at.write_corrective, NewCorrectiveFileName(v, st.product, st.study),
                    CorrectiveActionFileName(v, st.product, st.study));
}

}  // namespace spc

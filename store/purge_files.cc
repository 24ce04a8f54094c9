#include "store/purge_files.h"

#include <algorithm>
#include <cstdint>

#include "basic/number_text.h"
#include "store/places.h"

namespace spc {
namespace {

constexpr int kSourceFile = kSampleFile;       // the old file of each rebuild
constexpr int kNewFile = kCharacteristicFile;  // the file being built
// Records are copied a block at a time: one read and one write for many records.
constexpr int64_t kCopyBlockBytes = 256 * 1024;

// Appends `count` records to the new file after the `written` already there, whole, a block
// at a time: records from `first` of the source, or blank ones (no source) when `first` is 0.
bool AppendRecords(DataStore& store, int64_t first, int64_t count, int64_t& written, Place read,
                   Place write) {
  DosFiles& files = store.pc().files();
  const int length = files.record_length(kNewFile);
  const int64_t per_block = std::max<int64_t>(kCopyBlockBytes / std::max(length, 1), 1);
  for (int64_t done = 0; done < count;) {
    const int64_t n = std::min(per_block, count - done);
    std::string bytes;
    if (first == 0) {
      bytes.assign(static_cast<size_t>(n * length), ' ');
    } else if (!store.Run(read, [&] { bytes = files.GetRecords(kSourceFile, first + done, n); })) {
      return false;
    }
    if (!store.Run(write, [&] { files.PutRecords(kNewFile, written + 1, bytes); })) return false;
    written += n;
    done += n;
  }
  return true;
}

// Removes what a rebuild made, the corrective file first (see the header).
void RemoveNewFiles(DataStore& store, const PurgeStudy& st) {
  const Volume& v = store.volume();
  store.Close(kNewFile);
  store.RemoveIfPresent(NewCorrectiveFileName(v, st.product, st.study),
                        Place::kPurgeRemoveLeftover);
  store.RemoveIfPresent(NewSampleFileName(v, st.product, st.study), Place::kPurgeRemoveLeftover);
}

// Writes the new file through to the disk and closes both files of the rebuild.
bool FinishFile(DataStore& store) {
  const bool flushed =
      store.Run(Place::kPurgeFlushNewFile, [&] { store.pc().files().Flush(kNewFile); });
  store.Close(kNewFile);
  store.Close(kSourceFile);
  return flushed;
}

bool BuildSampleFile(DataStore& store, const PurgeStudy& st, const PurgeRange& range) {
  const Volume& v = store.volume();
  const int length = SampleRecordLength(st.characteristics);
  if (!store.Open(kSourceFile, SampleFileName(v, st.product, st.study), length,
                  Place::kOpenSampleFile))
    return false;
  if (!store.Open(kNewFile, NewSampleFileName(v, st.product, st.study), length,
                  Place::kPurgeOpenNewSampleFile))
    return false;

  // Records are copied whole, so bytes no field covers survive as in every other update:
  // the header with the samples before the range, then those after it.
  int64_t written = 0;
  const Place read = Place::kPurgeReadSample;
  const Place write = Place::kPurgeWriteNewSample;
  if (!AppendRecords(store, 1, range.from, written, read, write)) return false;
  if (!AppendRecords(store, int64_t{range.to} + 2, range.samples - range.to, written, read, write))
    return false;
  return FinishFile(store);
}

bool BuildCorrectiveFile(DataStore& store, const PurgeStudy& st, const PurgeRange& range) {
  const Volume& v = store.volume();
  const int records = store.CountCorrectiveRecords(st.product, st.study);
  if (records < 0) return false;
  if (records > 0 && !store.Open(kSourceFile, CorrectiveActionFileName(v, st.product, st.study),
                                 kCorrectiveRecordLength, Place::kOpenCorrectiveFile))
    return false;
  if (!store.Open(kNewFile, NewCorrectiveFileName(v, st.product, st.study), kCorrectiveRecordLength,
                  Place::kPurgeOpenNewCorrectiveFile))
    return false;

  // Record k follows sample k, so the records before the range are there even where the old
  // file was short: blank ones (no codes) past its end.
  int64_t written = 0;
  const Place read = Place::kReadCorrectiveRecord;
  const Place write = Place::kPurgeWriteNewCorrective;
  const int64_t before = range.from - 1;
  const int64_t kept = std::min<int64_t>(before, records);
  if (!AppendRecords(store, 1, kept, written, read, write)) return false;
  if (!AppendRecords(store, 0, before - kept, written, read, write)) return false;
  if (range.to < records &&
      !AppendRecords(store, int64_t{range.to} + 1, records - range.to, written, read, write))
    return false;
  return FinishFile(store);
}

// Puts "IxxX-" in place of the corrective action file.
bool ReplaceCorrectiveFile(DataStore& store, int product, int study) {
  const Volume& v = store.volume();
  return store.Run(Place::kPurgeReplaceCorrectiveFile, [&] {
    store.pc().files().Replace(NewCorrectiveFileName(v, product, study),
                               CorrectiveActionFileName(v, product, study));
  });
}

}  // namespace

std::string NewSampleFileName(const Volume& v, int product, int study) {
  return VolumeFileName(v, std::string(kNewSamplePrefix) + NumText(product) + "." + NumText(study));
}

std::string NewCorrectiveFileName(const Volume& v, int product, int study) {
  return VolumeFileName(
      v, std::string(kNewCorrectivePrefix) + NumText(product) + "." + NumText(study));
}

std::string SampleBackupName(const Volume& v) {
  return VolumeFileName(v, std::string(kSampleBackup));
}

std::string CorrectiveBackupName(const Volume& v) {
  return VolumeFileName(v, std::string(kCorrectiveBackup));
}

bool BuildPurgedFiles(DataStore& store, const PurgeStudy& study, const PurgeRange& range) {
  // A file left under a new name would keep records past those written now.
  RemoveNewFiles(store, study);
  if (BuildSampleFile(store, study, range) && BuildCorrectiveFile(store, study, range)) return true;
  store.Close(kSourceFile);
  RemoveNewFiles(store, study);
  return false;
}

bool PutPurgedFilesInPlace(DataStore& store, const PurgeStudy& st) {
  const Volume& v = store.volume();
  store.Close(kSampleFile);
  store.Close(kNewFile);
  if (!store.Run(Place::kPurgeReplaceSampleFile, [&] {
        store.pc().files().Replace(NewSampleFileName(v, st.product, st.study),
                                   SampleFileName(v, st.product, st.study));
      }))
    return false;
  return ReplaceCorrectiveFile(store, st.product, st.study);
}

PurgeRecovery SettleInterruptedPurge(DataStore& store, int product, int study) {
  const Volume& v = store.volume();
  if (product < 1 || study < 1) return PurgeRecovery::kNothing;
  const bool new_samples = store.Exists(NewSampleFileName(v, product, study));
  const bool new_corrective = store.Exists(NewCorrectiveFileName(v, product, study));
  if (new_samples) {
    RemoveNewFiles(store, PurgeStudy{product, study, 0});
    return PurgeRecovery::kUndone;
  }
  if (!new_corrective) return PurgeRecovery::kNothing;
  store.Close(kSampleFile);
  ReplaceCorrectiveFile(store, product, study);
  return PurgeRecovery::kFinished;
}

void RemoveCorrectiveFiles(DataStore& store, int product, int study) {
  const Volume& v = store.volume();
  if (product < 1 || study < 1) return;
  // The leftovers of an interrupted purge first: a lone "IxxX-" would otherwise be taken
  // for a purge to finish.
  store.RemoveIfPresent(NewCorrectiveFileName(v, product, study), Place::kPurgeRemoveLeftover);
  store.RemoveIfPresent(NewSampleFileName(v, product, study), Place::kPurgeRemoveLeftover);
  store.RemoveIfPresent(CorrectiveActionFileName(v, product, study), Place::kDeleteCorrectiveFile);
}

}  // namespace spc

#include "store/purge_files.h"

#include <cstdint>

#include "basic/number_text.h"
#include "store/places.h"

namespace spc {
namespace {

constexpr int kSourceFile = kSampleFile;       // the old file of each rebuild
constexpr int kNewFile = kCharacteristicFile;  // the file being built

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
  const auto size = static_cast<size_t>(length);
  if (!store.Open(kSourceFile, SampleFileName(v, st.product, st.study), length,
                  Place::kOpenSampleFile))
    return false;
  if (!store.Open(kNewFile, NewSampleFileName(v, st.product, st.study), length,
                  Place::kPurgeOpenNewSampleFile))
    return false;

  // Records are copied whole, so bytes no field covers survive as in every other update.
  int64_t written = 0;
  auto copy = [&](int64_t record) {
    std::string bytes;
    if (!store.TryGet(kSourceFile, record, size, Place::kPurgeReadSample, bytes)) return false;
    return store.Put(kNewFile, ++written, bytes, Place::kPurgeWriteNewSample);
  };
  if (!copy(1)) return false;  // the header
  for (int k = 1; k < range.from; ++k)
    if (!copy(int64_t{k} + 1)) return false;
  for (int k = range.to + 1; k <= range.samples; ++k)
    if (!copy(int64_t{k} + 1)) return false;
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

  const auto size = static_cast<size_t>(kCorrectiveRecordLength);
  int64_t written = 0;
  auto copy = [&](int64_t record) {
    std::string bytes(size, ' ');  // past the old file's end: no codes
    if (record <= records &&
        !store.TryGet(kSourceFile, record, size, Place::kReadCorrectiveRecord, bytes))
      return false;
    return store.Put(kNewFile, ++written, bytes, Place::kPurgeWriteNewCorrective);
  };
  // Record k follows sample k, so the records before the range are there even where the old
  // file was short.
  for (int k = 1; k < range.from; ++k)
    if (!copy(k)) return false;
  for (int k = range.to + 1; k <= records; ++k)
    if (!copy(k)) return false;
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

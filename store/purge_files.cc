/*
 * Cuts a range of samples out of the current study by writing shortened copies of its sample file
 * and corrective action file, then renaming them over the old ones. BuildPurgedFiles makes both
 * copies and removes them again when either is incomplete; PutPurgedFilesInPlace is a separate
 * step for the two renames. SettleInterruptedPurge tells from the new files still present how far
 * an earlier purge came, so it has to run before the next build, which deletes that evidence. Both
 * builds use the same two file numbers, one after the other.
 */
#include "store/purge_files.h"

#include <cstdint>

#include "basic/number_text.h"
#include "basic/rounding.h"
#include "platform/trap.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/record_io.h"

namespace spc {
namespace {

// Shares its number with the sample file routines, so a sample file open there has to be opened
// again after a rebuild.
constexpr int kSourceFile = kSampleFile;       // the old file of each rebuild
constexpr int kNewFile = kCharacteristicFile;  // the file being built

bool Run(ManagerState& s, Place place, const auto& op) {
  return Guarded(*s.trap, PlaceNumber(place), op);
}

// Deletes a file when it is there; false when the delete failed and the trap went on.
bool RemoveIfPresent(Pc& pc, ManagerState& s, const std::string& name, Place place) {
  if (!pc.files().Exists(name)) return true;
  return Run(s, place, [&] { pc.files().Delete(name); });
}

// Removes what a rebuild made, the corrective file first (see the header).
void RemoveNewFiles(Pc& pc, ManagerState& s) {
  // The file to delete may be the one under construction, still open after a build that stopped
  // halfway.
  pc.files().Close(kNewFile);
  RemoveIfPresent(pc, s,
                  NewCorrectiveFileName(s.shared, s.shared.product_number, s.shared.study_number),
                  Place::kPurgeRemoveLeftover);
  RemoveIfPresent(pc, s,
                  NewSampleFileName(s.shared, s.shared.product_number, s.shared.study_number),
                  Place::kPurgeRemoveLeftover);
}

bool Put(Pc& pc, ManagerState& s, int64_t record, const std::string& bytes, Place place) {
  return Run(s, place, [&] { pc.files().Put(kNewFile, record, bytes); });
}

// Writes the new file through to the disk and closes both files of the rebuild.
bool FinishFile(Pc& pc, ManagerState& s) {
  // The result is held until both files are closed: a failed flush still frees the numbers but
  // makes the build count as incomplete, so no rename follows.
  const bool flushed = Run(s, Place::kPurgeFlushNewFile, [&] { pc.files().Flush(kNewFile); });
  pc.files().Close(kNewFile);
  pc.files().Close(kSourceFile);
  return flushed;
}

// Copies the header and the samples outside the range, closing the gap. With 8 samples and range 3
// to 5, old records 1, 2, 3, 7, 8 and 9 become new records 1 to 6, because sample k lies in record
// k + 1.
bool BuildSampleFile(Pc& pc, ManagerState& s, const PurgeRange& range) {
  const SharedBlock& b = s.shared;
  const int length = SampleRecordLength(b.characteristic_count);
  const auto size = static_cast<size_t>(length);
  const std::string source = SampleFileName(b, b.product_number, b.study_number);
  const std::string target = NewSampleFileName(b, b.product_number, b.study_number);
  if (!Run(s, Place::kOpenSampleFile, [&] { pc.files().OpenRandom(kSourceFile, source, length); }))
    return false;
  if (!Run(s, Place::kPurgeOpenNewSampleFile,
           [&] { pc.files().OpenRandom(kNewFile, target, length); }))
    return false;

  // Records are copied whole, so bytes no field covers survive as in every other update.
  int64_t written = 0;
  // The target number comes from written, not from the old record number, which is what moves
  // later samples down. The first failure ends the build, as a skipped record would shift the
  // rest.
  auto copy = [&](int64_t record) {
    std::string bytes;
    if (!TryGetRecord(pc, s, kSourceFile, record, size, Place::kPurgeReadSample, bytes))
      return false;
    return Put(pc, s, ++written, bytes, Place::kPurgeWriteNewSample);
  };
  if (!copy(1)) return false;  // the header
  for (int k = 1; k < range.from; ++k)
    if (!copy(int64_t{k} + 1)) return false;
  for (int k = range.to + 1; k <= range.samples; ++k)
    if (!copy(int64_t{k} + 1)) return false;
  return FinishFile(pc, s);
}

// Same cut for the corrective action file, which has no header: record k belongs to sample k. With
// range 3 to 5 and one old record, the new file gets that record and one blank one.
bool BuildCorrectiveFile(Pc& pc, ManagerState& s, const PurgeRange& range) {
  const SharedBlock& b = s.shared;
  // Must come before the source is opened, since counting uses and closes the same file number.
  const int records = CountCorrectiveRecords(pc, s);
  if (records < 0) return false;
  const std::string source = CorrectiveActionFileName(b, b.product_number, b.study_number);
  const std::string target = NewCorrectiveFileName(b, b.product_number, b.study_number);
  // With no records the source stays unopened; opening a missing file would create it.
  if (records > 0 && !Run(s, Place::kOpenCorrectiveFile, [&] {
        pc.files().OpenRandom(kSourceFile, source, kCorrectiveRecordLength);
      }))
    return false;
  if (!Run(s, Place::kPurgeOpenNewCorrectiveFile,
           [&] { pc.files().OpenRandom(kNewFile, target, kCorrectiveRecordLength); }))
    return false;

  const auto size = static_cast<size_t>(kCorrectiveRecordLength);
  int64_t written = 0;
  auto copy = [&](int64_t record) {
    std::string bytes(size, ' ');  // past the old file's end: no codes
    // Records past the old end skip the read, which would replace the blanks with zero bytes.
    if (record <= records &&
        !TryGetRecord(pc, s, kSourceFile, record, size, Place::kReadCorrectiveRecord, bytes))
      return false;
    return Put(pc, s, ++written, bytes, Place::kPurgeWriteNewCorrective);
  };
  // Record k follows sample k, so the records before the range are there even where the old
  // file was short.
  for (int k = 1; k < range.from; ++k)
    if (!copy(k)) return false;
  // Stops at the old file's last record, not at the last sample, so a short file gets no blank
  // records after the range.
  for (int k = range.to + 1; k <= records; ++k)
    if (!copy(k)) return false;
  return FinishFile(pc, s);
}

}  // namespace

std::string NewSampleFileName(const SharedBlock& b, int product, int study) {
  return VolumeFileName(b, std::string(kNewSamplePrefix) + NumText(product) + "." + NumText(study));
}

std::string NewCorrectiveFileName(const SharedBlock& b, int product, int study) {
  return VolumeFileName(
      b, std::string(kNewCorrectivePrefix) + NumText(product) + "." + NumText(study));
}

// The name holds neither product nor study, so a volume directory has room for one backup pair,
// whichever study it came from.
std::string SampleBackupName(const SharedBlock& b) {
  return VolumeFileName(b, std::string(kSampleBackup));
}

std::string CorrectiveBackupName(const SharedBlock& b) {
  return VolumeFileName(b, std::string(kCorrectiveBackup));
}

int CountCorrectiveRecords(Pc& pc, ManagerState& s) {
  const SharedBlock& b = s.shared;
  const std::string name = CorrectiveActionFileName(b, b.product_number, b.study_number);
  if (!pc.files().Exists(name)) return 0;
  int64_t length = 0;
  const bool counted =
      Run(s, Place::kOpenCorrectiveFile,
          [&] { pc.files().OpenRandom(kSampleFile, name, kCorrectiveRecordLength); }) &&
      Run(s, Place::kPurgeCountCorrective, [&] { length = pc.files().Lof(kSampleFile); });
  pc.files().Close(kSampleFile);
  // Kept apart from 0, which stands for a missing or empty file and lets the rebuild go on with
  // blanks.
  if (!counted) return -1;
  // 135 bytes give 3 records; a trailing fragment is rounded, so 100 bytes give 2.
  return RoundHalfEven(static_cast<double>(length) / kCorrectiveRecordLength);
}

bool BuildPurgedFiles(Pc& pc, ManagerState& s, const PurgeRange& range) {
  // A file left under a new name would keep records past those written now.
  RemoveNewFiles(pc, s);
  if (BuildSampleFile(pc, s, range) && BuildCorrectiveFile(pc, s, range)) return true;
  // A build that stopped early skipped FinishFile and may have left the source open;
  // RemoveNewFiles closes just the new file.
  pc.files().Close(kSourceFile);
  RemoveNewFiles(pc, s);
  return false;
}

bool PutPurgedFilesInPlace(Pc& pc, ManagerState& s) {
  const SharedBlock& b = s.shared;
  const int p = b.product_number;
  const int st = b.study_number;
  pc.files().Close(kSampleFile);
  pc.files().Close(kNewFile);
  // If this rename fails, the second must not run: "Ixx-" is then still there and the purge can be
  // undone. If the second one fails, "IxxX-" alone remains and the purge can be finished.
  if (!Run(s, Place::kPurgeReplaceSampleFile,
           [&] { pc.files().Replace(NewSampleFileName(b, p, st), SampleFileName(b, p, st)); }))
    return false;
  return Run(s, Place::kPurgeReplaceCorrectiveFile, [&] {
    pc.files().Replace(NewCorrectiveFileName(b, p, st), CorrectiveActionFileName(b, p, st));
  });
}

PurgeRecovery SettleInterruptedPurge(Pc& pc, ManagerState& s) {
  const SharedBlock& b = s.shared;
  const int p = b.product_number;
  const int st = b.study_number;
  // Product and study numbers start at 1; below that no study is selected and there are no names
  // to look for.
  if (p < 1 || st < 1) return PurgeRecovery::kNothing;
  const bool new_samples = pc.files().Exists(NewSampleFileName(b, p, st));
  const bool new_corrective = pc.files().Exists(NewCorrectiveFileName(b, p, st));
  // Decided by "Ixx-" alone, whether or not "IxxX-" exists too: while it is present the first
  // rename has not happened.
  if (new_samples) {
    RemoveNewFiles(pc, s);
    return PurgeRecovery::kUndone;
  }
  if (!new_corrective) return PurgeRecovery::kNothing;
  pc.files().Close(kSampleFile);
  Run(s, Place::kPurgeReplaceCorrectiveFile, [&] {
    pc.files().Replace(NewCorrectiveFileName(b, p, st), CorrectiveActionFileName(b, p, st));
  });
  return PurgeRecovery::kFinished;
}

void RemoveCorrectiveFiles(Pc& pc, ManagerState& s, int product, int study) {
  const SharedBlock& b = s.shared;
  const int p = product;
  if (p < 1 || study < 1) return;
  // The leftovers of an interrupted purge first: a lone "IxxX-" would otherwise be taken
  // for a purge to finish.
  RemoveIfPresent(pc, s, NewCorrectiveFileName(b, p, study), Place::kPurgeRemoveLeftover);
  RemoveIfPresent(pc, s, NewSampleFileName(b, p, study), Place::kPurgeRemoveLeftover);
  RemoveIfPresent(pc, s, CorrectiveActionFileName(b, p, study), Place::kDeleteCorrectiveFile);
}

}  // namespace spc

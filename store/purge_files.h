// The files of a purge: the backups, the new sample and corrective action files built under
// the names "Ixx-" and "IxxX-", and putting them in place of the old ones.
//
// The purge never leaves a study without a sample file, and the sample file and the
// corrective action file always agree: both new files are complete and on the disk before
// the first replaces its old file (by a rename over it), and the corrective action file is
// replaced second. What an interrupted purge leaves tells how far it came:
//   "Ixx-" present            the old files are untouched: the purge is undone by removing
//                             the new files ("IxxX-" first, so that a second interruption
//                             still reads as this case);
//   only "IxxX-" present      the sample file is already the purged one: the purge is finished
//                             by putting "IxxX-" in place of the corrective action file.
// The backups TMP-DATA.1 and TMP-DATA.2 are the user's copies; nothing here reads them back.
#pragma once

#include <string>
#include <string_view>

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

inline constexpr std::string_view kNewSamplePrefix = "Ixx-";
inline constexpr std::string_view kNewCorrectivePrefix = "IxxX-";
inline constexpr std::string_view kSampleBackup = "TMP-DATA.1";
inline constexpr std::string_view kCorrectiveBackup = "TMP-DATA.2";

// Corrective action records are copied whole (their layout: store/corrective_record.h).

// root + fam + "DATA\" + V + "\Ixx-" + p + "." + s, and "IxxX-" likewise.
std::string NewSampleFileName(const SharedBlock& b, int product, int study);
std::string NewCorrectiveFileName(const SharedBlock& b, int product, int study);
// The backups in the volume directory.
std::string SampleBackupName(const SharedBlock& b);
std::string CorrectiveBackupName(const SharedBlock& b);

// Samples f..t of the current study's NS samples are purged (1 <= from <= to <= samples).
struct PurgeRange {
  int from = 0;
  int to = 0;
  int samples = 0;
};

// Records of the current study's corrective action file: length / 45, rounded; 0 when the
// file is missing, -1 when it could not be measured and the trap went on. Leaves no file
// open.
int CountCorrectiveRecords(Pc& pc, ManagerState& s);

// Builds "Ixx-" (header and every sample outside the range, whole records) and "IxxX-"
// (record k following sample k, blanks where the old file was short) for the current study,
// writes both through to the disk and closes them. False when a failure the trap let go on
// left them incomplete; they are then removed. Runs after SettleInterruptedPurge, since it
// first removes whatever lies under the new names.
bool BuildPurgedFiles(Pc& pc, ManagerState& s, const PurgeRange& range);

// Puts "Ixx-" in place of the sample file, then "IxxX-" in place of the corrective action
// file, each in one rename. False when a failure the trap let go on stopped it.
bool PutPurgedFilesInPlace(Pc& pc, ManagerState& s);

enum class PurgeRecovery {
  kNothing,   // no purge of the current study was interrupted
  kUndone,    // the study is as it was before the interrupted purge
  kFinished,  // the interrupted purge is complete
};

// Finishes or undoes what an interrupted purge of the current study left (see above).
PurgeRecovery SettleInterruptedPurge(Pc& pc, ManagerState& s);

// Deletes the corrective action file of study `study` of product `product`, with any new
// files an interrupted purge of it left, so that new samples under its number show no old
// codes. Missing files are passed over.
void RemoveCorrectiveFiles(Pc& pc, ManagerState& s, int product, int study);

}  // namespace spc

/*
 * Cuts a range of samples out of the current study, with backups taken first, and settles a purge
 * that stopped half way. RunPurge settles any leftover purge, counts the samples, asks for both
 * ends of the range and passes them to PurgeSamples, which makes the backups, builds the new files
 * and then puts them in place. After a false result RunPurge goes through the recovery step again;
 * after a true one it deletes the backups and shows the new count. The product and study worked on
 * are the ones the shared block names.
 */
#include "manager/studies/purge.h"

#include <string>

#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "basic/rounding.h"
#include "manager/state/current_records.h"
#include "platform/keys.h"
#include "platform/trap.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/sample_file.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

constexpr int kRangeColumn = 16;
constexpr int kRangeWidth = 5;
// Blanking from column 2 covers columns 2 to 41 and so spares the panel texts that start at column
// 49.
constexpr int kWorkBlankWidth = 40;

void BlankWorkRows(Pc& pc, int first, int last) {
  for (int row = first; row <= last; ++row)
    pc.display().PrintAt(row, 2, std::string(kWorkBlankWidth, ' '));
}

// The FROM and TO labels stand on rows 6 and 8, the same rows RunPurge passes to ReadSampleNumber,
// so the two must be moved together.
void DrawPurgeScreen(Pc& pc, const ManagerState& s, int samples) {
  const ScreenContext ctx = ScreenOf(s);
  TextDisplay& d = pc.display();
  DrawStudyFrame(pc, ctx, "PURGE SAMPLES FROM DATABASE", HeaderOf(s));
  d.PrintAt(4, 2, "No. of Samples in Current Study: " + NumText(samples));
  d.PrintAt(6, 2, "Purge FROM:");
  d.PrintAt(8, 2, "      TO  :");
  d.PrintAt(13, 49, "SELECT SAMPLE RANGE");
  d.PrintAt(14, 49, "TO PURGE.");
  d.PrintAt(16, 49, "           WARNING!");
  d.PrintAt(17, 49, "           --------");
  d.PrintAt(18, 49, "ALL SAMPLES IN THE SELECTED");
  d.PrintAt(19, 49, "RANGE (ALL CHARACTERISTICS)");
  d.PrintAt(20, 49, "WILL BE PERMANENTLY REMOVED.");
  ShowExitLegend(pc);
}

// Reads a sample number at `row` until it lies from low to high; 0 after F2.
int ReadSampleNumber(Pc& pc, const ManagerState& s, int row, int low, int high) {
  for (;;) {
    std::string text;
    Key last;
    last = EditField(
        pc,
        FieldSpec{
            row, kRangeColumn, kRangeWidth, CharClass::kNumeric, {key::kF2}, s.shared.display()},
        text);
    if (key::ExtendedCode(last) == key::kF2) return 0;
    const double value = LeadingNumber(text);
    // Both bounds are whole numbers, so rounding a value that passed cannot carry it outside them.
    // The callers pass a low of at least 1, which keeps 0 free to mean F2. In a study without
    // samples the range is 1 to 0: no entry passes and only F2 leaves the loop.
    if (value >= low && value <= high) return RoundHalfEven(value);
  }
}

// One backup: the title at row 17, the copy, its result at row 18 and the confirmation.
// False when the user cancelled.
bool Backup(Pc& pc, const std::string& title, const std::string& from, const std::string& to) {
  TextDisplay& d = pc.display();
  // A purge may ask for two backups in turn; without this the second would be printed over the
  // first one's result and prompts.
  BlankWorkRows(pc, 17, 21);
  d.PrintAt(17, 2, title);
  int code = 0;
  try {
    pc.files().Copy(from, to);
  } catch (const DosError& e) {
    code = e.code();
  }
  d.PrintAt(18, 2, CopyResultText(code));
  if (code != 0) {
    // A copy that failed part-way leaves no part copy to be taken for a backup. The purge
    // itself is crash-safe, so the user may still go on without one.
    try {
      // A failure to delete the part copy is dropped, because the user still has to be told that
      // the copy failed and asked whether to go on.
      if (pc.files().Exists(to)) pc.files().Delete(to);
    } catch (const DosError&) {
    }
    d.PrintAt(20, 2, "No backup exists: <F1> Purge Anyway");
    d.PrintAt(21, 2, "else <F2> Cancel Purge.");
  } else {
    d.PrintAt(20, 2, "If above message OK then <F1> Continue");
    d.PrintAt(21, 2, "else <F2> Cancel Purge.");
  }
  // Other keys are ignored, so a stray key neither starts nor cancels the purge. F1 returns true
  // after a failed copy too.
  for (;;) {
    const uint8_t k = key::ExtendedCode(GetKey(pc));
    if (k == key::kF1) return true;
    if (k == key::kF2) return false;
  }
}

// The backups leave no file behind: each is made empty, then deleted.
void ClearBackups(Pc& pc, ManagerState& s) {
  // Writing the file empty first gives Delete a file to find even when no backup was made, as when
  // the study has no corrective action records. Each name has its own guard, so the two are
  // handled separately.
  for (const std::string& name :
       {SampleBackupName(VolumeOf(s.shared)), CorrectiveBackupName(VolumeOf(s.shared))}) {
    Guarded(*s.trap, PlaceNumber(Place::kPurgeClearBackups), [&] {
      pc.files().WriteFile(name, "");
      pc.files().Delete(name);
    });
  }
}

}  // namespace

// Code 0 stands for a copy that succeeded. A code without a text of its own is shown by its
// number, so the cause is not lost.
std::string CopyResultText(int dos_code) {
  switch (dos_code) {
    case 0:
      return "        1 File(s) copied";
    case dos::kFileNotFound:
      return "File not found - 0 File(s) copied";
    case dos::kPathNotFound:
      return "Path not found - 0 File(s) copied";
    case dos::kDiskFull:
      return "Insufficient disk space";
    case dos::kPermissionDenied:
    case dos::kPathFileAccess:
      return "Access denied - 0 File(s) copied";
    default:
      return "Copy failed, error " + NumText(dos_code) + " - 0 File(s) copied";
  }
}

bool PurgeSamples(Pc& pc, ManagerState& s, const PurgeRange& range) {
  const SharedBlock& b = s.shared;
  if (!Backup(pc, "Backup Sample Data...",
              SampleFileName(VolumeOf(b), b.product_number, b.study_number),
              SampleBackupName(VolumeOf(b))))
    return false;
  // Up to here only the backup has been written, so cancelling leaves the study as it was.
  DataStore store = StoreOf(pc, s);
  const int corrective = store.CountCorrectiveRecords(b.product_number, b.study_number);
  // A negative count means the records could not be counted; going on would treat the study as
  // having none and skip their backup.
  if (corrective < 0) return false;
  if (corrective > 0 &&
      !Backup(pc, "Backup Corrective Action Data...",
              CorrectiveActionFileName(VolumeOf(b), b.product_number, b.study_number),
              CorrectiveBackupName(VolumeOf(b))))
    return false;
  const PurgeStudy study{b.product_number, b.study_number, b.characteristic_count};
  // Replacing starts only after the build has succeeded. A false result from either step makes
  // RunPurge call the recovery.
  if (!BuildPurgedFiles(store, study, range)) return false;
  return PutPurgedFilesInPlace(store, study);
}

void RunPurge(Pc& pc, ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  UseWorkPage(pc, ctx, kSamplesMenuPage);
  // A purge counts the samples as they are after any earlier purge was settled.
  RecoverInterruptedPurge(pc, s);
  OpenSampleFile(pc, s);
  const int samples = CountSamples(pc, s);
  DrawPurgeScreen(pc, s, samples);

  PurgeRange range;
  range.samples = samples;
  range.from = ReadSampleNumber(pc, s, 6, 1, samples);
  if (range.from == 0) {
    pc.files().CloseAll();
    return;
  }
  // The first number is the lower bound of the second: with 12 samples and FROM 5, TO takes 5 to
  // 12. Entering 5 twice purges that one sample.
  range.to = ReadSampleNumber(pc, s, 8, range.from, samples);
  if (range.to == 0) {
    pc.files().CloseAll();
    return;
  }
  // The sample file was open only for counting; it is closed before PurgeSamples copies and
  // replaces it.
  pc.files().Close(kSampleFile);
  const bool done = PurgeSamples(pc, s, range);
  pc.files().CloseAll();
  if (!done) {
    // A failure the trap let go on may have stopped it half way.
    RecoverInterruptedPurge(pc, s);
    return;
  }

  ClearBackups(pc, s);
  // The screen shows the study as the purge left it.
  OpenSampleFile(pc, s);
  // The program state gets the new count as well, since the old one no longer fits the file.
  const int left = s.sample_count = CountSamples(pc, s);
  pc.files().Close(kSampleFile);
  // The trailing blanks wipe digits of a longer old count: 95 printed over 100 would otherwise
  // read 950.
  pc.display().PrintAt(4, 2, "No. of Samples in Current Study: " + NumText(left) + "     ");
  BlankWorkRows(pc, 17, 22);
  pc.display().PrintAt(18, 4, "Purge Complete.");
  pc.display().PrintAt(20, 4, "Any key to Continue....");
  GetKey(pc);
  // Sample numbers have changed, so a range chosen earlier is dropped and SelectSampleRange starts
  // from the default one next time.
  s.shared.range_chosen = 0;
}

PurgeRecovery RecoverInterruptedPurge(Pc& pc, ManagerState& s) {
  DataStore store = StoreOf(pc, s);
  const PurgeRecovery outcome =
      SettleInterruptedPurge(store, s.shared.product_number, s.shared.study_number);
  // The usual case leaves at once, with the screen untouched and no key awaited.
  if (outcome == PurgeRecovery::kNothing) return outcome;
  // Only a completed purge makes the chosen range out of date; when the study is kept as before,
  // its sample numbers still hold.
  if (outcome == PurgeRecovery::kFinished) s.shared.range_chosen = 0;
  TextDisplay& d = pc.display();
  SetNormalColours(pc, ScreenOf(s));
  ClearMessageRows(pc);
  d.PrintAt(15, 49, "LAST PURGE OR IMPORT STOPPED;");
  d.PrintAt(16, 49,
            outcome == PurgeRecovery::kFinished ? "IT HAS NOW BEEN COMPLETED."
                                                : "THE STUDY IS KEPT AS BEFORE.");
  d.PrintAt(18, 49, "Any Key to Continue");
  GetKey(pc);
  ClearMessageRows(pc);
  return outcome;
}

}  // namespace spc

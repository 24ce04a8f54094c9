#include "manager/start_up.h"

#include <string>

#include "manager/state/current_records.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/volume_labels.h"
#include "ui/edit_field.h"
#include "ui/screen.h"

namespace spc {
namespace {

constexpr char kFamilyCode[] = "IRX";

// Rows n = 2..6 of the control-chart factors: A2, d2, D2, D4.
constexpr float kChartFactors[5][4] = {
    {1.880f, 1.128f, 3.686f, 3.267f}, {1.023f, 1.693f, 4.358f, 2.575f},
    {0.729f, 2.059f, 4.698f, 2.282f}, {0.577f, 2.326f, 4.918f, 2.115f},
    {0.483f, 2.534f, 5.078f, 2.004f},
};

// Another package session works on this data set: two writers would lose each other's
// products and studies, so this one leaves before it touches a file.
[[noreturn]] void RefuseSecondSession(Pc& pc, ManagerState& s) {
  TextDisplay& d = pc.display();
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  d.Color(s.attrs.normal_fg, s.attrs.normal_bg);
  d.Cls();
  d.PrintAt(11, 10, "THE DATA IN " + s.shared.data_root + " IS IN USE BY ANOTHER SESSION.");
  d.PrintAt(12, 10, "END THE OTHER SESSION FIRST, THEN START AGAIN.");
  d.PrintAt(14, 10, "PRESS ANY KEY TO EXIT.");
  pc.WaitKey();
  pc.EndProgram(1);
}

// The lock cannot be taken at all (a directory that cannot be opened or locked): another
// session could be at work on the data unseen, so this one leaves before it touches a file
// and says why.
[[noreturn]] void RefuseUnlockedSession(Pc& pc, ManagerState& s, const SessionLock& lock) {
  constexpr size_t kWidth = 70;  // columns 10 to 79
  TextDisplay& d = pc.display();
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  d.Color(s.attrs.normal_fg, s.attrs.normal_bg);
  d.Cls();
  const std::string dir = FamilyDirName(VolumeOf(s.shared));
  d.PrintAt(11, 10,
            ("THE DATA IN " + dir + " CANNOT BE LOCKED FOR THIS SESSION:").substr(0, kWidth));
  d.PrintAt(12, 10,
            (UpperCase(lock.reason) + " (DOS ERROR " + std::to_string(lock.code) + ").")
                .substr(0, kWidth));
  d.PrintAt(13, 10, "PUT THE CAUSE RIGHT, THEN START AGAIN.");
  d.PrintAt(14, 10, "PRESS ANY KEY TO EXIT.");
  pc.WaitKey();
  pc.EndProgram(1);
}

// An empty data root is the current directory, but one that comes with no display type and
// no colour set either is a damaged file (a file of commas or blank lines): taken as it is,
// it would start a new data set in the working directory without a word.
[[noreturn]] void RefuseSystemParameters(Pc& pc, ManagerState& s, const std::string& damage) {
  TextDisplay& d = pc.display();
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  d.Color(s.attrs.normal_fg, s.attrs.normal_bg);
  d.Cls();
  d.PrintAt(11, 10, std::string(kSystemParametersFile) + " NAMES NO DATA ROOT:");
  d.PrintAt(12, 10, damage);
  d.PrintAt(13, 10, "PUT " + std::string(kSystemParametersFile) + " RIGHT, THEN START AGAIN.");
  d.PrintAt(14, 10, "PRESS ANY KEY TO EXIT.");
  pc.WaitKey();
  pc.EndProgram(1);
}

}  // namespace

void FillChartConstants(int handoff_code, std::array<std::array<float, 5>, 6>& table) {
  if (handoff_code != 0) return;
  table = {};
  for (size_t k = 1; k <= 5; ++k) {
    for (size_t j = 1; j <= 4; ++j) table[k][j] = kChartFactors[k - 1][j - 1];
  }
}

void ReadSystemParameters(Pc& pc, ManagerState& s) {
  std::string damage;
  Guarded(*s.trap, PlaceNumber(Place::kReadSystemParameters), [&] {
    const std::string text = pc.files().ReadFile(kSystemParametersFile);
    SystemParameters p;
    if (!ParseSystemParameters(text, p, damage))
      throw DosError(dos::kInputPastEnd, kSystemParametersFile);
    s.shared.data_root = p.data_root;
    s.shared.display_type = p.display_type;
    s.shared.colour_set = p.colour_set;
    s.shared.report_heading = p.report_heading;
  });
  if (!damage.empty()) RefuseSystemParameters(pc, s, damage);
}

void StartUp(Pc& pc, ManagerState& s) {
  pc.ClearKeyboardStatus();
  s.shared.family_code = kFamilyCode;
  if (!IsVolumeLetter(s.shared.volume_letter)) s.shared.volume_letter = "A";
  s.page_drawn = {};
  pc.HideFunctionKeyLabels();
  const bool fresh = s.shared.handoff_code == handoff::kOrdinary;
  if (fresh) ReadSystemParameters(pc, s);
  s.attrs = SetDisplayAttributes(pc, s.shared.display(), s.shared.colour_set);
  FillChartConstants(s.shared.handoff_code, s.shared.chart_constants);
  // MKDIR of a name that exists fails with 75, and the trap goes on at both places without a
  // word: a directory that exists is not made again, which spares each start two errors.
  if (!pc.files().Exists(FamilyDirName(VolumeOf(s.shared)))) {
    Guarded(*s.trap, PlaceNumber(Place::kMakeFamilyDir),
            [&] { pc.files().MakeDir(FamilyDirName(VolumeOf(s.shared))); });
  }
  const SessionLock lock = pc.files().LockSessionDir(FamilyDirName(VolumeOf(s.shared)));
  if (lock.outcome == SessionLock::Outcome::kOtherSession) RefuseSecondSession(pc, s);
  // A data root that names no directory holds no data to keep apart, and no file can be made
  // under it: the label file's opening ends the start with the system-error message.
  if (lock.outcome == SessionLock::Outcome::kFailed && lock.code != dos::kPathNotFound)
    RefuseUnlockedSession(pc, s, lock);
  if (!pc.files().Exists(VolumeDirName(VolumeOf(s.shared)))) {
    Guarded(*s.trap, PlaceNumber(Place::kMakeVolumeDir),
            [&] { pc.files().MakeDir(VolumeDirName(VolumeOf(s.shared))); });
  }
  pc.files().CloseAll();
  LoadVolumeLabel(pc, s);
  EraseAllPages(pc, ScreenOf(s));
}

}  // namespace spc

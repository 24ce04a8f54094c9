/*
 * Turns a failing place and DOS error code into the action the program takes next. Handle looks
 * the failure up in an ordered rule table, then either goes on silently or hands over to a prompt
 * that waits for a key and picks the action. The prompts write on whichever page is visible, so
 * Handle switches the active page before them and puts it back afterwards. Display attributes come
 * from the shared manager state each time a prompt is shown.
 */
#include "manager/manager_trap.h"

#include <string>
#include <vector>

#include "basic/number_text.h"
#include "store/places.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr int kPromptRow = 25;
constexpr int kPromptColumn = 3;

// The table is built on the first call and lives until the program ends, so the span handed out by
// ManagerTrapRules stays valid. Rules for one place stand before the any-place rules where their
// codes might overlap.
const std::vector<TrapRule>& Rules() {
  static const std::vector<TrapRule> rules = {
      // Directories that already exist, and a volume directory that cannot be made.
      {PlaceNumber(Place::kMakeVolumeDir), {}, kTrapGoOn},
      {PlaceNumber(Place::kChangeVolumeDir), {}, kTrapGoOn},
      {PlaceNumber(Place::kMakeFamilyDir), {dos::kPathFileAccess, dos::kPathNotFound}, kTrapGoOn},
      {PlaceNumber(Place::kChangeVolumeFamilyDir),
       {dos::kPathFileAccess, dos::kPathNotFound},
       kTrapGoOn},
      // A product without a characteristic file can still be deleted.
      {PlaceNumber(Place::kDeleteCharacteristicFile), {dos::kFileNotFound}, kTrapGoOn},
      {TrapRule::kAnyPlace, {dos::kDiskFull, dos::kTooManyFiles}, kTrapDiskFull},
      {TrapRule::kAnyPlace,
       {dos::kDeviceTimeout, dos::kDeviceFault, dos::kOutOfPaper, dos::kDeviceIo,
        dos::kDeviceUnavailable, dos::kCommBufferOverflow, dos::kPermissionDenied,
        dos::kDiskNotReady, dos::kDiskMediaError},
       kTrapDeviceError},
      {PlaceNumber(Place::kStartPackageMenu), {dos::kFileNotFound}, kTrapModuleNotFound},
  };
  return rules;
}

}  // namespace

std::span<const TrapRule> ManagerTrapRules() {
  return Rules();
}

TrapAction ManagerTrap::Handle(int place, int code) {
  TextDisplay& d = pc_.display();
  // The prompts must be seen: write them on the visible page, and give the active page back
  // when the program goes on.
  const int active = d.active_page();
  d.SetActivePage(d.visible_page());
  TrapAction action = TrapAction::kEnd;
  switch (MatchTrapRule(ManagerTrapRules(), place, code, kTrapSystemError)) {
    case kTrapGoOn:
      action = TrapAction::kGoOn;
      break;
    case kTrapDiskFull:
      action = DiskFullPrompt();
      break;
    case kTrapDeviceError:
      action = DeviceErrorPrompt(code);
      break;
    case kTrapModuleNotFound:
      action = ModuleNotFound();
      break;
    default:
      action = SystemErrorMessage(place, code);
      break;
  }
  // The page goes back for every action, including an ending one.
  d.SetActivePage(active);
  return action;
}

// Covers a prompt with the frame's bottom line: 77 characters from column 3 reach column 79.
void ManagerTrap::RestoreBottomLine() {
  pc_.display().PrintAt(kPromptRow, kPromptColumn, std::string(77, '\xCD'));
  SetNormalAttributes(pc_, ScreenOf(s_));
}

TrapAction ManagerTrap::DeviceErrorPrompt(int code) {
  TextDisplay& d = pc_.display();
  SetHighlightAttributes(pc_, ScreenOf(s_));
  d.Locate(kPromptRow, kPromptColumn);
  ShowDeviceErrorClass(pc_, code);
  d.Print(" CORRECT AND PRESS <F10>  RETRY  or <F2> EXIT");
  // Other keys are ignored, so the prompt stays until the operator chooses. F10 puts the frame
  // line back before the retry, while F2 clears the whole screen because the program ends.
  for (;;) {
    Key k = GetKey(pc_);
    if (k == key::Extended(key::kF2)) {
      d.Cls();
      return TrapAction::kEnd;
    }
    if (k == key::Extended(key::kF10)) {
      RestoreBottomLine();
      return TrapAction::kRetry;
    }
  }
}

TrapAction ManagerTrap::DiskFullPrompt() {
  TextDisplay& d = pc_.display();
  // A key other than F10 brings the prompt up again. The highlight has to be set on each pass
  // because RestoreBottomLine switches back to normal attributes.
  for (;;) {
    SetHighlightAttributes(pc_, ScreenOf(s_));
    d.PrintAt(kPromptRow, kPromptColumn, "DATA DISK IS FULL. <F10> TO CONTINUE");
    Key k = GetKey(pc_);
    RestoreBottomLine();
    if (k == key::Extended(key::kF10)) return TrapAction::kAbandon;
  }
}

// The place number is what the operator sees as the line number, so renumbering places changes
// this message.
TrapAction ManagerTrap::SystemErrorMessage(int place, int code) {
  TextDisplay& d = pc_.display();
  SetHighlightAttributes(pc_, ScreenOf(s_));
  d.PrintAt(kPromptRow, kPromptColumn,
            "SYSTEM ERROR # " + PrintNumber(code) + " AT LINE # " + PrintNumber(place) +
                ".  PRESS ANY KEY TO EXIT.");
  pc_.WaitKey();
  return TrapAction::kEnd;
}

TrapAction ManagerTrap::ModuleNotFound() {
  TextDisplay& d = pc_.display();
  d.Cls();
  d.PrintAt(1, 1, "IRX-MAN");
  d.PrintAt(13, 20, "UNABLE TO FIND MODULE SELECTION PROGRAM.");
  d.PrintAt(14, 20, "ANY KEY TO EXIT.");
  pc_.WaitKey();
  d.Cls();
  return TrapAction::kEnd;
}

}  // namespace spc

#include "gage_library/library_trap.h"

#include <vector>

#include "basic/number_text.h"
#include "store/places.h"
#include "ui/edit_field.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

const std::vector<TrapRule>& Rules() {
  static const std::vector<TrapRule> kRules = {
      // Nothing remembered, no SP.DAT or one not to be read: the program starts with its
      // defaults. A directory not remembered is said by the caller.
      {PlaceNumber(Place::kLibraryReadSettings), {}, kLibraryGoOn},
      {PlaceNumber(Place::kLibraryWriteSettings), {}, kLibraryGoOn},
      {PlaceNumber(Place::kLibraryReadSystemParameters), {}, kLibraryGoOn},
      // The directory already exists: that is what the existence test looks for.
      {PlaceNumber(Place::kLibraryMakeDir), {dos::kPathFileAccess}, kLibraryGoOn},
      // No gage library, or no transfer file of the gage, yet.
      {PlaceNumber(Place::kLibraryTestGageLibrary), {dos::kFileNotFound}, kLibraryGoOn},
      {PlaceNumber(Place::kLibraryTestTransferFile), {dos::kFileNotFound}, kLibraryGoOn},
      // Without the package menu the program ends, after saying so.
      {PlaceNumber(Place::kLibraryStartPackageMenu), {}, kLibraryGoOn},
  };
  return kRules;
}

std::string ClassWord(int code) {
  if (code == dos::kDiskFull) return "DISK FULL,";
  if (code == dos::kPathNotFound) return "DISK ERROR,";
  return std::string(DeviceErrorClassWord(code));
}

}  // namespace

std::span<const TrapRule> LibraryTrapRules() {
  return Rules();
}

std::string LibraryFailureLine(int place, int code) {
  std::string word = ClassWord(code);
  if (!word.empty()) word += ' ';
  return word + "DOS ERROR #" + PrintNumber(code) + "AT LINE #" + PrintNumber(place) +
         ". <F10> RETRY  <Esc> GIVE UP";
}

TrapAction LibraryTrap::Handle(int place, int code) {
  if (MatchTrapRule(LibraryTrapRules(), place, code, kLibraryRetryOrGiveUp) == kLibraryGoOn) {
    last_code_ = code;
    return TrapAction::kGoOn;
  }
  TextDisplay& d = pc_.display();
  const Page before = d.active();
  ShowMessage(pc_, colours_, LibraryFailureLine(place, code));
  for (;;) {
    const Key k = GetKey(pc_);
    if (IsKey(k, key::kEsc)) return TrapAction::kAbandon;
    if (IsFunctionKey(k, key::kF10)) break;
  }
  // Row 25 as it was before the failure: a message shown there stays readable.
  const int fg = d.foreground();
  const int bg = d.background();
  for (int col = 1; col <= 80; ++col) {
    const Cell c = before.at(kMessageRow, col);
    d.Color(c.attr & 15, c.attr >> 4);
    d.PrintAt(kMessageRow, col, std::string(1, static_cast<char>(c.ch)));
  }
  d.Color(fg, bg);
  return TrapAction::kRetry;
}

}  // namespace spc

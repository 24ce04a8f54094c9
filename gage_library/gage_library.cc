/*
 * Runs the library program as a loop over screens, in which each screen function returns the
 * screen to show next. The screens share one LibraryState, which carries the directory, the place
 * in the list, the chosen gage and a message for a later screen to show. An operation given up is
 * thrown out of the running screen to the loop, which closes the files and goes back to the
 * directory screen. The program ends through Leave, not by the loop returning.
 */
#include "gage_library/gage_library.h"

#include <optional>

#include "basic/trim.h"
#include "gage_library/library_files.h"
#include "gage_library/library_screens.h"
#include "gage_library/library_trap.h"
#include "store/places.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

// The directory field runs to the frame's right edge: a longer directory than CALXFER's 30
// characters can be typed.
constexpr int kDirectoryColumn = 39;
// The field fills columns 39 to 79, as 39 + 41 - 1 = 79.
constexpr int kDirectoryWidth = 41;
const std::string kNoDirectory = "SUBDIRECTORY SPECIFIED DOES NOT EXIST";

void StartUp(Pc& pc, LibraryState& s) {
  pc.ClearKeyboardStatus();
  pc.HideFunctionKeyLabels();
  TextDisplay& d = pc.display();
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  d.SetCursorVisible(true);
  d.SetCursorShape(0, 13);
  s.colours = LibraryColoursFor(SystemColourSet(pc, s));
  // A setting of exactly 41 characters still fits and is kept; one of 42 gives way to the default.
  std::string directory = RememberedDirectory(pc, s);
  // Only a hand-edited setting is longer than the field; the default is safer than a name cut.
  if (directory.size() > kDirectoryWidth) directory = "C:\\";
  UseDirectory(s, directory);
}

[[noreturn]] void Leave(Pc& pc, LibraryState& s) {
  TextDisplay& d = pc.display();
  d.Color(7, 0);
  d.Cls();
  d.PrintAt(10, 16, "RETURNING TO THE PACKAGE MENU......PLEASE WAIT");
  Guarded(*s.trap, PlaceNumber(Place::kLibraryStartPackageMenu),
          [&] { pc.StartProgram("PK-MAN", std::nullopt); });
  // Only a start that failed comes here: there is nowhere to go but out.
  d.Cls();
  const int code = s.trap->last_code();
  d.PrintAt(10, 16,
            code == dos::kFileNotFound
                ? std::string("PROGRAM PK-MAN NOT FOUND.")
                : "PROGRAM PK-MAN COULD NOT BE STARTED (DOS ERROR " + std::to_string(code) + ").");
  d.PrintAt(12, 16, "PRESS ANY KEY TO END.");
  GetKey(pc);
  d.Cls();
  pc.EndProgram(1);
}

// Reads a directory until one that exists is typed; Esc keeps the one there was. A refused
// one stays in the field to be put right.
LibraryScreen ChangeDirectory(Pc& pc, LibraryState& s) {
  // Edited as a copy, so Esc leaves the directory in use untouched.
  std::string text = s.directory;
  for (;;) {
    const Key k = EditField(
        pc,
        FieldSpec{
            4, kDirectoryColumn, kDirectoryWidth, CharClass::kText, {}, DisplayType::kMonochrome},
        text);
    if (IsKey(k, key::kEsc)) return LibraryScreen::kDirectory;
    text = RightTrim(text);
    // In DOS a bare "C:" means the current directory of that drive, not its root, so "C:" becomes
    // "C:\". Longer texts are left as typed.
    if (text.size() == 2 && text[1] == ':') text += '\\';
    if (DirectoryExists(pc, s, text)) {
      // The directory is taken into use before it is remembered, so a setting that cannot be
      // written costs only a message, shown by the next screen.
      UseDirectory(s, text);
      if (!RememberDirectory(pc, s, text))
        s.message =
            "The directory is used, but not remembered: " + std::string(kDirectorySettingName) +
            " could not be written.";
      // The old page may lie past the end of another directory's library.
      s.page_first = 1;
      return LibraryScreen::kGageList;
    }
    ShowMessage(pc, s.colours, kNoDirectory);
  }
}

}  // namespace

LibraryScreen DirectoryScreen(Pc& pc, LibraryState& s) {
  TextDisplay& d = pc.display();
  DrawLibraryFrame(pc, s.colours, kLibraryTitle, false);
  d.PrintAt(4, 2, "Default Data Drive and Subdirectory: ");
  d.PrintAt(4, kDirectoryColumn, s.directory.substr(0, kDirectoryWidth));
  d.PrintAt(6, 2, "The gage library CALGAGES and each gage's transfer file CALX-n are there.");
  d.PrintAt(19, 2, "<F1> Continue      ");
  d.PrintAt(20, 2, "<F2> Change ");
  d.PrintAt(23, 2, "<Esc>  Exit ");
  ShowPendingMessage(pc, s);
  for (;;) {
    const Key k = GetKey(pc);
    if (IsKey(k, key::kEsc)) return LibraryScreen::kLeave;
    if (IsFunctionKey(k, key::kF2)) return ChangeDirectory(pc, s);
    if (IsFunctionKey(k, key::kF1)) {
      // StartUp tests only the length of the remembered directory, so whether it exists is settled
      // here, before the list is opened.
      if (DirectoryExists(pc, s, s.directory)) {
        s.page_first = 1;
        return LibraryScreen::kGageList;
      }
      ShowMessage(pc, s.colours, kNoDirectory);
    }
  }
}

// Call it once the screen is drawn. The message is cleared as it is shown, so it appears on one
// screen only.
void ShowPendingMessage(Pc& pc, LibraryState& s) {
  if (s.message.empty()) return;
  ShowMessage(pc, s.colours, s.message);
  s.message.clear();
}

// Each zero byte becomes one blank, so the text keeps its length and its columns.
std::string Shown(std::string text) {
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  return text;
}

// Only 1 takes the singular: 0 gives "0 transfers".
std::string Counted(int64_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// With pages of 10, item 23 gives 22 / 10 = 2 in whole numbers, so its page starts at 2 * 10 + 1 =
// 21; item 10 is still on the page from 1. An item below 1, as in an empty list, gives 1. The page
// length must not be 0.
int PageFirst(int item, int page_length) {
  return item < 1 ? 1 : (item - 1) / page_length * page_length + 1;
}

void GageLibMain(Pc& pc) {
  LibraryState s;
  LibraryTrap trap(pc, s.colours);
  // Set before StartUp and the screens run, because Leave dereferences it. The trap is a local
  // here and stays alive as long as the loop does.
  s.trap = &trap;
  StartUp(pc, s);
  LibraryScreen next = LibraryScreen::kDirectory;
  for (;;) {
    // The try is inside the loop, so an abandoned operation ends one screen and not the program.
    try {
      switch (next) {
        case LibraryScreen::kDirectory:
          next = DirectoryScreen(pc, s);
          break;
        case LibraryScreen::kGageList:
          next = GageListScreen(pc, s);
          break;
        case LibraryScreen::kGage:
          next = GageScreen(pc, s);
          break;
        case LibraryScreen::kNewGage:
          next = NewGageScreen(pc, s);
          break;
        case LibraryScreen::kTransferList:
          next = TransferListScreen(pc, s);
          break;
        case LibraryScreen::kTransfer:
          next = TransferScreen(pc, s);
          break;
        case LibraryScreen::kLeave:
          // Leave never returns, so this case needs no break.
          Leave(pc, s);
      }
    } catch (const AbandonOperation&) {
      // A failed write was undone where it failed; what was open is closed unfinished.
      pc.files().CloseAll();
      s.message = "Given up. Nothing half written stays.";
      next = LibraryScreen::kDirectory;
    }
  }
}

}  // namespace spc

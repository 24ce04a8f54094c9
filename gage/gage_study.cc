/*
 * Runs the interactive session behind the four entry points, which differ only in the method they
 * pass. RunGageProgram reads the settings, picks up a return from a transfer, then calls RunMenu
 * until the user leaves. RunMenu draws the menu, takes one valid option and hands it to RunOption,
 * so the menu is drawn afresh after each operation. The operations share one GageProgram: they
 * change its study and can leave messages for the next drawing of the menu. An abandoned operation
 * comes back as an exception and ends in the menu too, with the study kept.
 */
#include "gage/gage_study.h"

#include "basic/leading_number.h"
#include "basic/rounding.h"
#include "gage/csv_import.h"
#include "gage/gage_program.h"
#include "gage/grid.h"
#include "gage/results_screen.h"
#include "gage/set_up.h"
#include "gage/study_file.h"
#include "gage/transfer.h"
#include "gage/unattended.h"
#include "store/places.h"
#include "ui/edit_field.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr const char* kMenuLines[] = {
    "1. STUDY SET-UP", "2. ENTER READINGS", "3. IMPORT READINGS FROM CSV",
    "4. RESULTS",      "5. PRINT RESULTS",  "6. TRANSFER RESULTS",
    "7. SAVE STUDY",   "8. OPEN STUDY",     "9. NEW STUDY",
};

void DrawMenu(GageProgram& g) {
  TextDisplay& d = g.pc.display();
  DrawGageFrame(g, "GAGE STUDY MENU");
  int row = 4;
  for (const char* line : kMenuLines) d.PrintAt(row++, 2, line);
  d.PrintAt(15, 2, g.rules.title);
  ShowOptionPrompt(g.pc);
  d.PrintAt(24, 49, "<F2> EXIT TO THE PACKAGE MENU");
  ShowMessages(g.pc, g.messages);
  // Cleared once shown, so a message does not come back the next time the menu is drawn.
  g.messages.clear();
}

// Whether the study in memory may go: it is saved, or the user says so.
bool MayDropStudy(GageProgram& g) {
  if (!g.study.changed) return true;
  ShowMessages(g.pc, {"THE STUDY IS NOT SAVED;", "ITS CHANGES ARE LOST."});
  const bool yes = AskYesNo(g.pc, g.ctx, 17) == "Y";
  ClearMessageRows(g.pc);
  return yes;
}

void RunOption(GageProgram& g, int option) {
  switch (option) {
    case 1:
      EditSetUp(g);
      break;
    case 2:
      // The grid can lead straight on to the results, and these to the transfer; leaving either
      // screen any other way skips the rest and returns to the menu.
      if (EnterReadings(g) == AfterGrid::kResults && ShowResults(g) == AfterResults::kTransfer)
        TransferResults(g);
      break;
    case 3:
      ImportReadings(g);
      break;
    case 4:
      if (ShowResults(g) == AfterResults::kTransfer) TransferResults(g);
      break;
    case 5:
      PrintStudy(g);
      break;
    case 6:
      TransferResults(g);
      break;
    case 7:
      SaveStudy(g);
      break;
    case 8:
      OpenStudy(g);
      break;
    case 9:
      if (MayDropStudy(g)) {
        g.study = NewStudy(g.rules.method, g.pc.Date());
        g.messages = {"A NEW STUDY."};
      }
      break;
    default:
      break;
  }
}

// Reads options until one runs (true) or the user leaves (false).
bool RunMenu(GageProgram& g) {
  DrawMenu(g);
  for (;;) {
    std::string text;
    const Key last = EditField(
        g.pc, FieldSpec{13, 63, 1, CharClass::kNumeric, {key::kF2, key::kF10}, g.ctx.display},
        text);
    const uint8_t code = key::ExtendedCode(last);
    // Refusing to lose the changes gives true, as if an option had run, so the caller's loop draws
    // the menu again over the question.
    if (code == key::kF2 || code == key::kF10) return !MayDropStudy(g);
    const int option = RoundHalfEven(LeadingNumber(text));
    // Anything but a single digit from 1 to 9 reopens the field without redrawing the menu; an
    // empty text fails on its length.
    if (text.size() != 1 || option < 1 || option > 9) continue;
    RunOption(g, option);
    return true;
  }
}

[[noreturn]] void LeaveForPackageMenu(GageProgram& g) {
  Pc& pc = g.pc;
  pc.graphics().SetMode(ScreenMode::kText);
  // Looked for before the screen is cleared, so the user can read why the program ends.
  if (!pc.ProgramExists("PK-MAN")) {
    ShowMessages(pc, {"PROGRAM PK-MAN NOT FOUND.", "", "ANY KEY ENDS THE PROGRAM."});
    GetKey(pc);
    pc.EndProgram(1);
  }
  pc.display().Color(7, 0);
  pc.display().Cls();
  Guarded(g.trap, PlaceNumber(Place::kGageStartPackageMenu),
          [&] { pc.StartProgram("PK-MAN", std::nullopt); });
  pc.EndProgram(1);
}

void RunGageProgram(Pc& pc, Method method) {
  if (!pc.args().empty()) RunUnattended(pc, method);
  GageProgram g(pc, method);
  try {
    ReadScreenSettings(g);
    // Reading the settings and taking up the transfer share one try block: giving up the first
    // skips the second, and the menu still opens.
    if (pc.handoff()) ReturnFromTransfer(g);
  } catch (const AbandonOperation&) {
    g.messages = {"THE OPERATION WAS GIVEN UP."};
  }
  for (;;) {
    try {
      if (!RunMenu(g)) break;
    } catch (const AbandonOperation&) {
      // F2 at an error prompt: back to the menu with the study as it is.
      pc.graphics().SetMode(ScreenMode::kText);
      g.messages = {"THE OPERATION WAS GIVEN UP."};
    }
  }
  try {
    LeaveForPackageMenu(g);
  } catch (const AbandonOperation&) {
    // Giving up the start of the package menu has no menu loop left to return to, so the program
    // ends with code 1.
    pc.EndProgram(1);
  }
}

}  // namespace

void GrQuickMain(Pc& pc) {
  RunGageProgram(pc, Method::kRange);
}
void GrFullMain(Pc& pc) {
  RunGageProgram(pc, Method::kAverageRange);
}
void GrBiasMain(Pc& pc) {
  RunGageProgram(pc, Method::kBias);
}
void GrSlopeMain(Pc& pc) {
  RunGageProgram(pc, Method::kLinearity);
}

}  // namespace spc

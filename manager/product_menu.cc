/*
 * Draws the product menu, reads one option digit or an exit key, and tells the caller which
 * destination comes next. The work of an option is done by functions called from RunOption, which
 * names a destination itself just for batch reporting. Otherwise the menu looks at the message
 * code and exit flag the option left in the manager state, and goes to the exit confirmation or
 * back to the dispatcher. The state also remembers the menu level, which the confirmation uses to
 * find its way back, and whether the menu page is already drawn.
 */
#include "manager/product_menu.h"

#include <string>

#include "basic/leading_number.h"
#include "basic/rounding.h"
#include "manager/batch.h"
#include "manager/handoff.h"
#include "manager/products/products.h"
#include "manager/volumes.h"
#include "store/places.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

constexpr const char* kMenuLines[] = {
    "1. ENTER/EDIT PRODUCT",
    "2. RETRIEVE PRODUCT",
    "3. DELETE PRODUCT",
    "4. CHANGE VOLUME",
    "5. ADVANCE TO DATA ENTRY",
    "6. ADVANCE TO REPORTING",
    "7. BATCH REPORTING FOR CURRENT VOLUME",
    "8. STATUS REPORT FOR CURRENT VOLUME",
    "9. ZONE ANALYSIS / MULTI CHARTS",
};
constexpr ExitKeys kExitKeys{key::kF1, key::kF3, key::kF2, key::kPgDn, key::kF10};

// F1: the command interpreter; the shell destroyed the screen, so the menu is drawn anew.
Destination DosShell(Pc& pc, ManagerState& s) {
  Guarded(*s.trap, PlaceNumber(Place::kDosShell), [&] { pc.Shell(); });
  s.menu_level = 0;
  // Without this a colour display would show page 1 again as already drawn, and DrawProductMenu
  // would be skipped.
  s.page_drawn[0] = false;
  return Destination::kDispatcher;
}

// Runs option n; returns a destination when the option leaves the menu's ordinary course.
std::optional<Destination> RunOption(Pc& pc, ManagerState& s, int option) {
  switch (option) {
    case 1:
      EnterEditProduct(pc, s);
      break;
    case 2:
      RetrieveProduct(pc, s);
      break;
    case 3:
      DeleteProductScreen(pc, s);
      break;
    case 4:
      ChangeVolume(pc, s);
      break;
    case 5:
      AdvanceToDataEntry(pc, s);
      break;
    case 6:
      AdvanceToReports(pc, s);
      break;
    case 7:
      s.shared.handoff_code = handoff::kBatch;
      // The count starts from zero and the product is cleared before the batch destination takes
      // over.
      s.shared.batch_reports = 0;
      ClearProduct(pc, s);
      return Destination::kBatch;
    case 8:
      StartStatusReport(pc, s);
      break;
    case 9:
      StartZoneProgram(pc, s);
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

void DrawProductMenu(Pc& pc, ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  TextDisplay& d = pc.display();
  DrawFrame(pc, ctx, "PRODUCT MENU");
  SetNormalColours(pc, ctx);
  int row = 4;
  for (const char* line : kMenuLines) d.PrintAt(row++, 2, line);
  d.PrintAt(14, 2, "<PgDn> STUDIES");
  ShowExitQuickExitLegend(pc);
  ShowOptionPrompt(pc);
  ShowProductHeader(pc, ctx, s.shared.product_name, s.shared.product_id);
  d.PrintAt(22, 49, "<F1> DOS SHELL");
  d.PrintAt(23, 49, "<F3> CLEAR Product from Memory");
}

Destination RunProductMenu(Pc& pc, ManagerState& s) {
  s.menu_level = 1;
  for (;;) {
    const ScreenContext ctx = ScreenOf(s);
    bool draw = true;
    // On a colour display the menu stays on its own page and is drawn only while page_drawn[0] is
    // false. Other displays draw it on every pass.
    if (ctx.colour()) {
      ShowMenuPage(pc, ctx, 1);
      SetNormalColours(pc, ctx);
      draw = !s.page_drawn[0];
      s.page_drawn[0] = true;
    }
    if (draw) DrawProductMenu(pc, s);
    // The end of a batch is said until the next key.
    const bool batch_done = s.batch_done_reports >= 0;
    if (batch_done) ShowBatchDone(pc, s.batch_done_reports);
    s.batch_done_reports = -1;

    bool redisplay = false;
    for (bool first = true; !redisplay; first = false) {
      std::string text;
      Key last;
      last = EditField(pc, FieldSpec{13, 63, 1, CharClass::kNumeric, kExitKeys, s.shared.display()},
                       text);
      if (first && batch_done) ClearMessageRows(pc);
      // The field is one character wide, so any other length means no option was typed and the
      // ending key decides. Keys without a case here simply start the field again.
      if (text.size() != 1) {
        switch (key::ExtendedCode(last)) {
          case key::kF1:
            return DosShell(pc, s);
          case key::kF3:
            if (AskYesNo(pc, ScreenOf(s), 15) == "Y") ClearProduct(pc, s);
            redisplay = true;
            break;
          case key::kF2:
          case key::kF10:
            return Destination::kExitConfirmation;
          case key::kPgDn:
            return Destination::kStudyMenu;
          default:
            break;
        }
        continue;
      }
      // A digit without an option, such as 0, does nothing in RunOption and still returns to the
      // dispatcher below.
      if (auto leave = RunOption(pc, s, SaturatingInt(LeadingNumber(text)))) return *leave;
      // The message comes before the exit flag is tested, so it is shown even when the option asks
      // to leave.
      if (s.message_code > 0) ShowStateMessage(pc, ScreenOf(s), s.message_code);
      if (s.exit_flag == 1) return Destination::kExitConfirmation;
      return Destination::kDispatcher;
    }
  }
}

Destination RunExitConfirmation(Pc& pc, ManagerState& s) {
  // Only "N" goes back. Level 1 returns through the dispatcher, while levels 2 and 3 name their
  // menus directly.
  if (AskYesNo(pc, ScreenOf(s), 15) == "N") {
    ShowMenuPage(pc, ScreenOf(s), s.menu_level);
    switch (s.menu_level) {
      case 1:
        return Destination::kDispatcher;
      case 2:
        return Destination::kStudyMenu;
      case 3:
        return Destination::kSamplesMenu;
      default:
        break;
    }
  }
  StartPackageMenu(pc, s);
  return Destination::kDispatcher;
}

}  // namespace spc

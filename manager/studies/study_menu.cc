/*
 * Runs the study menu for the product in memory, in the same check, draw, ask and act loop as the
 * samples menu. A pass turns back to the product menu when there is no product, reads the current
 * study's header if that is still to be done, and shows the page. The options work on the shared
 * ManagerState and report trouble through message_code, which is shown after they return.
 */
#include "manager/studies/study_menu.h"

#include <string>

#include "manager/studies/study_screens.h"
#include "platform/keys.h"
#include "store/product_record.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

constexpr int kStudyLevel = 2;

void DrawStudyMenu(Pc& pc, const ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  TextDisplay& d = pc.display();
  DrawFrame(pc, ctx, "STUDY MENU");
  SetNormalColours(pc, ctx);
  d.PrintAt(4, 2, "1. ENTER (new) / EDIT (current) STUDY");
  d.PrintAt(5, 2, "2. RETRIEVE STUDY");
  d.PrintAt(6, 2, "3. DELETE STUDY");
  d.PrintAt(8, 2, "<PgDn> SAMPLES");
  ShowExitQuickExitLegend(pc);
  ShowOptionPrompt(pc);
  ShowProductHeader(pc, ctx, HeaderOf(s));
  ShowStudyHeaderIfAny(pc, ctx, HeaderOf(s));
  d.PrintAt(23, 49, "<F3> CLEAR Study from Memory");
}

bool NoProductInMemory(const ManagerState& s) {
  // A deleted item chosen in the product list has a number but no product.
  return s.shared.product_number == 0 || s.product_status == kDeletedProductStatus;
}

}  // namespace

Destination RunStudyMenu(Pc& pc, ManagerState& s) {
  for (;;) {
    if (NoProductInMemory(s)) {
      // Shown over the menu that sent us here, which is shown again.
      s.message_code = 1;
      ShowStateMessage(pc, ScreenOf(s), s.message_code);
      s.shared.handoff_code = 0;
      return Destination::kProductMenu;
    }
    s.menu_level = kStudyLevel;
    // The flag saves reading the sample file again on every pass. Study 0 has no header to load,
    // which is the state ClearStudy leaves behind.
    if (!s.study_header_loaded && s.shared.study_count > 0 && s.shared.study_number > 0) {
      LoadStudyHeader(pc, s);
      s.study_header_loaded = true;
    }

    const ScreenContext ctx = ScreenOf(s);
    bool draw = true;
    if (ctx.colour()) {
      ShowMenuPage(pc, ctx, kStudyLevel);
      SetNormalColours(pc, ctx);
      // Index 1 is the page of menu level 2. ClearStudy resets this flag and the samples page's,
      // so the study lines disappear with the next drawing.
      draw = !s.page_drawn[1];
      s.page_drawn[1] = true;
    }
    if (draw) {
      DrawStudyMenu(pc, s);
      s.shared.handoff_code = 0;
    }

    std::string option;
    for (;;) {
      option.clear();
      Key last;
      last = EditField(pc,
                       FieldSpec{13,
                                 63,
                                 1,
                                 CharClass::kNumeric,
                                 {key::kF3, key::kF2, key::kPgDn, key::kF10},
                                 s.shared.display()},
                       option);
      const uint8_t code = key::ExtendedCode(last);
      if (code == key::kF3) {
        // A cleared study leaves the prompt loop so that the menu is drawn anew. Any answer but
        // "Y" changes nothing and the prompt is asked again.
        if (ClearStudy(pc, s)) break;
        continue;
      }
      if (code == key::kF2) {
        s.shared.handoff_code = 0;
        return Destination::kDispatcher;
      }
      // No study is needed to leave this way: RunSamplesMenu tests for study number 0 itself and
      // sends the user back with message 2.
      if (code == key::kPgDn) return Destination::kSamplesMenu;
      if (code == key::kF10) return Destination::kExitConfirmation;
      if (code == 0 && option.size() == 1) break;
    }
    if (option.empty()) continue;  // after a clear: the menu anew

    switch (option[0]) {
      case '1':
        EnterEditStudy(pc, s);
        break;
      case '2':
        RetrieveStudy(pc, s);
        break;
      case '3':
        DeleteStudy(pc, s);
        break;
      default:
        break;
    }
    // DeleteStudy, for one, shows nothing itself when no study is current; it sets code 2 and
    // relies on this line.
    if (s.message_code > 0) ShowStateMessage(pc, ScreenOf(s), s.message_code);
    ClearMessageRows(pc);
  }
}

}  // namespace spc

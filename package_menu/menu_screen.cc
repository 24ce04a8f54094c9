/*
 * Gives the menu and the set-up one look, taken from the system parameters, and one way to ask and
 * wait in the right-hand panel.
 */
#include "package_menu/menu_screen.h"

#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"

namespace spc {

SystemParameters DefaultSystemParameters() {
  return SystemParameters{"C:\\SPC\\", "C", "C", ""};
}

ScreenContext MenuLook(Pc& pc, const SystemParameters& p, const std::string& label) {
  ScreenContext ctx;
  ctx.display = DecodeDisplayType(p.display_type);
  // Display H overrides the stored colour set in the context only; p keeps its letter, so the
  // set-up can still show and save it.
  ctx.colour_set = ctx.display == DisplayType::kMonochromeGraphics ? "M" : p.colour_set;
  ctx.family_code = kFamilyCode;
  ctx.attrs = SetDisplayAttributes(pc, ctx.display, ctx.colour_set);
  ctx.volume_letter = "A";
  ctx.volume_label = label;
  return ctx;
}

void BlankPanelRows(Pc& pc, int first, int last) {
  for (int row = first; row <= last; ++row) BlankPanelRow(pc, row);
}

bool AskPanelYesNo(Pc& pc, const ScreenContext& ctx, int row, std::string_view question) {
  TextDisplay& d = pc.display();
  SetNormalColours(pc, ctx);
  const std::string text = std::string(question) + " Y/N";
  // One blank separates text and mark: SET UP NOW? Y/N puts the mark at column 65. A question of
  // up to 24 characters keeps it within the 30 columns that are blanked afterwards.
  const int mark = kPanelColumn + static_cast<int>(text.size()) + 1;
  d.PrintAt(row, kPanelColumn, text);
  d.PrintAt(row, mark, std::string(1, kPadMark));
  Key answer;
  do {
    d.Locate(row, mark);
    answer = GetKey(pc);
  } while (answer != "Y" && answer != "N");
  BlankPanelRow(pc, row);
  return answer == "Y";
}

void WaitPanelKey(Pc& pc, int row) {
  pc.display().PrintAt(row, kPanelColumn, "ANY KEY TO CONTINUE.");
  pc.display().Locate(row, kPanelColumn + 20);
  GetKey(pc);
}

}  // namespace spc

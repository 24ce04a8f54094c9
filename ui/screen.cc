/*
 * Sets colours, draws the fixed frame and switches text pages, steered by a ScreenContext that the
 * caller fills. Attribute values follow the colour set, while page switching and the "C"-only
 * colour calls follow the display type, so the two settings act independently. What carries over
 * from call to call is the adapter's own state: current attributes, active page and visible page.
 * Output goes to whichever page is active, so a page has to be chosen before DrawFrame or
 * ShowVolumeLine.
 */
#include "ui/screen.h"

#include <string>

#include "basic/rounding.h"
#include "basic/trim.h"

namespace spc {
namespace {

constexpr char kVertical = '\xBA';     // 186
constexpr char kHorizontal = '\xCD';   // 205
constexpr char kTopLeft = '\xC9';      // 201
constexpr char kTopRight = '\xBB';     // 187
constexpr char kBottomLeft = '\xC8';   // 200
constexpr char kBottomRight = '\xBC';  // 188
constexpr char kTeeDown = '\xCB';      // 203
constexpr char kTeeUp = '\xCA';        // 202
constexpr char kTeeRight = '\xCC';     // 204
constexpr char kTeeLeft = '\xB9';      // 185
constexpr int kVolumeLineColumn = 54;
// A letter, a blank and a 20-character label make 22, so the longest label ends at column 75,
// inside the right border.
constexpr int kVolumeLineWidth = 22;

// Letter, one blank and the trimmed label, as the top line shows them.
std::string VolumeText(const ScreenContext& ctx) {
  return ctx.volume_letter + " " + Trim(ctx.volume_label);
}

}  // namespace

DisplayAttributes AttributesFor(std::string_view colour_set) {
  // The values fill the normal pair, then the highlight pair, in the declaration order of
  // DisplayAttributes. With "M" both pairs are equal, so highlighted text looks like normal text.
  if (colour_set == "M") return DisplayAttributes{7, 0, 7, 0};
  return DisplayAttributes{15, 9, 10, 0};
}

DisplayAttributes SetDisplayAttributes(Pc& pc, DisplayType display, std::string_view colour_set) {
  // The "H" adapter's graphics mode writes text in the same 80 x 25 cells, so only the
  // cursor needs setting here.
  if (display != DisplayType::kMonochrome) {
    pc.display().SetCursorVisible(true);
    pc.display().SetCursorShape(0, 7);
  }
  return AttributesFor(colour_set);
}

void SetNormalColours(Pc& pc, const ScreenContext& ctx) {
  // Unlike SetNormalAttributes, this also acts on the plain monochrome display.
  if (ctx.display == DisplayType::kMonochromeGraphics) return;
  TextDisplay& d = pc.display();
  d.Color(ctx.attrs.normal_fg, ctx.attrs.normal_bg);
  if (ctx.colour_set != "M") d.SetBorder(0);
}

void SetNormalAttributes(Pc& pc, const ScreenContext& ctx) {
  if (ctx.colour()) pc.display().Color(ctx.attrs.normal_fg, ctx.attrs.normal_bg);
}

void SetHighlightAttributes(Pc& pc, const ScreenContext& ctx) {
  if (ctx.colour()) pc.display().Color(ctx.attrs.highlight_fg, ctx.attrs.highlight_bg);
}

int FrameTitleColumn(std::string_view title) {
  // 11 characters give 15.5 and start at column 16; 13 give 14.5 and start at 14.
  return RoundHalfEven(21.0 - static_cast<double>(title.size()) / 2.0);
}

void DrawFrame(Pc& pc, const ScreenContext& ctx, std::string_view title) {
  TextDisplay& d = pc.display();
  SetNormalAttributes(pc, ctx);
  d.Cls();
  SetHighlightAttributes(pc, ctx);
  for (int row = 2; row <= 24; ++row) {
    d.PrintAt(row, 1, std::string(1, kVertical));
    d.PrintAt(row, 48, std::string(1, kVertical));
    d.PrintAt(row, 80, std::string(1, kVertical));
  }
  const std::string line(78, kHorizontal);
  d.PrintAt(1, 1, std::string(1, kTopLeft));
  d.PrintAt(1, 80, std::string(1, kTopRight));
  // The lines go down before the tees and the texts, which overwrite cells of them; the other
  // order would wipe them out.
  d.PrintAt(1, 2, line);
  d.PrintAt(1, 48, std::string(1, kTeeDown));
  d.PrintAt(25, 2, line);
  d.PrintAt(25, 1, std::string(1, kBottomLeft));
  d.PrintAt(25, 80, std::string(1, kBottomRight));
  d.PrintAt(25, 48, std::string(1, kTeeUp));
  d.PrintAt(11, 48, std::string(1, kTeeRight));
  d.PrintAt(11, 80, std::string(1, kTeeLeft));
  d.PrintAt(11, 49, std::string(31, kHorizontal));
  // "VOL: " is five characters, so the volume text starts at column 54. ShowVolumeLine rewrites it
  // there, and kVolumeLineColumn must move with it.
  d.PrintAt(1, 49, "VOL: " + VolumeText(ctx));
  d.PrintAt(1, 36, pc.Date().substr(0, 10));
  d.PrintAt(11, 58, "INSTRUCTION");
  d.PrintAt(1, 2, ctx.family_code);
  d.PrintAt(1, FrameTitleColumn(title), title);
  SetNormalAttributes(pc, ctx);
}

void ShowVolumeLine(Pc& pc, const ScreenContext& ctx) {
  TextDisplay& d = pc.display();
  SetHighlightAttributes(pc, ctx);
  // Redrawing the bare line first removes the tail of a longer earlier label.
  d.PrintAt(1, kVolumeLineColumn, std::string(kVolumeLineWidth, kHorizontal));
  d.PrintAt(1, kVolumeLineColumn, VolumeText(ctx));
}

void UseWorkPage(Pc& pc, const ScreenContext& ctx, int visible_page) {
  if (!ctx.colour()) return;
  TextDisplay& d = pc.display();
  d.SetVisiblePage(visible_page);
  d.SetActivePage(kWorkPage);
  d.Cls();
  d.SetVisiblePage(kWorkPage);
}

void ShowMenuPage(Pc& pc, const ScreenContext& ctx, int level) {
  // Level 3 is page 2; the range check keeps the work page out of reach.
  if (!ctx.colour() || level < 1 || level > 3) return;
  pc.display().SetActivePage(level - 1);
  pc.display().SetVisiblePage(level - 1);
}

void EraseAllPages(Pc& pc, const ScreenContext& ctx) {
  if (!ctx.colour()) return;
  // The last page stays active and the visible page is unchanged, so a page must be selected
  // before drawing.
  for (int page = 0; page < kTextPages; ++page) {
    pc.display().SetActivePage(page);
    pc.display().Cls();
  }
}

}  // namespace spc

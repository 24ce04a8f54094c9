/*
 * Switches the display to graphics on construction and then places text by character cell,
 * dropping each character that falls outside the screen.
 */
#include "zone/chart_screen.h"

namespace spc {

ChartScreen::ChartScreen(Pc& p, DisplayType display) : pc(p), g(p.graphics()) {
  pc.display().Cls();
  g.SetMode(display == DisplayType::kColour ? ScreenMode::kGraphics640 : ScreenMode::kGraphics720);
  // Read after SetMode because the cell size belongs to the mode; callers turn cells into pixels
  // with these two values.
  cw = g.cell_width();
  ch = g.cell_height();
}

void ChartScreen::Text(int row, int col, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (c < 1 || c > kScreenCols || row < 1 || row > kScreenRows) continue;
    g.DrawChar(row, c, static_cast<uint8_t>(text[i]));
  }
}

void ChartScreen::Legend(std::string_view text) {
  Text(24, 1, std::string(kScreenCols, ' '));
  Text(24, 2, text);
}

}  // namespace spc

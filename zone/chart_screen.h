// The graphics screen the zone program draws on: the mode of the display type (640 x 200
// with 8 x 8 cells on "C", else 720 x 348 with 9 x 14), text written into its cells.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc.h"

namespace spc {

struct ChartScreen {
  Pc& pc;
  Graphics& g;
  int cw = 8;
  int ch = 8;

  ChartScreen(Pc& p, DisplayType display);
  // Text from (row, col), cut at the screen's edge; nothing is scrolled.
  void Text(int row, int col, std::string_view text);
  // The key legend on row 24, blanked first.
  void Legend(std::string_view text);
};

}  // namespace spc

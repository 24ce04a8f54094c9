// The frame of CALXFER's two screens.
#pragma once

#include <string_view>

#include "platform/pc.h"

namespace spc {

struct ColourPair {
  int fg;
  int bg;
};

// The three colour pairs of CALXFER's screens; colour set "M" makes them all grey on black.
struct TransferColours {
  ColourPair normal{15, 9};
  ColourPair frame{10, 0};
  ColourPair title{15, 0};
};
TransferColours TransferColoursFor(std::string_view colour_set);

inline constexpr int kMainScreen = 1;  // DrawTransferFrame kinds
inline constexpr int kGageList = 2;

// Clears the screen and draws the double-line frame with separators on rows 3, 16 and 18, the
// title of `kind` and its key legends; with lines >= 10 also the "Enter Selection:" prompt.
// Leaves the normal colours set.
void DrawTransferFrame(Pc& pc, const TransferColours& colours, int kind, int lines);

}  // namespace spc

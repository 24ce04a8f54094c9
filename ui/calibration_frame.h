// The look of the calibration data base's screens, CALXFER's and GAGE-LIB's: a user who moves
// between the two programs finds the same frame, colours and columns.
#pragma once

#include <string_view>

#include "platform/pc.h"

namespace spc {

// The three colour pairs of the screens; colour set "M" makes them all grey on black.
struct CalibrationColours {
  struct Pair {
    int fg;
    int bg;
  };
  Pair normal{15, 9};
  Pair frame{10, 0};
  Pair title{15, 0};
};
CalibrationColours CalibrationColoursFor(std::string_view colour_set);

// Clears the screen and draws the double-line frame with separators on rows 3, 16 and 18,
// row 25 blank, and `title` (at most 70 characters) at row 2, column 9; with `prompt` also
// "Enter Selection:" at row 17. Leaves the normal colours set.
void DrawCalibrationFrame(Pc& pc, const CalibrationColours& colours, std::string_view title,
                          bool prompt);

}  // namespace spc

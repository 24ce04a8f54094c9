// The frame of CALXFER's two screens.
#pragma once

#include <string_view>

#include "platform/pc.h"
#include "ui/calibration_frame.h"

namespace spc {

// CALXFER's screens take the calibration data base's colours.
using TransferColours = CalibrationColours;
inline TransferColours TransferColoursFor(std::string_view colour_set) {
  return CalibrationColoursFor(colour_set);
}

inline constexpr int kMainScreen = 1;  // DrawTransferFrame kinds
inline constexpr int kGageList = 2;

// The calibration data base's frame with the title of `kind` and its key legends; with lines >= 10
// also the "Enter Selection:" prompt. Leaves the normal colours set.
void DrawTransferFrame(Pc& pc, const TransferColours& colours, int kind, int lines);

}  // namespace spc

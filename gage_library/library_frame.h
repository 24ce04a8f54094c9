// The look of GAGE-LIB's screens. They are screens of the calibration data base, as CALXFER's
// are, so they take CALXFER's frame and colours: a user who moves between the two programs
// finds the same gages in the same columns.
#pragma once

#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/pc.h"
#include "ui/calibration_frame.h"

namespace spc {

using LibraryColours = CalibrationColours;
// The colour set of SP.DAT: "M" makes every pair grey on black.
inline LibraryColours LibraryColoursFor(std::string_view colour_set) {
  return CalibrationColoursFor(colour_set);
}

// The calibration data base's frame with `title`; with `prompt` "Enter Selection:" at row 17.
inline void DrawLibraryFrame(Pc& pc, const LibraryColours& colours, std::string_view title,
                             bool prompt) {
  DrawCalibrationFrame(pc, colours, title, prompt);
}

inline constexpr int kMessageRow = 25;
// Row 25 blanked in the frame colours, then `text` (cut to 80 columns) in the normal ones.
void ShowMessage(Pc& pc, const LibraryColours& colours, std::string_view text);
// `question` and " Y/N" on row 25; reads keys until Y or N (either case) and blanks the row.
bool AskOnMessageRow(Pc& pc, const LibraryColours& colours, std::string_view question);

inline bool IsKey(const Key& k, char c) {
  return k == Key(1, c);
}
inline bool IsFunctionKey(const Key& k, uint8_t code) {
  return key::ExtendedCode(k) == code;
}

// The whole number a typed text names, rounded halves to even as CALXFER rounds a gage
// number; 0 when it names none from 1 to count.
int ItemNumberOf(const std::string& text, int count);

}  // namespace spc

// What the shared screen pieces know of the program that calls them: plain values only, no
// records and no program state.
#pragma once

#include <string>

#include "platform/display.h"

namespace spc {

// Attribute numbers of the 16-colour text palette: the normal pair every screen is written
// in, and the highlight pair of the frame lines, the volume line and the error prompts.
struct DisplayAttributes {
  int normal_fg = 7;
  int normal_bg = 0;
  int highlight_fg = 7;
  int highlight_bg = 0;
};

struct ScreenContext {
  DisplayType display = DisplayType::kMonochrome;
  std::string colour_set;   // "M" monochrome attribute set, other the colour set
  std::string family_code;  // "IRX"
  DisplayAttributes attrs;
  std::string volume_letter;
  std::string volume_label;  // 20 characters as stored

  // Colour: colours are set and the four display pages are used.
  bool colour() const { return display == DisplayType::kColour; }
};

// The texts and numbers of the product and study lines of the status header.
struct HeaderValues {
  std::string product_name;  // 16
  std::string product_id;    // 8
  int study_number = 0;
  std::string study_label;  // the product's user field 1 label, 10
  std::string study_value;  // the study's user field 1, 10
};

}  // namespace spc

// A stored single as the text an edit field of a given width starts with.
#pragma once

#include <string>

namespace spc {

// The text of value for a field `width` characters wide: NumText when it fits and reads back
// (by its leading number, rounded to a single) to the same single; otherwise the text with
// the fewest significant digits that fits and reads back: plain, else exponent form, else
// the exponent written short (9.99E-9). When no text of that width reads back exactly, the
// nearest one that fits.
std::string FieldTextOfSingle(float value, int width);

}  // namespace spc

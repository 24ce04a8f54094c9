// BASIC's VAL: the number at the start of a text.
#pragma once

#include <string_view>

namespace spc {

// The decimal number at the start of text: blanks anywhere in it are skipped, then an
// optional sign, digits with at most one decimal point, and an optional exponent (E or D,
// optional sign, digits). Whatever follows is ignored; a text that does not start with a
// number (empty, "-", ".", pad marks, letters) has the value 0. VAL("12AB") = 12.
double LeadingNumber(std::string_view text);

}  // namespace spc

// Numbers as BASIC writes them.
#pragma once

#include <string>

namespace spc {

// STR$: a blank (or the minus sign) and the digits. Singles with at most 7 significant
// digits, no zero before the point (.5), whole numbers without a point, and the exponent
// form (5E-10, 1.234568E+07) when the plain form would need more than 7 digits.
std::string NumberText(float value);
std::string NumberText(int value);
// NumText: STR$ without the leading blank (12, .5, -2.5, 5E-10).
std::string NumText(float value);
std::string NumText(int value);
// A figure of arithmetic done in double: rounded to `digits` significant digits (1 to 7, to
// the nearest, as printf rounds), then written as NumText writes that single (.0012346,
// 12.346, 1.2346E-05). Zero, and a value that rounds to it, is "0".
std::string SignificantText(double value, int digits);
// A number as PRINT writes it without a mask: STR$ followed by one blank.
std::string PrintNumber(float value);
std::string PrintNumber(int value);

}  // namespace spc

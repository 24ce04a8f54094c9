// The characteristic form: the field texts that the characteristic screen edits, how a
// stored characteristic becomes those texts, and the movement between the fields.
#pragma once

#include <array>
#include <string>

#include "store/records.h"
#include "ui/edit_field.h"

namespace spc {

// Field numbers of the form. 1 to 9 are edited on the screen; 11 to 13 by the gauge data
// mode; 10 is not used.
namespace char_field {
inline constexpr int kName = 1;
inline constexpr int kUnits = 2;
inline constexpr int kDigitsLeft = 3;
inline constexpr int kDigitsRight = 4;
inline constexpr int kSpecification = 5;  // specified value, or the upper or lower spec
inline constexpr int kTolerancePlus = 6;
inline constexpr int kToleranceMinus = 7;
inline constexpr int kBaseValue = 8;
inline constexpr int kMultiplier = 9;
inline constexpr int kComPort = 11;
inline constexpr int kDeviceCode = 12;
inline constexpr int kEquation = 13;  // setup equation, or device "D"'s slot number
inline constexpr int kLastEdited = 9;
}  // namespace char_field

struct CharacteristicForm {
  std::array<std::string, 14> fields{};  // [1..13]
  std::string& operator[](int n) { return fields[static_cast<size_t>(n)]; }
  const std::string& operator[](int n) const { return fields[static_cast<size_t>(n)]; }
  // Every field emptied, then base value "0" and multiplier "1": a new characteristic.
  void ClearForNew();
};

// Where and how a form field is edited.
struct FormFieldGeometry {
  int row;
  int col;
  int width;
  CharClass chars;
};
// Fields 1 to 9.
FormFieldGeometry CharacteristicFieldGeometry(int field);

// Bilateral when the specified value is not the mark; else upper spec when the lower slot is

// The form texts of a stored characteristic: name and units with their blanks, numbers as
// NumText, the gauge settings; a base value that is the mark (a setup equation is in use)
// loads as base "0", multiplier "1" with the equation.
CharacteristicForm FormOf(const Characteristic& c);

// Next and previous field of the screen, without wrap-around; the one-sided types pass over
// the tolerance fields 6 and 7.
int NextCharacteristicField(int field, Tolerancing type);
int PreviousCharacteristicField(int field, Tolerancing type);

// A field text followed by pad marks to the width.
std::string PadField(const std::string& text, int width);

}  // namespace spc

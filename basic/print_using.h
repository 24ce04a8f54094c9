// BASIC's PRINT USING: values written into a mask.
//
// In a mask a run of "#", with at most one "." inside or after it, is a number field: the
// value is rounded to the decimals shown (halves away from zero), right-aligned in the
// positions before the point (a minus sign takes one of them, and a value below 1 gets a 0
// before the point when a position is left for it) and written in full with "%" in front
// when it does not fit. A "." directly before a "#" starts a number field too. "\", n blanks
// and "\" is a text field of n + 2 characters, left-aligned, cut or blank-padded; "&" is the
// whole text. Every other character is written as it stands.
//
// As in BASIC, values fill the fields in order and the mask starts again from its first
// character when values remain after its last field; after the last value the mask is
// written up to its next field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace spc {

// A number or a text for PrintUsing. Singles are written from their shortest decimal form,
// so 10.13f prints as 10.13 and 0.125f rounds to 0.13.
class UsingValue {
 public:
  UsingValue(float v) : is_text_(false), single_(true), number_(v) {}
  UsingValue(double v) : is_text_(false), single_(false), number_(v) {}
  UsingValue(int v) : is_text_(false), single_(false), number_(v) {}
  UsingValue(std::string_view t) : is_text_(true), text_(t) {}
  UsingValue(const char* t) : is_text_(true), text_(t) {}
  UsingValue(const std::string& t) : is_text_(true), text_(t) {}

  bool is_text() const { return is_text_; }
  const std::string& text() const { return text_; }
  // The number in plain decimal form ("-12.5", "0.0000000005").
  std::string DecimalForm() const;

 private:
  bool is_text_;
  bool single_ = false;
  double number_ = 0;
  std::string text_;
};

// The mask with the values written into it. A number given for a text field or a text for a
// number field is a program fault: std::invalid_argument. A mask without fields is written
// as it stands whatever values are given.
std::string PrintUsing(std::string_view mask, std::initializer_list<UsingValue> values);

}  // namespace spc

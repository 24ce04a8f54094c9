/*
 * Gathers the number at the front of a text into a string that strtod can read, then converts it.
 * The cursor steps over blanks before it shows a character, so LeadingNumber sees only what counts
 * as it goes through sign, digits and exponent.
 */
#include "basic/leading_number.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace spc {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads characters of the number, passing over blanks as VAL does.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  // Gives '\0' at the end of the text, which is no sign, digit, point or exponent letter, so the
  // scanning loops stop there.
  char Peek() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Next() { ++pos_; }
  size_t pos() const { return pos_; }
  void Seek(size_t pos) { pos_ = pos; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

double LeadingNumber(std::string_view text) {
  Reader in(text);
  std::string number;  // what strtod is given: sign, digits, point, exponent
  char c = in.Peek();
  if (c == '+' || c == '-') {
    if (c == '-') number += '-';
    in.Next();
  }
  bool digits = false;
  bool point = false;
  for (;;) {
    c = in.Peek();
    if (IsDigit(c)) {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
    in.Next();
  }
  if (!digits) return 0;
  c = in.Peek();
  // Either letter goes to strtod as e, since it does not take D, and only with digits behind it:
  // 1.5D3 becomes 1.5e3, 12E stays 12.
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    const size_t mark = in.pos();
    in.Next();
    std::string exponent = "e";
    char s = in.Peek();
    if (s == '+' || s == '-') {
      exponent += s;
      in.Next();
    }
    bool exponent_digits = false;
    while (IsDigit(in.Peek())) {
      exponent += in.Peek();
      exponent_digits = true;
      in.Next();
    }
    if (exponent_digits) {
      number += exponent;
    } else {
      in.Seek(mark);
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace spc

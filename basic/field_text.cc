#include "basic/field_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "basic/leading_number.h"
#include "basic/number_text.h"

namespace spc {
namespace {

bool ReadsBack(const std::string& text, float value) {
  return static_cast<float>(LeadingNumber(text)) == value;
}

bool Fits(const std::string& text, int width) {
  return static_cast<int>(text.size()) <= width;
}

// The digits of |value| rounded to `significant` digits, trailing zeros dropped, and the
// decimal exponent of the first digit.
void Digits(float value, int significant, std::string& digits, int& exponent) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, static_cast<double>(std::fabs(value)));
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Plain form as BASIC writes it: no zero before the point, no point after a whole number.
std::string PlainForm(bool negative, const std::string& digits, int exponent) {
  const int n = static_cast<int>(digits.size());
  std::string out = negative ? "-" : "";
  if (exponent >= 0) {
    if (n <= exponent + 1) {
      out += digits + std::string(static_cast<size_t>(exponent + 1 - n), '0');
    } else {
      out += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
             digits.substr(static_cast<size_t>(exponent + 1));
    }
  } else {
    out += "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

// Exponent form: 1.25E+07, 5E-10.
std::string ExponentForm(bool negative, const std::string& digits, int exponent) {
  std::string out = negative ? "-" : "";
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + e;
}

// The same as typed in short: 9.99E-9, 1.5E10.
std::string ShortExponentForm(bool negative, const std::string& digits, int exponent) {
  std::string out = negative ? "-" : "";
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  return out + "E" + std::to_string(exponent);
}

}  // namespace

std::string FieldTextOfSingle(float value, int width) {
  const std::string basic = NumText(value);
  if (!std::isfinite(value)) return basic.substr(0, static_cast<size_t>(std::max(width, 0)));
  if (Fits(basic, width) && ReadsBack(basic, value)) return basic;

  const bool negative = value < 0;
  std::string nearest;
  // A single needs at most nine significant digits to read back exactly.
  for (int significant = 1; significant <= 9; ++significant) {
    std::string digits;
    int exponent = 0;
    Digits(value, significant, digits, exponent);
    for (const std::string& text :
         {PlainForm(negative, digits, exponent), ExponentForm(negative, digits, exponent),
          ShortExponentForm(negative, digits, exponent)}) {
      if (!Fits(text, width)) continue;
      if (ReadsBack(text, value)) return text;
      // Rounded up past the largest single, a text reads back as no number a field takes.
      if (!std::isfinite(static_cast<float>(LeadingNumber(text)))) continue;
      const double error = std::fabs(LeadingNumber(text) - value);
      if (nearest.empty() || error < std::fabs(LeadingNumber(nearest) - value)) nearest = text;
    }
  }
  return nearest.empty() ? basic.substr(0, static_cast<size_t>(std::max(width, 0))) : nearest;
}

}  // namespace spc

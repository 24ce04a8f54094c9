/*
 * Writes numbers as text in layers: NumText makes the bare digits, NumberText puts a blank before
 * those without a minus sign, and PrintNumber adds the blank after. SignificantText rounds first
 * and then uses NumText too.
 */
#include "basic/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace spc {

std::string NumText(float value) {
  // A negative zero also equals 0, so it gets no minus sign.
  if (value == 0 || std::isnan(value)) return "0";
  if (std::isinf(value)) return value < 0 ? "-1.701412E+38" : "1.701412E+38";
  // Seven significant digits and the decimal exponent of the first.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(std::fabs(value)));
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  int exp = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  std::string out = value < 0 ? "-" : "";
  // Counts the digits the plain form takes, including filler zeros. For .05 the digit is 5 and exp
  // is -2, so 1 + 1 = 2; 12345678 has exp 7, needs 8 and goes to exponent form.
  const int needed = exp >= 0 ? std::max(n, exp + 1) : n + (-exp - 1);
  if (needed <= 7) {
    if (exp >= 0) {
      if (n <= exp + 1) {
        out += digits + std::string(static_cast<size_t>(exp + 1 - n), '0');
      } else {
        out += digits.substr(0, static_cast<size_t>(exp + 1)) + "." +
               digits.substr(static_cast<size_t>(exp + 1));
      }
    } else {
      out += "." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (n > 1) out += "." + digits.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
  return out + e;
}

std::string NumText(int value) {
  return std::to_string(value);
}

std::string SignificantText(double value, int digits) {
  // Held to 7 at most, as NumText keeps no more digits than that.
  digits = digits < 1 ? 1 : digits > 7 ? 7 : digits;
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
  const float rounded = std::strtof(text, nullptr);
  return rounded == 0 ? "0" : NumText(rounded);
}

std::string NumberText(float value) {
  std::string t = NumText(value);
  // NumText returns at least one character on each path, so t[0] exists.
  return t[0] == '-' ? t : " " + t;
}

std::string NumberText(int value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

// 5 becomes a blank, 5 and a blank; -5 has only the blank after it.
std::string PrintNumber(float value) {
  return NumberText(value) + " ";
}
std::string PrintNumber(int value) {
  return NumberText(value) + " ";
}

}  // namespace spc

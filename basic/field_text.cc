#include "basic/field_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "basic/leading_number.h"
#include "basic/number_text.h"

namespace spc {
namespace {

// The single a text reads back as, through the leading-number parse of a field's value.
float ReadBack(const std::string& text) {
  return static_cast<float>(LeadingNumber(text));
}

// The plain and the exponent form of |value| with `precision` significant digits, in the
// style of NumText (no zero before the point, no trailing zeros) with the shortest exponent.
void AddForms(float value, int precision, std::vector<std::string>& out) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(std::fabs(value)));
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  const int exp = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  const std::string sign = value < 0 ? "-" : "";

  std::string plain;
  if (exp >= 0) {
    if (n <= exp + 1) {
      plain = digits + std::string(static_cast<size_t>(exp + 1 - n), '0');
    } else {
      plain = digits.substr(0, static_cast<size_t>(exp + 1)) + "." +
              digits.substr(static_cast<size_t>(exp + 1));
    }
  } else {
    plain = "." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  }
  out.push_back(sign + plain);

  std::string mantissa = digits.substr(0, 1);
  if (n > 1) mantissa += "." + digits.substr(1);
  out.push_back(sign + mantissa + "E" + std::to_string(exp));
}

}  // namespace

std::string FieldTextOfSingle(float value, int width) {
  const std::string num_text = NumText(value);
  if (!std::isfinite(value)) return num_text;
  const auto fits = [&](const std::string& t) { return static_cast<int>(t.size()) <= width; };
  if (fits(num_text) && ReadBack(num_text) == value) return num_text;

  // Nine significant digits tell every single apart.
  std::vector<std::string> candidates;
  for (int precision = 1; precision <= 9; ++precision) AddForms(value, precision, candidates);

  const std::string* exact = nullptr;
  const std::string* nearest = nullptr;
  double nearest_error = 0;
  for (const std::string& t : candidates) {
    if (!fits(t)) continue;
    const float back = ReadBack(t);
    if (!std::isfinite(back)) continue;
    if (back == value) {
      if (!exact || t.size() < exact->size()) exact = &t;
      continue;
    }
    const double error = std::fabs(static_cast<double>(back) - static_cast<double>(value));
    if (!nearest || error < nearest_error) {
      nearest = &t;
      nearest_error = error;
    }
  }
  if (exact) return *exact;
  if (nearest) return *nearest;
  return num_text;
}

}  // namespace spc

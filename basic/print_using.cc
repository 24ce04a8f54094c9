/*
 * Writes values into a mask in two passes. A scan from left to right first cuts the mask into
 * fields; PrintUsing then takes the values in turn, copies the literal text before each field and
 * has FormatField fill it. Numbers are rounded on their decimal digits as text, not in binary, so
 * a half is judged by the digits the value is written with.
 */
#include "basic/print_using.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace spc {
namespace {

enum class FieldKind { kNumber, kText, kWholeText };

struct Field {
  FieldKind kind;
  size_t begin;        // offset in the mask
  size_t end;          // one past the field
  int positions = 0;   // number: places before the point
  bool point = false;  // number: the field has a decimal point
  int decimals = 0;    // number: places after the point
  size_t width = 0;    // text: the field's width
};

// The field that starts at `i`, or none.
bool FieldAt(std::string_view mask, size_t i, Field& f) {
  const char c = mask[i];
  if (c == '&') {
    f = Field{FieldKind::kWholeText, i, i + 1};
    return true;
  }
  if (c == '\\') {
    size_t j = i + 1;
    while (j < mask.size() && mask[j] == ' ') ++j;
    // Without a closing backslash right after the blanks this is no field, and the character stays
    // literal text.
    if (j >= mask.size() || mask[j] != '\\') return false;
    f = Field{FieldKind::kText, i, j + 1};
    f.width = j + 1 - i;
    return true;
  }
  const bool starts_number = c == '#' || (c == '.' && i + 1 < mask.size() && mask[i + 1] == '#');
  if (!starts_number) return false;
  f = Field{FieldKind::kNumber, i, i};
  size_t j = i;
  while (j < mask.size() && mask[j] == '#') {
    ++f.positions;
    ++j;
  }
  // A point after the last # belongs to the field even with no decimals: "##." writes 5 as " 5.".
  if (j < mask.size() && mask[j] == '.') {
    f.point = true;
    ++j;
    while (j < mask.size() && mask[j] == '#') {
      ++f.decimals;
      ++j;
    }
  }
  f.end = j;
  return true;
}

std::vector<Field> Fields(std::string_view mask) {
  std::vector<Field> fields;
  for (size_t i = 0; i < mask.size();) {
    Field f;
    if (FieldAt(mask, i, f)) {
      fields.push_back(f);
      i = f.end;
    } else {
      ++i;
    }
  }
  return fields;
}

// A decimal form split and rounded to `decimals` places, halves away from zero.
struct Rounded {
  bool negative = false;
  std::string whole;     // no leading zeros; empty for zero
  std::string fraction;  // exactly `decimals` digits
};

// Works on the digits with the point taken out, so a carry runs from the decimals into the whole
// part: 9.96 to one place keeps 99, rounds up to 100 and is split again into 10 and 0.
Rounded RoundDecimal(std::string_view form, int decimals) {
  Rounded r;
  if (!form.empty() && form[0] == '-') {
    r.negative = true;
    form.remove_prefix(1);
  }
  const size_t dot = form.find('.');
  std::string whole(form.substr(0, dot));
  std::string fraction = dot == std::string_view::npos ? "" : std::string(form.substr(dot + 1));
  // One digit more than is kept decides the rounding; those after it cannot change whether the
  // rest reaches a half. Short fractions are filled with zeros.
  fraction.resize(static_cast<size_t>(decimals) + 1, '0');
  const bool up = fraction.back() >= '5';
  fraction.pop_back();
  std::string digits = whole + fraction;
  if (up) {
    size_t k = digits.size();
    for (;;) {
      if (k == 0) {
        digits.insert(digits.begin(), '1');
        break;
      }
      --k;
      if (digits[k] == '9') {
        digits[k] = '0';
      } else {
        ++digits[k];
        break;
      }
    }
  }
  // Split from the right, because a carry may have made the digits one longer.
  r.fraction = digits.substr(digits.size() - static_cast<size_t>(decimals));
  r.whole = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  size_t lead = r.whole.find_first_not_of('0');
  r.whole = lead == std::string::npos ? "" : r.whole.substr(lead);
  if (r.whole.empty() && r.fraction.find_first_not_of('0') == std::string::npos)
    r.negative = false;  // rounded to zero: no minus sign
  return r;
}

// A value below 1 has an empty whole part and needs no position of its own: 0.5 is ".50" in ".##"
// and "0.50" in "#.##", while -0.5 in "#.##" gives its one position to the sign and becomes
// "-.50".
std::string FormatNumber(const Field& f, const UsingValue& v) {
  Rounded r = RoundDecimal(v.DecimalForm(), f.decimals);
  const std::string sign = r.negative ? "-" : "";
  const std::string tail = f.point ? "." + r.fraction : "";
  const int needed = static_cast<int>(sign.size() + r.whole.size());
  if (needed > f.positions) return "%" + sign + (r.whole.empty() ? "0" : r.whole) + tail;
  std::string whole = r.whole;
  if (whole.empty() && needed < f.positions) whole = "0";
  std::string body = sign + whole + tail;
  const size_t width = static_cast<size_t>(f.positions) + tail.size();
  // The body is never longer than the width here: what did not fit has already returned, and the 0
  // is added only where a position was left.
  return std::string(width - body.size(), ' ') + body;
}

std::string FormatField(const Field& f, const UsingValue& v) {
  // The two sides are equal just when the kinds clash: a number field with a text, or a text field
  // with a number.
  if ((f.kind == FieldKind::kNumber) == v.is_text())
    throw std::invalid_argument("PRINT USING: type mismatch");
  switch (f.kind) {
    case FieldKind::kNumber:
      return FormatNumber(f, v);
    case FieldKind::kText: {
      std::string t = v.text().substr(0, f.width);
      t.resize(f.width, ' ');
      return t;
    }
    case FieldKind::kWholeText:
      return v.text();
  }
  return {};
}

}  // namespace

std::string UsingValue::DecimalForm() const {
  char buf[512];
  // A single is kept as a double, so it is cast back to get the shortest digits that identify a
  // float; as a double, 0.1f would come out as 0.10000000149 and more.
  std::to_chars_result res =
      single_ ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(number_),
                              std::chars_format::fixed)
              : std::to_chars(buf, buf + sizeof buf, number_, std::chars_format::fixed);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, res.ptr);
}

std::string PrintUsing(std::string_view mask, std::initializer_list<UsingValue> values) {
  const std::vector<Field> fields = Fields(mask);
  // The loop below needs at least one field, since it takes fields[0] after starting the mask
  // again.
  if (fields.empty()) return std::string(mask);
  std::string out;
  size_t next = 0;  // the next field to fill
  size_t pos = 0;   // how far the mask is written
  for (const UsingValue& v : values) {
    // The rest of the mask is written only once another value is there to need it: "#;" with 1 and
    // 2 gives "1;2;".
    if (next == fields.size()) {
      out.append(mask.substr(pos));
      next = 0;
      pos = 0;
    }
    const Field& f = fields[next++];
    out.append(mask.substr(pos, f.begin - pos));
    out += FormatField(f, v);
    pos = f.end;
  }
  // Literal text after the last value stops at the first unfilled field: "# #" with only 1 gives
  // "1 ".
  const size_t stop = next < fields.size() ? fields[next].begin : mask.size();
  out.append(mask.substr(pos, stop - pos));
  return out;
}

}  // namespace spc

/*
 * Brings dates in two input orders to one stored form and derives sortable keys from that form.
 * NormaliseIsoDate only splits and reorders its text, then hands it to NormaliseDate, so the digit
 * and calendar checks sit in one place.
 */
#include "basic/dates.h"

#include <cstdio>

#include "basic/trim.h"

namespace spc {
namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The month must be 1 to 12, because it indexes kDays directly; NormaliseDate tests the month
// before it calls this.
int DaysIn(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<std::string> NormaliseDate(std::string_view text) {
  const std::string t = Trim(text);
  const size_t first = t.find_first_of("-/");
  if (first == std::string::npos) return std::nullopt;
  const size_t second = t.find_first_of("-/", first + 1);
  if (second == std::string::npos) return std::nullopt;
  const std::string month_text = t.substr(0, first);
  const std::string day_text = t.substr(first + 1, second - first - 1);
  const std::string year_text = t.substr(second + 1);
  // These tests come before std::stoi, which would throw on text without digits. A third separator
  // ends up in year_text and is refused there as a non-digit.
  if (!AllDigits(month_text) || month_text.size() > 2) return std::nullopt;
  if (!AllDigits(day_text) || day_text.size() > 2) return std::nullopt;
  if (!AllDigits(year_text) || (year_text.size() != 2 && year_text.size() != 4))
    return std::nullopt;
  const int month = std::stoi(month_text);
  const int day = std::stoi(day_text);
  int year = std::stoi(year_text);
  // The pivot is 80: 80 becomes 1980, 79 becomes 2079.
  if (year_text.size() == 2) year += year >= 80 ? 1900 : 2000;
  if (year < 1980 || year > 2099 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysIn(month, year)) return std::nullopt;
  char out[40];
  std::snprintf(out, sizeof out, "%02d-%02d-%04d", month, day, year);
  return std::string(out);
}

std::optional<std::string> NormaliseIsoDate(std::string_view text) {
  const std::string t = Trim(text);
  const size_t first = t.find('-');
  // A text without "-" gives npos, which also differs from 4, so it is refused here.
  if (first != 4 || !AllDigits(t.substr(0, 4))) return std::nullopt;
  const size_t second = t.find('-', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const std::string month = t.substr(first + 1, second - first - 1);
  const std::string day = t.substr(second + 1);
  // Month and day as NormaliseDate takes them; a year of four digits is never one it misreads.
  if (month.find('/') != std::string::npos || day.find_first_of("-/") != std::string::npos)
    return std::nullopt;
  return NormaliseDate(month + "-" + day + "-" + t.substr(0, 4));
}

std::string DateKey(std::string_view date) {
  // Ten added blanks keep the substr positions in range for a short or empty date. "03-07-1994"
  // gives "19940307"; an empty date gives eight blanks, which sort before digits.
  const std::string d = std::string(date) + std::string(10, ' ');
  return d.substr(6, 4) + d.substr(0, 2) + d.substr(3, 2);
}

}  // namespace spc

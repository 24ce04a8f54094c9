// Sample dates as the package writes them: mm-dd-yyyy.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spc {

// NormaliseDate: a month, a day and a year separated by "-" or "/" (blanks around the whole
// text ignored), the year in two digits (80-99 for 19yy, 00-79 for 20yy) or four, as
// mm-dd-yyyy. Nothing for a month outside 1-12, a day the month does not have, a year outside
// 1980-2099, or any other text.
std::optional<std::string> NormaliseDate(std::string_view text);

// NormaliseIsoDate: a year in four digits, a month and a day separated by "-" (YYYY-MM-DD, as
// spreadsheets write ISO dates; month and day in one or two digits), blanks around the whole
// text ignored, as mm-dd-yyyy; the same limits as NormaliseDate. Nothing for any other text.
std::optional<std::string> NormaliseIsoDate(std::string_view text);

// The comparison key of a stored date text mm-dd-yyyy: its year in four digits, its month and
// its day, so that keys compare as the dates do.
std::string DateKey(std::string_view date);

}  // namespace spc

// Blanks off the ends of a text, as LTRIM$ and RTRIM$ take them.
#pragma once

#include <string>
#include <string_view>

namespace spc {

inline std::string LeftTrim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? "" : std::string(text.substr(first));
}

inline std::string RightTrim(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? "" : std::string(text.substr(0, last + 1));
}

inline std::string Trim(std::string_view text) {
  return LeftTrim(RightTrim(text));
}

}  // namespace spc

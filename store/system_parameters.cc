/*
 * Reads the four items of SP.DAT from text and writes them back. Parse adds the colour rule to
 * Decode, and both hand back the damage message separately from their result.
 */
#include "store/system_parameters.h"

#include <cstdint>

#include "basic/list_input.h"

namespace spc {

bool DecodeSystemParameters(std::string_view text, SystemParameters& p, std::string& damage) {
  std::string_view rest;
  const std::vector<std::string> items = ReadListItems(text, 4, rest);
  // Too few items leave both p and damage as they were.
  if (items.size() < 4) return false;
  // Damage does not make the call fail: p is still filled and true returned, so callers must look
  // at the message as well.
  damage = DamageOfSystemParameters(items, rest);
  p = SystemParameters{items[0], items[1], items[2], items[3]};
  return true;
}

bool ParseSystemParameters(std::string_view text, SystemParameters& p, std::string& damage) {
  if (!DecodeSystemParameters(text, p, damage)) return false;
  if (p.display_type == "H") p.colour_set = "M";
  return true;
}

std::string DamageOfSystemParameters(const std::vector<std::string>& items, std::string_view rest) {
  if (items.size() < 4 || !items[0].empty() || !items[1].empty() || !items[2].empty()) return "";
  if (rest.find_first_not_of(" \r\n") == std::string_view::npos)
    return "ITS FIRST THREE ITEMS ARE EMPTY.";
  std::string_view more;
  // Counts the four items already taken plus all that follow: three more give "IT HOLDS 7 ITEMS".
  const size_t count = 4 + ReadListItems(rest, SIZE_MAX, more).size();
  return "IT HOLDS " + std::to_string(count) + " ITEMS, THE FIRST THREE EMPTY.";
}

std::optional<std::string> EncodeSystemParameters(const SystemParameters& p) {
  std::string text;
  for (const std::string* item :
       {&p.data_root, &p.display_type, &p.colour_set, &p.report_heading}) {
    std::optional<std::string> line = ListItemLine(*item);
    // One item that cannot be written gives up the whole text, so no partial file text is
    // returned.
    if (!line) return std::nullopt;
    text += *line + "\r\n";
  }
  return text;
}

}  // namespace spc

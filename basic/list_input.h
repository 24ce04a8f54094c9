// BASIC's INPUT # on a sequential file: items of list input.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spc {

// Reads list items from the text of a sequential file, as INPUT # reads string items. An
// item ends at a comma or a line end (CR, LF or CR LF); an empty line is an empty item.
// Blanks before and after an unquoted item are dropped. An item that starts with a double
// quote runs to the next quote and keeps its commas and blanks; what follows the closing quote
// up to the item's end is dropped. A Ctrl+Z ends the file. Reads at most `count` items; fewer
// come back when the file ends first (INPUT # then fails with "Input past end").
std::vector<std::string> ReadListItems(std::string_view text, size_t count);
// The same, with `rest` set to what follows the last item read (up to a Ctrl+Z).
std::vector<std::string> ReadListItems(std::string_view text, size_t count, std::string_view& rest);

// The text of one line that INPUT # reads back as `item`: the item itself where that reads back
// whole, else the item between double quotes (for a comma, or blanks at either end). None when
// no one line reads back as it: a CR, LF or Ctrl+Z in it, or a double quote in an item that
// starts with one or needs the quotes.
std::optional<std::string> ListItemLine(std::string_view item);

}  // namespace spc

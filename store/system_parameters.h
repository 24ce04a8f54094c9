// SP.DAT, the system parameters: four list items, one a line, in the directory the package is
// started in. The data manager reads it at a fresh start; the package menu's set-up writes it.
// docs/system-parameters.md describes the items.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spc {

inline constexpr char kSystemParametersFile[] = "SP.DAT";

struct SystemParameters {
  std::string data_root;       // put in front of every data name: "C:\SPC\", "C:" or ""
  std::string display_type;    // "C" colour, "H" monochrome graphics, other monochrome text
  std::string colour_set;      // "M" the monochrome attributes, other the colour set
  std::string report_heading;  // printed centred at the top of printed reports
  bool operator==(const SystemParameters&) const = default;
};

// The four items as the data manager takes them from the file's text. False when it holds
// fewer (INPUT # fails with "Input past end"). `damage` is DamageOfSystemParameters's word on
// them, "" for a file that may be taken.
bool DecodeSystemParameters(std::string_view text, SystemParameters& p, std::string& damage);

// The same as the programs that read it take the items: display type "H" forces colour set
// "M". The set-up edits the items as the file holds them (DecodeSystemParameters).
bool ParseSystemParameters(std::string_view text, SystemParameters& p, std::string& damage);

// What is wrong with SP.DAT's items and what follows them, "" when nothing: a data root, a
// display type and a colour set all empty.
std::string DamageOfSystemParameters(const std::vector<std::string>& items, std::string_view rest);

// The file's text: the four items a line each, CR LF, each read back by
// DecodeSystemParameters exactly as given (a heading with a comma goes between quotes). None
// when an item cannot be written so; ListItemLine (basic/list_input.h) tells which.
std::optional<std::string> EncodeSystemParameters(const SystemParameters& p);

}  // namespace spc

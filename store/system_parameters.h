// SP.DAT, the system parameters file: four list items in the current directory, read by the
// data manager at a fresh start and by the status report, which is started afresh.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace spc {

// The name of the system parameters file, looked up in the current directory.
inline constexpr char kSystemParametersFile[] = "SP.DAT";

struct SystemParameters {
  std::string data_root;
  std::string display_type;  // "C", "H" or other
  std::string colour_set;    // "M" monochrome attributes, other the colour set
  std::string report_heading;
};

// The four items of the file's text, false when it holds fewer (INPUT # fails there with
// "Input past end"). `damage` is what is wrong with items that are there, "" when nothing.
// Display type "H" forces colour set "M".
bool ParseSystemParameters(std::string_view text, SystemParameters& parameters,
                           std::string& damage);

// What is wrong with SP.DAT's items and what follows them, "" when nothing: a data root, a
// display type and a colour set all empty (a file of commas or blank lines), which taken as
// it is would start a new data set in the working directory without a word.
std::string DamageOfSystemParameters(const std::vector<std::string>& items, std::string_view rest);

}  // namespace spc

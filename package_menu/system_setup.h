// SYSTEM SET-UP: the four items of SP.DAT in the field editor, each checked and explained when
// it is left. F1 makes the data folders that are missing, once the user agrees, writes SP.DAT
// and names it; F2 or Esc leaves without writing.
#pragma once

#include "package_menu/menu_trap.h"
#include "platform/pc.h"
#include "store/system_parameters.h"

namespace spc {

// Field widths: a data root of 35 leaves its data folder (root + "IRXDATA") one row of the
// work area.
inline constexpr int kDataRootWidth = 35;
inline constexpr int kHeadingWidth = 44;

// Starts from `p` (SP.DAT's items, or the defaults when there is none); `had_file` says which,
// for the screen. True when SP.DAT was written, `p` then holding what it holds.
bool RunSystemSetUp(Pc& pc, MenuTrap& trap, SystemParameters& p, bool had_file);

// What is wrong with the display type, colour set or heading of the set-up, "" when nothing.
std::string DisplayTypeProblem(const std::string& display_type);
std::string ColourSetProblem(const std::string& colour_set);
std::string HeadingProblem(const std::string& heading);

// The two rows under a field that say what its value does (each at most 42 characters).
struct Explanation {
  std::string first;
  std::string second;
};
Explanation ExplainDataRoot(const std::string& root);
Explanation ExplainDisplayType(const std::string& display_type);
Explanation ExplainColourSet(const std::string& colour_set, const std::string& display_type);
Explanation ExplainHeading(const std::string& heading);

}  // namespace spc

/*
 * Formats the numbered lines and value masks of a pick list and clears its unused rows.
 */
#include "ui/list_window.h"

#include <algorithm>

#include "basic/print_using.h"
#include "ui/screen_pieces.h"

namespace spc {

void ShowListLegend(Pc& pc) {
  // The prompt blanks rows 14 to 23, so it must come before the text on row 20.
  ShowOptionPrompt(pc);
  pc.display().PrintAt(20, 49, "<F1> CONTINUE LISTING");
  ShowExitLegend(pc);
}

void ClearListRows(Pc& pc, int written) {
  const std::string blanks(39, ' ');
  // Five lines written blank rows 9 to 23; a full page of 20 starts at 24 and blanks nothing.
  for (int row = written + kListFirstRow; row <= 23; ++row)
    pc.display().PrintAt(row, kListColumn, blanks);
}

std::string ProductListLine(int item, std::string_view name, std::string_view id) {
  return PrintUsing("###    \\              \\    \\      \\", {item, name, id});
}

std::string StudyListLine(int item, std::string_view date, std::string_view field) {
  return PrintUsing("###    \\        \\        \\        \\", {item, date, field});
}

std::string MakeValueFormat(int left, int right) {
  std::string mask(static_cast<size_t>(std::max(left, 0)), '#');
  mask += '.';
  mask += std::string(static_cast<size_t>(std::max(right, 0)), '#');
  // Counts 5 and 4 make ten characters, cut to "#####.##".
  mask.resize(8, ' ');
  return mask;
}

}  // namespace spc

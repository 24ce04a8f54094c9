// The list window of the work area (rows 4 to 23 from column 6, headings on row 3) used to pick
// products and studies, and the value format of a characteristic.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc.h"

namespace spc {

inline constexpr int kListRowsPerPage = 20;
inline constexpr int kListFirstRow = 4;
inline constexpr int kListColumn = 6;

// The option prompt, "<F1> CONTINUE LISTING" at row 20 and the "<F2> Exit" legend.
void ShowListLegend(Pc& pc);
// Blanks rows written + 4 to 23 (39 blanks from column 6).
void ClearListRows(Pc& pc, int written);
// List lines: "###" item, 4 blanks, name 16 wide, 4 blanks, identification 8 wide.
std::string ProductListLine(int item, std::string_view name, std::string_view id);
// "###" item, 4 blanks, the date 10 wide, 8 blanks, the user field 10 wide.
std::string StudyListLine(int item, std::string_view date, std::string_view field);

// The print mask of a characteristic's values: `left` "#", ".", `right` "#", blank-padded
// and cut to 8 characters (3 and 2 give "###.##  ").
std::string MakeValueFormat(int left, int right);

}  // namespace spc

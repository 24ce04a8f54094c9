// The readings grid: every value of the study in a field of its own, appraisers by letter and
// parts by number, a page at a time when the grid does not fit the work area.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gage/gage_program.h"

namespace spc {

// Where a value of the study stands.
struct GridCell {
  int a = 0, p = 0, t = 0;
  bool reference = false;  // the reference value of part p (linearity), not a reading
};

struct GridColumn {
  std::string heading;          // "A", "A-2", "READING", "REF. 3"
  std::vector<GridCell> cells;  // top to bottom, one a row
  int group = 0;                // columns of one group (an appraiser's trials) share a page
};

struct GridLayout {
  std::string corner;                   // heading of the row labels: "PART"
  std::vector<std::string> row_labels;  // "1", "2", ... or "REFERENCE"
  std::vector<GridColumn> columns;
};

// Crossed studies: a row a part, a column an appraiser's trial. Bias: a row a reading.
// Linearity: a column a reference part, its reference value in the first row.
GridLayout LayoutOf(const GageStudy& study);

inline constexpr int kGridRowsPerPage = 20;
inline constexpr int kGridColumnsPerPage = 4;

// What one page shows: whole groups of columns, at most four, and up to twenty rows.
struct GridPage {
  int first_column = 0, columns = 0;
  int first_row = 0, rows = 0;
};
std::vector<GridPage> PagesOf(const GridLayout& layout);

std::optional<double>& ValueAt(GageStudy& study, const GridCell& cell);
// "PART 3  APPRAISER B  TRIAL 2", "READING 7", "REFERENCE 2 VALUE"
std::string CellName(const GageStudy& study, const GridCell& cell);

enum class AfterGrid { kMenu, kResults };

// Enter and Ctrl+Right go down a column and on to the next, Ctrl+Left back; Up and Down move
// in the column, PgDn and PgUp by a page. A text that is no number is not taken: the field is
// kept until it is put right (Esc gives the value back). F1 goes to the results, F2 to the
// menu.
AfterGrid EnterReadings(GageProgram& g);

}  // namespace spc

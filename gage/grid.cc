/*
 * Lays the study's values out as columns of cells, cuts the columns into pages and runs the
 * editing of one cell at a time. LayoutOf gives each cell its place in the study, PagesOf groups
 * the columns by what fits the screen, and ValueAt turns a cell back into the stored value.
 * EnterReadings builds layout and pages once and then loops: show the page of the current cell,
 * edit its field, check and store the text, move by the key that ended the edit. Values go
 * directly into the study, so leaving the grid has nothing more to copy.
 */
#include "gage/grid.h"

#include <algorithm>

#include "basic/number_text.h"
#include "basic/trim.h"
#include "store/coding.h"
#include "ui/edit_field.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

// Four columns start at 12, 21, 30 and 39; the last field ends at 46, clear of the panel at 49.
// Twenty rows from row 4 end at row 23. A change here has to agree with the page limits in the
// header.
constexpr int kLabelColumn = 2;
constexpr int kFirstColumn = 12;
constexpr int kColumnStep = 9;
constexpr int kFieldWidth = 8;
constexpr int kHeadingRow = 3;
constexpr int kFirstRow = 4;

// The text a field opens with: an empty value gives an empty field, not the "-" shown outside the
// edit, which would be read as typed text.
std::string FieldText(const std::optional<double>& v) {
  return v ? ValueText(*v, kFieldWidth) : "";
}

// A cell as the grid shows it outside its edit: an empty one marked, so the grid is seen.
std::string ShownText(const std::optional<double>& v) {
  return FitText(v ? ValueText(*v, kFieldWidth) : "-", kFieldWidth);
}

}  // namespace

GridLayout LayoutOf(const GageStudy& s) {
  GridLayout layout;
  switch (s.method) {
    case Method::kRange:
    case Method::kAverageRange:
      layout.corner = "PART";
      for (int p = 0; p < s.parts; ++p) layout.row_labels.push_back(NumText(p + 1));
      for (int a = 0; a < s.appraisers; ++a)
        for (int t = 0; t < s.trials; ++t) {
          // Columns run through one appraiser's trials before the next: two appraisers with two
          // trials give A-1, A-2, B-1, B-2. With a single trial the heading is the letter alone.
          GridColumn c;
          c.heading = std::string(1, AppraiserLetter(a));
          if (s.trials > 1) c.heading += "-" + NumText(t + 1);
          c.group = a;
          for (int p = 0; p < s.parts; ++p) c.cells.push_back({a, p, t, false});
          layout.columns.push_back(std::move(c));
        }
      break;
    case Method::kBias: {
      layout.corner = "NO.";
      GridColumn c{"READING", {}, 0};
      for (int t = 0; t < s.trials; ++t) {
        layout.row_labels.push_back(NumText(t + 1));
        c.cells.push_back({0, 0, t, false});
      }
      layout.columns.push_back(std::move(c));
      break;
    }
    case Method::kLinearity:
      layout.corner = "NO.";
      layout.row_labels.push_back("REFERENCE");
      for (int t = 0; t < s.trials; ++t) layout.row_labels.push_back(NumText(t + 1));
      for (int p = 0; p < s.parts; ++p) {
        // The reference cell comes first to stand beside the REFERENCE label, so trial t is in row
        // t + 1. Each part is its own group, which lets a page end after any column.
        GridColumn c{"REF. " + NumText(p + 1), {{0, p, 0, true}}, p};
        for (int t = 0; t < s.trials; ++t) c.cells.push_back({0, p, t, false});
        layout.columns.push_back(std::move(c));
      }
      break;
  }
  return layout;
}

std::vector<GridPage> PagesOf(const GridLayout& layout) {
  // Column bands of whole groups, as many as four columns hold.
  std::vector<std::pair<int, int>> bands;  // first column, count
  const int n = static_cast<int>(layout.columns.size());
  const auto group = [&](int i) { return layout.columns[static_cast<size_t>(i)].group; };
  int first = 0, count = 0;
  for (int i = 0; i < n;) {
    int j = i;
    while (j < n && group(j) == group(i)) ++j;
    // A group that would pass the limit starts a new band. Three appraisers with two trials give
    // bands of 4 and 2 columns; with three trials each appraiser has a band alone, as 3 + 3 is
    // over 4. The test on count keeps an empty band from being added before the first group.
    if (count > 0 && count + (j - i) > kGridColumnsPerPage) {
      bands.emplace_back(first, count);
      first = i;
      count = 0;
    }
    count += j - i;
    i = j;
  }
  if (count > 0) bands.emplace_back(first, count);
  std::vector<GridPage> pages;
  const int rows = static_cast<int>(layout.row_labels.size());
  // All row pages of a band come before the next band, so PgDn goes down the parts first and then
  // across: 25 rows give pages of 20 and 5.
  for (auto [band_first, band_count] : bands)
    for (int row = 0; row < rows; row += kGridRowsPerPage)
      pages.push_back({band_first, band_count, row, std::min(kGridRowsPerPage, rows - row)});
  return pages;
}

// Returns the study's own slot, not a copy: assigning to it or resetting it changes the study. The
// cell must come from a layout made for the study's present counts.
std::optional<double>& ValueAt(GageStudy& s, const GridCell& c) {
  if (c.reference) return s.references[static_cast<size_t>(c.p)];
  return s.reading(c.a, c.p, c.t);
}

std::string CellName(const GageStudy& s, const GridCell& c) {
  switch (s.method) {
    case Method::kRange:
      return "PART " + NumText(c.p + 1) + "  APPRAISER " + AppraiserLetter(c.a);
    case Method::kAverageRange:
      return "PART " + NumText(c.p + 1) + "  APPR. " + AppraiserLetter(c.a) + "  TRIAL " +
             NumText(c.t + 1);
    case Method::kBias:
      return "READING " + NumText(c.t + 1);
    case Method::kLinearity:
      break;
  }
  if (c.reference) return "REFERENCE " + NumText(c.p + 1) + " VALUE";
  return "REFERENCE " + NumText(c.p + 1) + "  READING " + NumText(c.t + 1);
}

namespace {

int PageOf(const std::vector<GridPage>& pages, int column, int row) {
  for (size_t i = 0; i < pages.size(); ++i) {
    const GridPage& p = pages[i];
    if (column >= p.first_column && column < p.first_column + p.columns && row >= p.first_row &&
        row < p.first_row + p.rows)
      return static_cast<int>(i);
  }
  return 0;
}

void DrawPage(GageProgram& g, const GridLayout& layout, const std::vector<GridPage>& pages,
              int page) {
  TextDisplay& d = g.pc.display();
  DrawGageFrame(g, "ENTER READINGS");
  const GridPage& p = pages[static_cast<size_t>(page)];
  d.PrintAt(kHeadingRow, kLabelColumn, layout.corner);
  for (int c = 0; c < p.columns; ++c) {
    const GridColumn& column = layout.columns[static_cast<size_t>(p.first_column + c)];
    d.PrintAt(kHeadingRow, kFirstColumn + c * kColumnStep, column.heading);
    for (int r = 0; r < p.rows; ++r) {
      // Cells and row labels are read with the same index, so every column needs as many cells as
      // there are labels.
      const GridCell& cell = column.cells[static_cast<size_t>(p.first_row + r)];
      d.PrintAt(kFirstRow + r, kFirstColumn + c * kColumnStep, ShownText(ValueAt(g.study, cell)));
    }
  }
  for (int r = 0; r < p.rows; ++r)
    d.PrintAt(kFirstRow + r, kLabelColumn, layout.row_labels[static_cast<size_t>(p.first_row + r)]);
  d.PrintAt(14, 49, "PAGE " + NumText(page + 1) + " OF " + NumText(static_cast<int>(pages.size())));
  ShowFieldKeysLegend(g.pc);
  d.PrintAt(22, 49, "<PgDn> <PgUp> NEXT/PREV. PAGE");
  d.PrintAt(23, 49, "<F1> RESULTS");
  ShowExitLegend(g.pc);
}

}  // namespace

AfterGrid EnterReadings(GageProgram& g) {
  const GridLayout layout = LayoutOf(g.study);
  const std::vector<GridPage> pages = PagesOf(layout);
  const int columns = static_cast<int>(layout.columns.size());
  const int rows = static_cast<int>(layout.row_labels.size());
  TextDisplay& d = g.pc.display();
  // No page has number -1, so the first pass draws one; later passes redraw only when the cell
  // lies on another page.
  int column = 0, row = 0, shown = -1;
  std::vector<std::string> messages;
  std::optional<std::string> refused;  // a text that is no number, kept to be put right
  const auto step = [&](int by) {
    // Counts cells down the columns: with 10 rows, one step from column 0, row 9 gives 10, which
    // is column 1, row 0. The clamp holds the cursor at the first and last cell.
    int k = std::clamp(column * rows + row + by, 0, columns * rows - 1);
    column = k / rows;
    row = k % rows;
  };
  for (;;) {
    const int page = PageOf(pages, column, row);
    if (page != shown) {
      DrawPage(g, layout, pages, page);
      shown = page;
    }
    const GridPage& p = pages[static_cast<size_t>(page)];
    const GridCell cell =
        layout.columns[static_cast<size_t>(column)].cells[static_cast<size_t>(row)];
    std::optional<double>& value = ValueAt(g.study, cell);
    BlankPanelRow(g.pc, 13);
    d.PrintAt(13, 49, CellName(g.study, cell).substr(0, 30));
    ShowMessages(g.pc, messages);
    messages.clear();
    const int screen_row = kFirstRow + row - p.first_row;
    const int screen_col = kFirstColumn + (column - p.first_column) * kColumnStep;
    const std::string before = FieldText(value);
    // A refused text is offered once more for correction, while `before` still holds the stored
    // value's text, so leaving it uncorrected is refused again.
    std::string text = refused.value_or(before);
    refused.reset();
    const Key last = EditField(g.pc,
                               FieldSpec{screen_row,
                                         screen_col,
                                         kFieldWidth,
                                         CharClass::kNumeric,
                                         {key::kCtrlLeft, key::kCtrlRight, key::kUp, key::kDown,
                                          key::kPgUp, key::kPgDn, key::kF1, key::kF2},
                                         g.ctx.display},
                               text);
    // Nothing has been stored yet, so Esc only redraws the old value and edits the same cell
    // again; the refused text is already forgotten.
    if (last == Key(1, key::kEsc)) {
      d.PrintAt(screen_row, screen_col, ShownText(value));
      continue;
    }
    text = Trim(text);
    // Compared as text, so passing through a field does not write back a value shortened to the
    // field's eight characters.
    if (text != before) {
      if (text.empty()) {
        // Blanking a field takes the value out of the study; it does not become 0.
        value.reset();
      } else if (const auto v = ParseReading(text); !v || !ReadingInRange(*v)) {
        messages = WrapText(text + (v ? " IS OUT OF RANGE." : " IS NOT A NUMBER.") +
                                " CORRECT IT, OR ESC FOR THE VALUE BEFORE.",
                            30);
        refused = text;
        // Goes round before the key is looked at, so no key, F1 and F2 included, leaves the cell
        // while its text is refused.
        continue;
      } else {
        value = *v;
      }
      g.study.changed = true;
      // The header shows the count of values entered and the changed mark, both of which this edit
      // may have altered.
      ShowStudyHeader(g);
    }
    d.PrintAt(screen_row, screen_col, ShownText(value));
    switch (key::ExtendedCode(last)) {
      case key::kF1:
        return AfterGrid::kResults;
      case key::kF2:
        return AfterGrid::kMenu;
      case key::kCtrlLeft:
        step(-1);
        break;
      case key::kUp:
        // Up and Down stop at the ends of the column and do not wrap into the next; crossing a
        // page edge brings up the other page at the top of the loop.
        if (row > 0) --row;
        break;
      case key::kDown:
        if (row + 1 < rows) ++row;
        break;
      case key::kPgDn:
      case key::kPgUp: {
        // On the last page PgDn stays there but still moves to the page's first cell, as PgUp does
        // on the first page.
        const int to = std::clamp(page + (key::ExtendedCode(last) == key::kPgDn ? 1 : -1), 0,
                                  static_cast<int>(pages.size()) - 1);
        column = pages[static_cast<size_t>(to)].first_column;
        row = pages[static_cast<size_t>(to)].first_row;
        break;
      }
      default:
        step(1);
        break;
    }
  }
}

}  // namespace spc

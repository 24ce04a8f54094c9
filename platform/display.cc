/*
 * Keeps the text pages with their cursors, and repeats printing, clearing and scrolling in the
 * graphics framebuffer while a graphics mode is on. Writing goes to the active page, while Dump
 * reads the visible one, or the graphics cells in a graphics mode. The state changes made here
 * raise generation_, from which a front end can tell that there is something to draw.
 */
#include "platform/display.h"

#include <algorithm>

#include "platform/cp437.h"

namespace spc {

TextDisplay::TextDisplay() = default;

void TextDisplay::Locate(int row, int col) {
  Page& p = pages_[active_];
  p.cursor_row = std::clamp(row, 1, kScreenRows);
  p.cursor_col = std::clamp(col, 1, kScreenCols);
  ++generation_;
}

void TextDisplay::Print(std::string_view bytes) {
  Page& p = pages_[active_];
  const uint8_t attr = attribute();
  for (char c : bytes) {
    p.at(p.cursor_row, p.cursor_col) = Cell{static_cast<uint8_t>(c), attr, blink_};
    if (graphics_.graphics())
      graphics_.DrawChar(p.cursor_row, p.cursor_col, static_cast<uint8_t>(c));
    // On column 80 of row 25 neither branch applies, so further bytes overwrite that last cell and
    // nothing scrolls. A byte printed at row 3, column 80 leaves the cursor at row 4, column 1.
    if (p.cursor_col < kScreenCols) {
      ++p.cursor_col;
    } else if (p.cursor_row < kScreenRows) {
      p.cursor_col = 1;
      ++p.cursor_row;
    }
  }
  ++generation_;
}

void TextDisplay::NewLine() {
  Page& p = pages_[active_];
  p.cursor_col = 1;
  if (p.cursor_row < kScreenRows) {
    ++p.cursor_row;
  } else {
    // The ranges overlap, which std::copy allows because the destination starts before the source.
    std::copy(p.cells.begin() + kScreenCols, p.cells.end(), p.cells.begin());
    std::fill(p.cells.end() - kScreenCols, p.cells.end(), Cell{' ', attribute()});
    if (graphics_.graphics()) graphics_.ScrollUp();
  }
  ++generation_;
}

void TextDisplay::Cls() {
  Page& p = pages_[active_];
  p.cells.fill(Cell{' ', attribute()});
  if (graphics_.graphics()) graphics_.Clear();
  p.cursor_row = 1;
  p.cursor_col = 1;
  ++generation_;
}

void TextDisplay::SetActivePage(int page) {
  active_ = std::clamp(page, 0, kTextPages - 1);
  ++generation_;
}

void TextDisplay::SetVisiblePage(int page) {
  visible_ = std::clamp(page, 0, kTextPages - 1);
  ++generation_;
}

std::string TextDisplay::TextAt(int row, int col, int len) const {
  std::string out;
  const Page& p = pages_[active_];
  for (int i = 0; i < len; ++i) {
    int c = col + i;
    if (row < 1 || row > kScreenRows || c < 1 || c > kScreenCols) break;
    out += static_cast<char>(graphics_.graphics() ? graphics_.CellText(row, c).value_or(' ')
                                                  : p.at(row, c).ch);
  }
  return out;
}

std::string TextDisplay::Dump() const {
  if (graphics_.graphics()) return graphics_.DumpText();
  std::string out;
  const Page& p = pages_[visible_];
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) AppendUtf8(out, Cp437ToUnicode(p.at(r, c).ch));
    out += '\n';
  }
  return out;
}

}  // namespace spc

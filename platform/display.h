// The text display adapter: four pages of 80 x 25 cells, each a CP437 byte and an attribute,
// and its graphics modes. While a graphics mode is on, printed text is also drawn into the
// framebuffer, and the screen's text is that of the graphics cells.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics.h"

namespace spc {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
inline constexpr int kTextPages = 4;
static_assert(kScreenRows == kCellRows && kScreenCols == kCellCols);

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // low nibble foreground, high nibble background
  bool blink = false;   // foreground colours 16-31 blink
  bool operator==(const Cell&) const = default;
};

struct Page {
  std::array<Cell, kScreenRows * kScreenCols> cells{};
  int cursor_row = 1;  // 1-based, as LOCATE counts
  int cursor_col = 1;
  Cell& at(int row, int col) { return cells[(row - 1) * kScreenCols + (col - 1)]; }
  const Cell& at(int row, int col) const { return cells[(row - 1) * kScreenCols + (col - 1)]; }
};

// The display adapter the system parameters name: "C" colour (four text pages, colours),
// "H" monochrome graphics, any other letter plain monochrome.
enum class DisplayType { kColour, kMonochromeGraphics, kMonochrome };

constexpr DisplayType DecodeDisplayType(std::string_view letter) {
  if (letter == "C") return DisplayType::kColour;
  return letter == "H" ? DisplayType::kMonochromeGraphics : DisplayType::kMonochrome;
}

class TextDisplay {
 public:
  TextDisplay();

  // Positions count from 1; out-of-range positions are clamped onto the screen.
  void Locate(int row, int col);
  // Writes at the cursor of the active page and advances it; past column 80 the cursor moves
  // to the next row (it stays on row 25 at the bottom).
  void Print(std::string_view bytes);
  void PrintAt(int row, int col, std::string_view bytes) {
    Locate(row, col);
    Print(bytes);
  }
  // Ends the line: the cursor goes to column 1 of the next row, scrolling at the bottom.
  void NewLine();
  // Clears the active page in the current colours and homes its cursor; in a graphics mode
  // the framebuffer too.
  void Cls();

  // A foreground of 16-31 is colour fg - 16, blinking.
  void Color(int fg, int bg) {
    SetForeground(fg);
    bg_ = bg & 15;
  }
  void SetForeground(int fg) {
    fg_ = fg & 15;
    blink_ = (fg & 16) != 0;
  }
  void SetBackground(int bg) { bg_ = bg & 15; }
  void SetBorder(int border) { border_ = border & 15; }
  int foreground() const { return blink_ ? fg_ + 16 : fg_; }
  bool blink() const { return blink_; }
  int background() const { return bg_; }
  int border() const { return border_; }
  uint8_t attribute() const { return static_cast<uint8_t>(bg_ << 4 | fg_); }

  void SetActivePage(int page);
  void SetVisiblePage(int page);
  int active_page() const { return active_; }
  int visible_page() const { return visible_; }

  void SetCursorVisible(bool visible) {
    cursor_visible_ = visible;
    ++generation_;
  }
  // Scan lines of the hardware cursor (0..7 or 0..13 is a block).
  void SetCursorShape(int start, int end) {
    cursor_start_ = start;
    cursor_end_ = end;
    ++generation_;
  }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_start() const { return cursor_start_; }
  int cursor_end() const { return cursor_end_; }
  int CursorRow() const { return pages_[active_].cursor_row; }
  int CursorCol() const { return pages_[active_].cursor_col; }

  const Page& page(int n) const { return pages_[n]; }
  Page& page(int n) { return pages_[n]; }
  const Page& visible() const { return pages_[visible_]; }
  const Page& active() const { return pages_[active_]; }

  // The bytes of the active page from (row, col), len cells long; in a graphics mode those
  // of the graphics cells (a blank where a cell holds no text).
  std::string TextAt(int row, int col, int len) const;
  // The visible page as 25 lines of UTF-8, CP437 shown as its Unicode look-alikes; in a
  // graphics mode the text cells of the graphics screen.
  std::string Dump() const;

  // The graphics modes of the adapter.
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  // Rises on every change, graphics included, so a front end can tell whether to draw.
  uint64_t generation() const { return generation_ + graphics_.generation(); }

 private:
  std::array<Page, kTextPages> pages_{};
  Graphics graphics_;
  int active_ = 0;
  int visible_ = 0;
  int fg_ = 7;
  int bg_ = 0;
  bool blink_ = false;
  int border_ = 0;
  bool cursor_visible_ = true;
  int cursor_start_ = 6;
  int cursor_end_ = 7;
  uint64_t generation_ = 0;
};

}  // namespace spc

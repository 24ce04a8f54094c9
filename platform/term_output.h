// What the terminal front end sends to show a picture: it keeps what the terminal shows (cells,
// colours, cursor) and writes only what a new picture changes, from the terminal's own control
// strings. Pure, so it can be checked without a terminal.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/term_caps.h"

namespace spc {

// A cell as the terminal shows it.
struct TermCell {
  char32_t ch = U' ';
  uint16_t look = 0;          // PC attribute * 2 + blink, or kTerminalLook
  bool line_drawing = false;  // ch is a VT100 line-drawing character (alternate character set)
  bool operator==(const TermCell&) const = default;
};
// The terminal's own colours, no attributes.
inline constexpr uint16_t kTerminalLook = 512;
using TermCells = std::array<TermCell, kScreenRows * kScreenCols>;

// How the terminal shows a PC cell: its character, or a look-alike where the terminal lacks it.
TermCell TermCellOf(const TermCaps& caps, const Cell& cell);
TermCells TermCellsOf(const TermCaps& caps,
                      const std::array<Cell, kScreenRows * kScreenCols>& cells);
// How it shows a character in its own colours (a graphics screen drawn in text cells).
TermCell PlainTermCell(const TermCaps& caps, char32_t ch);

class ScreenWriter {
 public:
  explicit ScreenWriter(TermCaps caps) : caps_(std::move(caps)) {}
  const TermCaps& caps() const { return caps_; }

  // The size of the terminal (the screen takes its top left 80 x 25 cells).
  void SetSize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
  }
  // The terminal shows `cells`, with the cursor at (row, col), 1-based, in `cursor_mode`
  // (0 hidden, 1 line, 2 block); colours and attributes unknown.
  void Adopt(const TermCells& cells, int row, int col, int cursor_mode);
  // What the terminal shows is unknown (after the shell, a picture, a resize).
  void Forget();
  const TermCells& shown() const { return shown_; }

  // What brings the terminal to `frame` with the cursor at (row, col), 1-based, in
  // `cursor_mode`. `clear_with`: a blank to clear the screen with first.
  std::string Frame(const TermCells& frame, int row, int col, int cursor_mode,
                    std::optional<TermCell> clear_with = std::nullopt);
  // Whether a clear can give cells of this look.
  bool Clearable(uint16_t look) const;
  // A blank screen in the terminal's colours; what it shows is then unknown to the frame.
  std::string ClearScreen();
  // ASCII text at (row, col), 0-based, in the terminal's colours.
  std::string Text(int row, int col, std::string_view text);
  std::string CursorMode(int mode);
  // Taking the terminal (alternate screen, keypad mode) and giving it back.
  std::string Enter() const;
  std::string Leave() const;

 private:
  std::string LookTo(uint16_t look);
  std::string MoveTo(int row, int col);
  void Put(std::string& out, const TermCell& cell);
  std::string ClearIn(uint16_t look);

  TermCaps caps_;
  int rows_ = kScreenRows;
  int cols_ = kScreenCols;
  TermCells shown_{};
  bool shown_valid_ = false;
  int cursor_row_ = -1;  // 0-based; -1 unknown
  int cursor_col_ = -1;
  int cursor_mode_ = -1;  // -1 unknown
  int look_ = -1;         // -1 unknown
  bool line_drawing_ = false;
};

}  // namespace spc

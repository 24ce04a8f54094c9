// How the terminal front end shows the PC's cells on a terminal: colours, look-alikes for
// terminals without Unicode, the message for a small terminal, and what one program hands the
// next about the terminal.
// Pure functions, so they can be checked without a terminal.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/graphics_view.h"
#include "platform/keys.h"
#include "platform/term_caps.h"

namespace spc {

// The terminal's colour number (ANSI: black, red, green, yellow, blue, magenta, cyan, white)
// of a PC colour 0-7: the PC counts blue, green, red where terminals count red, green, blue.
int AnsiColour(int pc_colour);

struct TerminalColours {
  int fg = -1;  // terminal colour numbers; -1 when the terminal shows no colours
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const TerminalColours&) const = default;
};

// The terminal colours of a PC attribute (low nibble foreground, high nibble background) on a
// terminal with `colors` colours. With 16 or more the bright colours are colour + 8; with 8
// a bright foreground is bold and a bright background its dark variant; with fewer (or 0, no
// colour at all) a non-black background is shown in reverse video and a bright foreground
// in bold.
TerminalColours ColoursForAttribute(uint8_t attr, int colors);

// A look-alike of a CP437 byte for a terminal that cannot show its Unicode character: a
// VT100 line-drawing character (drawn in the alternate character set) or plain ASCII.
struct AsciiGlyph {
  char ch;
  bool line_drawing;
  bool operator==(const AsciiGlyph&) const = default;
};
AsciiGlyph AsciiLookAlike(uint8_t byte);
// Plain text for a CP437 byte where not even line drawing can be shown.
char PlainLookAlike(uint8_t byte);

// The message shown instead of the screen while the terminal has fewer than 80 columns or
// 25 rows: lines no wider than `cols` (words are not split unless a word alone is wider).
std::vector<std::string> TooSmallMessage(int cols, int rows);

using ScreenCells = std::array<Cell, kScreenRows * kScreenCols>;

// The blank to clear the screen with before a frame is drawn, when that draws fewer cells than
// drawing the cells that differ from what the terminal shows (`shown`, unknown unless
// `shown_valid`): the most common blank of the frame among those `clearable` says a clear can
// give. None when drawing the differences is as cheap.
std::optional<Cell> BlankToClearWith(const ScreenCells& shown, bool shown_valid,
                                     const ScreenCells& frame,
                                     const std::function<bool(const Cell&)>& clearable);

// What a program hands the next one so that it takes the terminal over as it is: the shell's
// terminal modes (restored when the package returns to the shell) and, when the terminal shows
// the emulated screen, its cells, where the cursor is and how it is shown.
struct TerminalState {
  termios shell_modes{};
  bool has_frame = false;
  std::array<Cell, kScreenRows * kScreenCols> cells{};
  int cursor_row = 1;  // 1-based
  int cursor_col = 1;
  int cursor_mode = 1;           // curs_set(): 0 hidden, 1 line, 2 block
  std::vector<Key> type_ahead;   // keys read ahead and not yet taken, in the order typed
  std::optional<TermCaps> caps;  // the terminal's description, so that it is read only once
  // How the terminal shows graphics screens, once found out (a terminal asked that does not
  // answer costs its wait once a session, not once a program).
  std::optional<GraphicsChoice> graphics;
};
std::string EncodeTerminalState(const TerminalState& state);
// None for bytes of another length or values out of range.
std::optional<TerminalState> DecodeTerminalState(std::string_view bytes);

// The screen as lines of UTF-8 text for the shell's screen when the program ends showing
// something: every row down to the last one that is not blank, trailing blanks dropped. None
// at all for a blank screen. `unicode` false gives ASCII look-alikes.
std::vector<std::string> ScreenLines(const std::array<Cell, kScreenRows * kScreenCols>& cells,
                                     bool unicode);

}  // namespace spc

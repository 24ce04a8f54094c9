/*
 * Turns the PC's text cells and attributes into what a terminal can show, and packs a terminal's
 * state into bytes and back. Nothing here writes to the terminal or keeps state between calls:
 * results go back to the caller. AsciiLookAlike is the base of the fallbacks: PlainLookAlike
 * reduces its line-drawing letters to plain ASCII, and ScreenLines uses that when Unicode is off.
 * EncodeTerminalState and DecodeTerminalState are a pair that must keep the same field order, as
 * the bytes carry no field names.
 */
#include "platform/terminal_draw.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/cp437.h"

namespace spc {

int AnsiColour(int pc_colour) {
  // COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN, COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW
  // (the PC's brown), COLOR_WHITE (the PC's light grey).
  static constexpr std::array<int, 8> kCurses = {0, 4, 2, 6, 1, 5, 3, 7};
  // The mask drops the bright bit, so 12 gives the same number as 4, which is 1. Callers add
  // brightness themselves.
  return kCurses[pc_colour & 7];
}

// Attribute 0x1E has foreground 14 and background 1. With 16 colours that gives 11 on 4, with 8 it
// gives bold 3 on 4, and with fewer it gives bold and reverse with both colours left at -1.
TerminalColours ColoursForAttribute(uint8_t attr, int colors) {
  const int fg = attr & 15;
  const int bg = attr >> 4 & 15;
  const bool bright_fg = (fg & 8) != 0;
  TerminalColours out;
  if (colors >= 16) {
    out.fg = AnsiColour(fg) + (bright_fg ? 8 : 0);
    out.bg = AnsiColour(bg) + ((bg & 8) ? 8 : 0);
  } else if (colors >= 8) {
    out.fg = AnsiColour(fg);
    out.bg = AnsiColour(bg);
    out.bold = bright_fg;
  } else {
    out.bold = bright_fg;
    out.reverse = bg != 0;
  }
  return out;
}

// Bytes 32 to 126 stand for themselves. The others are looked up in the groups, and a byte in none
// of them, such as 127, becomes '?'.
AsciiGlyph AsciiLookAlike(uint8_t byte) {
  if (byte >= 32 && byte < 127) return {static_cast<char>(byte), false};
  // Single and double lines alike become the VT100's single lines.
  struct Group {
    std::string_view bytes;
    AsciiGlyph glyph;
  };
  // The blank group needs its explicit length of 2: built from the bare literal, the view would
  // end at the leading zero byte and be empty.
  static const Group kGroups[] = {
      {"\xC4\xCD", {'q', true}},                        // horizontal
      {"\xB3\xBA", {'x', true}},                        // vertical
      {"\xDA\xC9\xD5\xD6", {'l', true}},                // upper left corner
      {"\xBF\xBB\xB8\xB7", {'k', true}},                // upper right corner
      {"\xC0\xC8\xD4\xD3", {'m', true}},                // lower left corner
      {"\xD9\xBC\xBE\xBD", {'j', true}},                // lower right corner
      {"\xC3\xCC\xC6\xC7", {'t', true}},                // tee pointing right
      {"\xB4\xB9\xB5\xB6", {'u', true}},                // tee pointing left
      {"\xC1\xCA\xCF\xD0", {'v', true}},                // tee pointing up
      {"\xC2\xCB\xD1\xD2", {'w', true}},                // tee pointing down
      {"\xC5\xCE\xD7\xD8", {'n', true}},                // cross
      {"\xB0\xB1\xB2", {'a', true}},                    // shades
      {"\xDB\xDC\xDD\xDE\xDF", {'0', true}},            // blocks
      {"\xFE\xF9\xFA\x07", {'~', true}},                // small square, bullets
      {"\xF8", {'f', true}},                            // degree
      {"\xF1", {'g', true}},                            // plus or minus
      {"\xF3", {'y', true}},                            // less or equal
      {"\xF2", {'z', true}},                            // greater or equal
      {"\xE3", {'{', true}},                            // pi
      {"\x9C", {'}', true}},                            // pound sterling
      {"\x10\x1A", {'>', false}},                       // pointing right
      {"\x11\x1B", {'<', false}},                       // pointing left
      {"\x18\x1E", {'^', false}},                       // pointing up
      {"\x19\x1F", {'v', false}},                       // pointing down
      {std::string_view("\x00\xFF", 2), {' ', false}},  // blank and no-break blank
  };
  for (const Group& g : kGroups) {
    if (g.bytes.find(static_cast<char>(byte)) != std::string_view::npos) return g.glyph;
  }
  return {'?', false};
}

std::optional<Cell> BlankToClearWith(const ScreenCells& shown, bool shown_valid,
                                     const ScreenCells& frame,
                                     const std::function<bool(const Cell&)>& clearable) {
  // A clear costs a few bytes of its own: it must spare more cells than that.
  constexpr int kClearCost = 8;
  // With an unknown screen all cells count as changed, so a clear then pays as soon as it spares
  // more than kClearCost cells.
  int changed = 0;
  // Blanks counted by look (attribute and blink); byte 0 shows as a blank too.
  std::array<int, 512> blanks{};
  for (size_t i = 0; i < frame.size(); ++i) {
    const Cell& c = frame[i];
    if (!shown_valid || c != shown[i]) ++changed;
    // The index is attribute * 2 + blink, which fills 0 to 511. The loop below undoes it with look
    // / 2 and look & 1.
    if (c.ch == ' ' || c.ch == 0) ++blanks[c.attr * 2 + (c.blink ? 1 : 0)];
  }
  std::optional<Cell> best;
  int best_count = 0;
  for (int look = 0; look < static_cast<int>(blanks.size()); ++look) {
    // Testing the count first spares calls to clearable for looks that could not win. On a tie the
    // lower look stays.
    if (blanks[look] <= best_count) continue;
    const Cell blank{' ', static_cast<uint8_t>(look / 2), (look & 1) != 0};
    if (!clearable(blank)) continue;
    best = blank;
    best_count = blanks[look];
  }
  // After a clear, the cells that are not the chosen blank must be drawn. With 100 of those the
  // cost is 108, so at least 109 cells must have changed for a clear to be worth it.
  const int drawn_after_clear = static_cast<int>(frame.size()) - best_count;
  if (!best || drawn_after_clear + kClearCost >= changed) return std::nullopt;
  return best;
}

// Wraps greedily, and starts a new line for each sentence. The "25;" is a separate literal because
// a hex escape takes in as many hex digits as follow it.
std::vector<std::string> TooSmallMessage(int cols, int rows) {
  // '\x1F' stands for a blank that does not break a line.
  const std::string sentences[] = {
      "This program needs a terminal of at least 80\x1Fx\x1F"
      "25;",
      "this one is " + std::to_string(cols) + "\x1Fx\x1F" + std::to_string(rows) + ".",
      "Please enlarge the window.",
  };
  // At least 1, since a width of 0 would make the splitting loop below cut off nothing and run
  // forever.
  const size_t width = static_cast<size_t>(std::max(cols, 1));
  std::vector<std::string> lines;
  for (const std::string& sentence : sentences) {
    std::string line;
    size_t start = 0;
    while (start <= sentence.size()) {
      size_t end = sentence.find(' ', start);
      if (end == std::string::npos) end = sentence.size();
      std::string word = sentence.substr(start, end - start);
      start = end + 1;
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        lines.push_back(line);
        line.clear();
      }
      if (!line.empty()) line += ' ';
      line += word;
      // A word wider than the terminal is cut into full lines, and its tail stays open for the
      // next word. At width 4, "terminal" gives "term" and leaves "inal".
      while (line.size() > width) {
        lines.push_back(line.substr(0, width));
        line.erase(0, width);
      }
    }
    if (!line.empty()) lines.push_back(line);
  }
  // Done after wrapping, so that these blanks count towards the width but never end a line.
  for (std::string& line : lines) std::replace(line.begin(), line.end(), '\x1F', ' ');
  return lines;
}

}  // namespace spc

namespace spc {

// Three bytes a cell (character, attribute, blink), then the cursor's row, column and mode.
constexpr size_t kFrameBytes = kScreenRows * kScreenCols * 3 + 3;

char PlainLookAlike(uint8_t byte) {
  const AsciiGlyph g = AsciiLookAlike(byte);
  if (!g.line_drawing) return g.ch;
  switch (g.ch) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'l':
    case 'k':
    case 'm':
    case 'j':
    case 't':
    case 'u':
    case 'v':
    case 'w':
    case 'n':
      return '+';
    case '~':
      return 'o';
    // Shades, blocks and the remaining symbols, such as degree and pi, end up here.
    default:
      return '#';
  }
}

namespace {

// How graphics are shown, in one byte: 0 not yet known, else 1 + protocol * 2 + art.
uint8_t EncodeGraphicsChoice(const std::optional<GraphicsChoice>& choice) {
  if (!choice) return 0;
  // Protocol 1 with art 1 gives 4; decoding takes 3 / 2 = 1 and 3 % 2 = 1. This holds while art is
  // 0 or 1.
  return static_cast<uint8_t>(1 + static_cast<int>(choice->protocol) * 2 +
                              static_cast<int>(choice->art));
}

bool DecodeGraphicsChoice(uint8_t byte, std::optional<GraphicsChoice>& choice) {
  // Counts on kKitty being the last protocol: one added after it would be refused as out of range.
  constexpr int kProtocols = static_cast<int>(ImageProtocol::kKitty) + 1;
  if (byte > kProtocols * 2) return false;
  // Zero is valid and leaves the choice as the caller had it.
  if (byte == 0) return true;
  GraphicsChoice c;
  c.protocol = static_cast<ImageProtocol>((byte - 1) / 2);
  c.art = static_cast<CellArt>((byte - 1) % 2);
  choice = c;
  return true;
}

}  // namespace

// The order is modes, graphics byte, frame flag, optional frame, caps flag, optional caps, keys.
// The modes are a raw copy of termios, so reader and writer must agree on its layout.
std::string EncodeTerminalState(const TerminalState& state) {
  std::string out(sizeof(termios), '\0');
  out.reserve(sizeof(termios) + 2 + kFrameBytes);
  std::memcpy(out.data(), &state.shell_modes, sizeof(termios));
  out += static_cast<char>(EncodeGraphicsChoice(state.graphics));
  out += static_cast<char>(state.has_frame ? 1 : 0);
  if (state.has_frame) {
    for (const Cell& c : state.cells) {
      out += static_cast<char>(c.ch);
      out += static_cast<char>(c.attr);
      out += static_cast<char>(c.blink ? 1 : 0);
    }
    out += static_cast<char>(state.cursor_row);
    out += static_cast<char>(state.cursor_col);
    out += static_cast<char>(state.cursor_mode);
  }
  out += static_cast<char>(state.caps ? 1 : 0);
  if (state.caps) out += EncodeTermCaps(*state.caps);
  // The keys read ahead follow as a key script, so that none typed is lost at a start.
  out += FormatKeyScript(state.type_ahead);
  return out;
}

std::optional<TerminalState> DecodeTerminalState(std::string_view bytes) {
  // The 3 are the graphics byte and the two flags, which are present even when there is no frame
  // or caps.
  if (bytes.size() < sizeof(termios) + 3) return std::nullopt;
  TerminalState state;
  std::memcpy(&state.shell_modes, bytes.data(), sizeof(termios));
  if (!DecodeGraphicsChoice(static_cast<uint8_t>(bytes[sizeof(termios)]), state.graphics)) {
    return std::nullopt;
  }
  const uint8_t has_frame = static_cast<uint8_t>(bytes[sizeof(termios) + 1]);
  std::string_view rest = bytes.substr(sizeof(termios) + 2);
  // The extra byte is the caps flag behind the frame, so rest[0] below is there to read.
  if (has_frame > 1 || (has_frame == 1 && rest.size() < kFrameBytes + 1)) return std::nullopt;
  const std::string_view frame = rest.substr(0, has_frame == 1 ? kFrameBytes : 0);
  rest.remove_prefix(frame.size());
  const uint8_t has_caps = static_cast<uint8_t>(rest[0]);
  rest.remove_prefix(1);
  if (has_caps > 1) return std::nullopt;
  if (has_caps == 1) {
    state.caps = DecodeTermCaps(rest);
    if (!state.caps) return std::nullopt;
  }
  try {
    state.type_ahead = ParseKeyScript(rest);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  // Without a frame the cells and cursor keep their defaults.
  if (has_frame == 0) return state;
  state.has_frame = true;
  for (size_t i = 0; i < state.cells.size(); ++i) {
    const uint8_t blink = static_cast<uint8_t>(frame[3 * i + 2]);
    if (blink > 1) return std::nullopt;
    state.cells[i] = Cell{static_cast<uint8_t>(frame[3 * i]),
                          static_cast<uint8_t>(frame[3 * i + 1]), blink == 1};
  }
  const size_t at = state.cells.size() * 3;
  state.cursor_row = static_cast<uint8_t>(frame[at]);
  state.cursor_col = static_cast<uint8_t>(frame[at + 1]);
  state.cursor_mode = static_cast<uint8_t>(frame[at + 2]);
  // The cursor is 1-based, so 0 is refused as well as a position beyond the screen.
  if (state.cursor_row < 1 || state.cursor_row > kScreenRows || state.cursor_col < 1 ||
      state.cursor_col > kScreenCols || state.cursor_mode > 2) {
    return std::nullopt;
  }
  return state;
}

// Goes by characters alone: a blank on a coloured background still counts as blank.
std::vector<std::string> ScreenLines(const std::array<Cell, kScreenRows * kScreenCols>& cells,
                                     bool unicode) {
  std::vector<std::string> lines;
  size_t last = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    std::string line;
    size_t kept = 0;
    for (int col = 0; col < kScreenCols; ++col) {
      const uint8_t byte = cells[row * kScreenCols + col].ch;
      const bool blank = byte == ' ' || byte == 0 || byte == 0xFF;
      if (blank) {
        line += ' ';
      } else if (unicode) {
        AppendUtf8(line, Cp437ToUnicode(byte));
      } else {
        line += PlainLookAlike(byte);
      }
      // Measured in bytes, not columns, because one character can take several bytes in UTF-8. The
      // cut below thus never splits a character.
      if (!blank) kept = line.size();
    }
    line.resize(kept);
    lines.push_back(line);
    // Blank rows between filled ones stay as empty lines; those after the last filled row are
    // dropped at the end.
    if (kept > 0) last = lines.size();
  }
  lines.resize(last);
  return lines;
}

}  // namespace spc

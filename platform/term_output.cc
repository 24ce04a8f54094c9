#include "platform/term_output.h"

#include "platform/cp437.h"
#include "platform/terminal_draw.h"

namespace spc {
namespace {

// How a look is shown: colour numbers (-1 the terminal's own) and attributes.
struct Shown {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool rev = false;
  bool blink = false;
};

Shown ShownOf(uint16_t look, int colors) {
  Shown s;
  if (look == kTerminalLook) return s;
  const TerminalColours c = ColoursForAttribute(static_cast<uint8_t>(look / 2), colors);
  s.fg = c.fg;
  s.bg = c.bg;
  s.bold = c.bold;
  s.rev = c.reverse;
  s.blink = (look & 1) != 0;
  return s;
}

// Where a cursor move costs more than rewriting a few cells in the look already set.
constexpr int kLongestRewrite = 4;
// A clear to the end of the line pays where it spares more changed cells than this.
constexpr int kClearLineCost = 6;

// The VT100 character the terminal shows for `vt100` in its alternate character set; 0 when
// it has none.
char AlternateCharacter(const std::string& acsc, char vt100) {
  for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] == vt100) return acsc[i + 1];
  }
  return 0;
}

}  // namespace

TermCell TermCellOf(const TermCaps& caps, const Cell& cell) {
  TermCell out;
  out.look = static_cast<uint16_t>(cell.attr * 2 + (cell.blink ? 1 : 0));
  if (caps.glyphs[cell.ch]) {
    out.ch = Cp437ToUnicode(cell.ch);
    return out;
  }
  const AsciiGlyph look = AsciiLookAlike(cell.ch);
  if (look.line_drawing && !caps.smacs.empty() && AlternateCharacter(caps.acsc, look.ch) != 0) {
    out.ch = static_cast<char32_t>(look.ch);
    out.line_drawing = true;
  } else {
    out.ch = static_cast<char32_t>(look.line_drawing ? PlainLookAlike(cell.ch) : look.ch);
  }
  return out;
}

TermCells TermCellsOf(const TermCaps& caps,
                      const std::array<Cell, kScreenRows * kScreenCols>& cells) {
  TermCells out;
  for (size_t i = 0; i < out.size(); ++i) out[i] = TermCellOf(caps, cells[i]);
  return out;
}

TermCell PlainTermCell(const TermCaps& caps, char32_t ch) {
  if (std::optional<uint8_t> byte = UnicodeToCp437(ch)) {
    TermCell out = TermCellOf(caps, Cell{*byte, 0x07, false});
    out.look = kTerminalLook;
    return out;
  }
  TermCell out;
  out.look = kTerminalLook;
  out.ch = caps.unicode || ch < 0x80 ? ch : U'?';
  return out;
}

void ScreenWriter::Adopt(const TermCells& cells, int row, int col, int cursor_mode) {
  shown_ = cells;
  shown_valid_ = true;
  cursor_row_ = row - 1;
  cursor_col_ = col - 1;
  cursor_mode_ = cursor_mode;
  look_ = -1;
  line_drawing_ = false;
}

void ScreenWriter::Forget() {
  shown_valid_ = false;
  cursor_row_ = cursor_col_ = -1;
  cursor_mode_ = -1;
  look_ = -1;
  line_drawing_ = false;
}

bool ScreenWriter::Clearable(uint16_t look) const {
  if (look == kTerminalLook) return true;
  // Without background colour erase a clear leaves the terminal's own colours, not the PC's.
  return caps_.bce && caps_.colors > 0 && !ShownOf(look, caps_.colors).rev;
}

std::string ScreenWriter::LookTo(uint16_t look) {
  if (look_ == look) return {};
  const Shown want = ShownOf(look, caps_.colors);
  std::string out;
  Shown now;
  if (look_ >= 0) now = ShownOf(static_cast<uint16_t>(look_), caps_.colors);
  const bool drop = look_ < 0 || (now.bold && !want.bold) || (now.rev && !want.rev) ||
                    (now.blink && !want.blink) || (now.fg >= 0 && want.fg < 0) ||
                    (now.bg >= 0 && want.bg < 0);
  if (drop) {
    out += caps_.sgr0;
    now = Shown{};
    // Most terminals' reset leaves the alternate character set too.
    if (caps_.sgr0.find('\017') != std::string::npos ||
        (!caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) != std::string::npos)) {
      line_drawing_ = false;
    }
  }
  if (want.bold && !now.bold) out += caps_.bold;
  if (want.rev && !now.rev) out += caps_.rev;
  if (want.blink && !now.blink) out += caps_.blink;
  // Terminals with setf and setb count colours as the PC does (blue 1, red 4).
  const bool pc_order = caps_.setaf.empty() || caps_.setab.empty();
  auto colour = [&](int c) { return pc_order ? (AnsiColour(c & 7) | (c & 8)) : c; };
  if (want.fg >= 0 && want.fg != now.fg)
    out += Param(pc_order ? caps_.setf : caps_.setaf, colour(want.fg));
  if (want.bg >= 0 && want.bg != now.bg)
    out += Param(pc_order ? caps_.setb : caps_.setab, colour(want.bg));
  look_ = look;
  return out;
}

std::string ScreenWriter::MoveTo(int row, int col) {
  if (row == cursor_row_ && col == cursor_col_) return {};
  std::string out;
  if (!caps_.msgr && look_ >= 0) {
    const Shown now = ShownOf(static_cast<uint16_t>(look_), caps_.colors);
    if (now.bold || now.rev || now.blink) out += LookTo(kTerminalLook);
  }
  out += Param(caps_.cup, row, col);
  cursor_row_ = row;
  cursor_col_ = col;
  return out;
}

void ScreenWriter::Put(std::string& out, const TermCell& cell) {
  if (cell.line_drawing != line_drawing_) {
    out += cell.line_drawing ? caps_.smacs : caps_.rmacs;
    line_drawing_ = cell.line_drawing;
  }
  if (cell.line_drawing) {
    out += AlternateCharacter(caps_.acsc, static_cast<char>(cell.ch));
  } else if (caps_.unicode) {
    AppendUtf8(out, cell.ch);
  } else {
    out += cell.ch < 0x80 ? static_cast<char>(cell.ch) : '?';
  }
  if (cursor_col_ >= 0) ++cursor_col_;
  // In the last column the terminal may have wrapped, or wait to wrap with the next character.
  if (cursor_col_ >= cols_) cursor_row_ = cursor_col_ = -1;
}

std::string ScreenWriter::ClearIn(uint16_t look) {
  std::string out = LookTo(look);
  if (caps_.clear.empty()) {
    // Nothing to clear with: every cell is drawn.
    TermCell unknown;
    unknown.ch = 0xFFFFFFFF;
    shown_.fill(unknown);
  } else {
    out += caps_.clear;
    TermCell blank;
    blank.look = look;
    shown_.fill(blank);
    cursor_row_ = cursor_col_ = 0;
  }
  shown_valid_ = true;
  return out;
}

std::string ScreenWriter::ClearScreen() {
  std::string out = ClearIn(kTerminalLook);
  shown_valid_ = false;
  return out;
}

std::string ScreenWriter::Frame(const TermCells& frame, int row, int col, int cursor_mode,
                                std::optional<TermCell> clear_with) {
  std::string out;
  if (clear_with && Clearable(clear_with->look)) {
    out += ClearIn(clear_with->look);
  } else if (!shown_valid_) {
    out += ClearIn(kTerminalLook);
  }
  for (int r = 0; r < kScreenRows; ++r) {
    const int base = r * kScreenCols;
    // Trailing blanks of one look go with a clear to the end of the line where that pays. On
    // a wider terminal only in the terminal's own colours: the clear reaches past the screen.
    int clear_from = kScreenCols;
    const TermCell& last = frame[base + kScreenCols - 1];
    if (!caps_.el.empty() && last.ch == U' ' && !last.line_drawing && Clearable(last.look) &&
        (cols_ == kScreenCols || last.look == kTerminalLook)) {
      int from = kScreenCols - 1;
      while (from > 0 && frame[base + from - 1] == last) --from;
      int changed = 0;
      for (int c = from; c < kScreenCols; ++c) changed += shown_[base + c] != last;
      if (changed > kClearLineCost) clear_from = from;
    }
    for (int c = 0; c < clear_from; ++c) {
      const int i = base + c;
      if (shown_[i] == frame[i]) continue;
      const bool corner = r == rows_ - 1 && c == cols_ - 1 && caps_.am && !caps_.xenl;
      if (corner && caps_.rmam.empty()) continue;  // it would scroll the screen
      if (r != cursor_row_ || c != cursor_col_) {
        const int gap = c - cursor_col_;
        bool rewrite = r == cursor_row_ && gap > 0 && gap <= kLongestRewrite && !line_drawing_;
        for (int g = cursor_col_; rewrite && g < c; ++g) {
          const TermCell& cell = frame[base + g];
          rewrite = cell.look == look_ && !cell.line_drawing && cell.ch < 0x80 && cell.ch >= 0x20;
        }
        if (rewrite) {
          for (int g = cursor_col_; g < c; ++g) Put(out, frame[base + g]);
        } else {
          out += MoveTo(r, c);
        }
      }
      out += LookTo(frame[i].look);
      if (corner) out += caps_.rmam;
      Put(out, frame[i]);
      if (corner) {
        out += caps_.smam;
        cursor_row_ = cursor_col_ = -1;
      }
      shown_[i] = frame[i];
    }
    if (clear_from < kScreenCols) {
      out += MoveTo(r, clear_from);
      out += LookTo(last.look);
      out += caps_.el;
      for (int c = clear_from; c < kScreenCols; ++c) shown_[base + c] = last;
    }
  }
  if (line_drawing_) {
    out += caps_.rmacs;
    line_drawing_ = false;
  }
  out += MoveTo(row - 1, col - 1);
  out += CursorMode(cursor_mode);
  return out;
}

std::string ScreenWriter::Text(int row, int col, std::string_view text) {
  std::string out = MoveTo(row, col);
  out += LookTo(kTerminalLook);
  for (char ch : text) {
    TermCell cell;
    cell.ch = static_cast<unsigned char>(ch);
    cell.look = kTerminalLook;
    Put(out, cell);
  }
  return out;
}

std::string ScreenWriter::CursorMode(int mode) {
  if (mode == cursor_mode_) return {};
  cursor_mode_ = mode;
  if (mode == 0) return caps_.civis;
  // The block cursor from a hidden one: shown first, then made the block.
  if (mode == 2) return caps_.cnorm + caps_.cvvis;
  return caps_.cnorm;
}

std::string ScreenWriter::Enter() const {
  return caps_.smcup + caps_.smkx;
}

std::string ScreenWriter::Leave() const {
  std::string out = caps_.sgr0;
  if (!caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) == std::string::npos) {
    out += caps_.rmacs;
  }
  out += caps_.cnorm;
  out += Param(caps_.cup, rows_ - 1, 0);
  out += caps_.rmkx;
  out += caps_.rmcup;
  return out;
}

}  // namespace spc

#include "platform/term_output.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/cp437.h"
#include "platform/terminal_draw.h"

namespace spc {
namespace {

// An xterm-like terminal of rows x cols cells, enough to check what the writer sends: cursor
// addressing, SGR colours and attributes, clears, the VT100 line-drawing set, UTF-8 text, and
// auto-margins (wrapping at once, or with the next character).
class FakeTerminal {
 public:
  struct Cell {
    char32_t ch = U' ';
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool rev = false;
    bool operator==(const Cell&) const = default;
  };
  FakeTerminal(int rows, int cols, bool bce, bool xenl)
      : rows_(rows), cols_(cols), bce_(bce), xenl_(xenl), cells_(rows * cols, Cell{}) {}

  void Feed(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      const unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == 0x1B) {
        i = Escape(s, i + 1);
      } else if (c == 0x0E || c == 0x0F) {
        line_drawing_ = c == 0x0E;
        ++i;
      } else if (c < 0x20) {
        ++i;
      } else {
        char32_t ch = c;
        size_t n = 1;
        if (c >= 0xF0) {
          ch = c & 7, n = 4;
        } else if (c >= 0xE0) {
          ch = c & 15, n = 3;
        } else if (c >= 0xC0) {
          ch = c & 31, n = 2;
        }
        for (size_t k = 1; k < n; ++k) ch = ch << 6 | (static_cast<unsigned char>(s[i + k]) & 63);
        i += n;
        Put(ch);
      }
    }
  }
  const Cell& at(int row, int col) const { return cells_[row * cols_ + col]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool scrolled() const { return scrolled_; }

 private:
  size_t Escape(std::string_view s, size_t i) {
    if (i >= s.size()) return i;
    if (s[i] == '(') {
      line_drawing_ = i + 1 < s.size() && s[i + 1] == '0';
      return i + 2;
    }
    if (s[i] != '[') return i + 1;
    ++i;
    bool private_mode = i < s.size() && s[i] == '?';
    if (private_mode) ++i;
    std::vector<int> params;
    int n = -1;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) {
      if (s[i] == ';') {
        params.push_back(n < 0 ? 0 : n);
        n = -1;
      } else {
        n = (n < 0 ? 0 : n * 10) + (s[i] - '0');
      }
      ++i;
    }
    if (n >= 0) params.push_back(n);
    const char final = s[i];
    auto p = [&](size_t k, int d) { return k < params.size() && params[k] > 0 ? params[k] : d; };
    if (private_mode) return i + 1;
    switch (final) {
      case 'H':
        row_ = p(0, 1) - 1;
        col_ = p(1, 1) - 1;
        pending_wrap_ = false;
        break;
      case 'J':
        for (Cell& c : cells_) c = Blank();
        break;
      case 'K':
        for (int c = col_; c < cols_; ++c) cells_[row_ * cols_ + c] = Blank();
        break;
      case 'm':
        if (params.empty()) params.push_back(0);
        for (size_t k = 0; k < params.size(); ++k) {
          const int v = params[k];
          if (v == 0) pen_ = Cell{};
          if (v == 1) pen_.bold = true;
          if (v == 5) pen_.blink = true;
          if (v == 7) pen_.rev = true;
          if (v >= 30 && v <= 37) pen_.fg = v - 30;
          if (v == 39) pen_.fg = -1;
          if (v >= 40 && v <= 47) pen_.bg = v - 40;
          if (v == 49) pen_.bg = -1;
          if (v >= 90 && v <= 97) pen_.fg = v - 90 + 8;
          if (v >= 100 && v <= 107) pen_.bg = v - 100 + 8;
          if ((v == 38 || v == 48) && k + 2 < params.size() && params[k + 1] == 5) {
            (v == 38 ? pen_.fg : pen_.bg) = params[k + 2];
            k += 2;
          }
        }
        break;
      default:
        break;
    }
    return i + 1;
  }
  Cell Blank() const {
    Cell c;
    if (bce_) c.bg = pen_.bg;
    return c;
  }
  void Put(char32_t ch) {
    if (pending_wrap_) {
      pending_wrap_ = false;
      col_ = 0;
      NextRow();
    }
    if (line_drawing_) {
      // The writer's glyphs are VT100 letters; what they stand for matters not here.
      ch = 0x10000 + ch;
    }
    Cell c = pen_;
    c.ch = ch;
    cells_[row_ * cols_ + col_] = c;
    if (col_ + 1 < cols_) {
      ++col_;
    } else if (xenl_) {
      pending_wrap_ = true;
    } else {
      col_ = 0;
      NextRow();
    }
  }
  void NextRow() {
    if (row_ + 1 < rows_) {
      ++row_;
      return;
    }
    scrolled_ = true;
    cells_.erase(cells_.begin(), cells_.begin() + cols_);
    cells_.resize(rows_ * cols_, Blank());
  }

  int rows_, cols_;
  bool bce_, xenl_;
  std::vector<Cell> cells_;
  Cell pen_;
  int row_ = 0, col_ = 0;
  bool pending_wrap_ = false;
  bool line_drawing_ = false;
  bool scrolled_ = false;
};

TermCaps XtermCaps(int colors, bool bce, bool xenl) {
  TermCaps caps;
  caps.term = "test";
  caps.cup = "\033[%i%p1%d;%p2%dH";
  caps.sgr0 = "\033(B\033[m";
  caps.setaf = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  caps.setab = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  caps.bold = "\033[1m";
  caps.rev = "\033[7m";
  caps.blink = "\033[5m";
  caps.smacs = "\033(0";
  caps.rmacs = "\033(B";
  caps.acsc = "qqxxllkkmmjjttuuvvwwnn";
  caps.civis = "\033[?25l";
  caps.cnorm = "\033[?25h";
  caps.clear = "\033[H\033[2J";
  caps.el = "\033[K";
  caps.colors = colors;
  caps.bce = bce;
  caps.msgr = true;
  caps.am = true;
  caps.xenl = xenl;
  for (int b = 0; b < 256; ++b) caps.glyphs[b] = true;
  return caps;
}

// What the terminal should show for a PC cell.
FakeTerminal::Cell Expected(const TermCaps& caps, const Cell& cell) {
  const TermCell t = TermCellOf(caps, cell);
  const TerminalColours c = ColoursForAttribute(cell.attr, caps.colors);
  FakeTerminal::Cell out;
  out.ch = t.line_drawing ? 0x10000 + t.ch : t.ch;
  out.fg = c.fg;
  out.bg = c.bg;
  out.bold = c.bold;
  out.rev = c.reverse;
  out.blink = cell.blink;
  return out;
}

// A screen like the package's menus: a box of double lines in green on black, text in white
// on blue, a blinking message, a bright one.
ScreenCells MenuLike(int variant) {
  ScreenCells cells;
  cells.fill(Cell{' ', 0x1F});
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      Cell& cell = cells[r * kScreenCols + c];
      const bool edge_row = r == 0 || r == kScreenRows - 1;
      const bool edge_col = c == 0 || c == kScreenCols - 1 || c == 46;
      if (edge_row || edge_col) {
        cell = Cell{static_cast<uint8_t>(edge_row ? 0xCD : 0xBA), 0x0A};
      }
    }
  }
  const std::string text = variant == 0 ? "1. ENTER/EDIT PRODUCT" : "PLEASE WAIT";
  for (size_t i = 0; i < text.size(); ++i) {
    cells[(3 + variant) * kScreenCols + 1 + i] = Cell{static_cast<uint8_t>(text[i]), 0x1F};
  }
  cells[12 * kScreenCols + 50] = Cell{'*', 0x4E, true};
  cells[20 * kScreenCols + 60] = Cell{0xFE, 0x70};
  return cells;
}

void ExpectShows(const FakeTerminal& t, const TermCaps& caps, const ScreenCells& frame,
                 bool but_the_last_cell = false) {
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      if (but_the_last_cell && r == kScreenRows - 1 && c == kScreenCols - 1) continue;
      const Cell& cell = frame[r * kScreenCols + c];
      FakeTerminal::Cell want = Expected(caps, cell);
      FakeTerminal::Cell got = t.at(r, c);
      // A blank shows its background only: in any foreground, bold or blinking, it looks the
      // same.
      if (want.ch == U' ' && got.ch == U' ' && want.rev == got.rev) {
        got.fg = want.fg;
        got.bold = want.bold;
        got.blink = want.blink;
      }
      ASSERT_EQ(got, want) << "row " << r << " column " << c;
    }
  }
}

TEST(ScreenWriter, TheTerminalShowsEveryFrameOnEveryKindOfTerminal) {
  struct Case {
    const char* what;
    int colors;
    bool bce;
    bool xenl;
    int rows, cols;
  };
  const Case cases[] = {
      {"xterm", 256, true, true, 25, 80},
      {"tmux as its entry says", 256, false, true, 25, 80},
      {"eight colours", 8, true, true, 25, 80},
      {"no colours", 0, false, true, 25, 80},
      {"wraps at once, exactly 80 x 25", 16, false, false, 25, 80},
      {"a larger window", 256, true, true, 40, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TermCaps caps = XtermCaps(c.colors, c.bce, c.xenl);
    ScreenWriter writer(caps);
    writer.SetSize(c.rows, c.cols);
    FakeTerminal terminal(c.rows, c.cols, c.bce, c.xenl);
    const ScreenCells frames[] = {MenuLike(0), MenuLike(1), MenuLike(0)};
    for (int f = 0; f < 3; ++f) {
      SCOPED_TRACE(f);
      // The first frame on a screen of unknown contents, the next ones over it, one of them
      // after a clear in the commonest blank where that can be had.
      std::optional<TermCell> clear;
      if (f == 1) clear = TermCellOf(caps, Cell{' ', 0x1F});
      terminal.Feed(writer.Frame(TermCellsOf(caps, frames[f]), 13, 16, 1, clear));
      // Where writing the last cell of the last row would scroll the screen, it is left out.
      ExpectShows(terminal, caps, frames[f], !c.xenl && c.rows == kScreenRows);
      EXPECT_FALSE(terminal.scrolled());
      EXPECT_EQ(terminal.row(), 12);
      EXPECT_EQ(terminal.col(), 15);
    }
  }
}

TEST(ScreenWriter, SendsOnlyWhatChanged) {
  const TermCaps caps = XtermCaps(256, true, true);
  ScreenWriter writer(caps);
  FakeTerminal terminal(25, 80, true, true);
  ScreenCells frame = MenuLike(0);
  const std::string first = writer.Frame(TermCellsOf(caps, frame), 1, 1, 1);
  terminal.Feed(first);
  frame[5 * kScreenCols + 10] = Cell{'X', 0x1F};
  const std::string second = writer.Frame(TermCellsOf(caps, frame), 1, 1, 1);
  terminal.Feed(second);
  ExpectShows(terminal, caps, frame);
  EXPECT_LT(second.size(), 30u) << second.substr(1);
  EXPECT_EQ(writer.Frame(TermCellsOf(caps, frame), 1, 1, 1), "");
  // Taken over from the program before, the picture is not drawn again.
  ScreenWriter next(caps);
  next.Adopt(TermCellsOf(caps, frame), 1, 1, 1);
  EXPECT_EQ(next.Frame(TermCellsOf(caps, frame), 1, 1, 1), "");
  // A clear where the terminal would clear in its own colours is not taken.
  ScreenWriter plain(XtermCaps(256, false, true));
  FakeTerminal no_bce(25, 80, false, true);
  no_bce.Feed(plain.Frame(TermCellsOf(caps, frame), 1, 1, 1, TermCellOf(caps, Cell{' ', 0x1F})));
  ExpectShows(no_bce, caps, frame);
}

TEST(ScreenWriter, GivesTheTerminalBack) {
  TermCaps caps = XtermCaps(256, true, true);
  caps.smcup = "\033[?1049h";
  caps.rmcup = "\033[?1049l";
  caps.smkx = "\033[?1h";
  caps.rmkx = "\033[?1l";
  ScreenWriter writer(caps);
  EXPECT_EQ(writer.Enter(), "\033[?1049h\033[?1h");
  // Attributes off, the cursor shown and on the last row, keypad and alternate screen left.
  EXPECT_EQ(writer.Leave(), "\033(B\033[m\033[?25h\033[25;1H\033[?1l\033[?1049l");
  EXPECT_EQ(writer.CursorMode(0), "\033[?25l");
  EXPECT_EQ(writer.CursorMode(0), "");
}

// tmux clears in the background colour set at the time although its entries do not say so;
// another terminal that borrows a tmux or screen entry (no $TMUX) keeps what its entry says.
TEST(ScreenWriter, KnowsThatTmuxClearsInColour) {
  struct Case {
    const char* term;
    const char* tmux;
    bool bce;
  };
  const Case cases[] = {
      {"tmux-256color", "/tmp/tmux-0/default,1,0", true},
      {"screen-256color", "/tmp/tmux-0/default,1,0", true},
      {"screen", nullptr, false},
      {"tmux-256color", "", false},
      {"vt100", "/tmp/tmux-0/default,1,0", false},
  };
  for (const Case& c : cases) {
    TermCaps caps;
    caps.term = c.term;
    AddKnownBehaviour(caps, c.tmux);
    EXPECT_EQ(caps.bce, c.bce) << c.term << " " << (c.tmux ? c.tmux : "no TMUX");
  }
}

}  // namespace
}  // namespace spc

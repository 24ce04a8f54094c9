// The terminal front end on ncursesw. It keeps the frame it drew last and hands curses only
// the cells that changed; it holds the terminal from construction until Release() and gives
// it back on every way out, the fatal signals included.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>

#include "platform/cp437.h"
#include "platform/graphics_view.h"
#include "platform/terminal_draw.h"
#include "platform/terminal_keys.h"

namespace spc {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough for an escape sequence to arrive whole, short enough that Esc feels at once.
constexpr int kEscapeDelayMs = 25;
// How long a poll in a polling loop waits for a key, so that the loop does not spin.
constexpr int kPollWaitMs = 10;
// Polls closer together than this make a polling loop.
constexpr auto kBusyPollGap = std::chrono::milliseconds(5);
// An unknown control sequence longer than this is garbage; stop reading it.
constexpr size_t kLongestSequence = 32;
// How long the terminal may take to say whether it shows sixel pictures.
constexpr int kDeviceAttributesWaitMs = 250;

constexpr std::array kRestoreSignals = {SIGTERM, SIGHUP,  SIGINT, SIGQUIT,
                                        SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

// Who holds the terminal, for the signal handlers and the exit hook. A signal handler can
// reach nothing but process-wide state, so this is the one such piece here.
struct TerminalOwner {
  volatile std::sig_atomic_t curses_active = 0;
  bool have_shell_modes = false;
  termios shell_modes{};
  // What each signal of kRestoreSignals did before the front end caught it.
  std::array<struct sigaction, kRestoreSignals.size()> previous{};
  std::array<bool, kRestoreSignals.size()> caught{};
  bool exit_hook = false;
  // The terminal's own descriptor while a frame is gathered in a pipe (-1 otherwise), so
  // that the terminal is given back on the terminal.
  volatile std::sig_atomic_t terminal_out = -1;
};
TerminalOwner g_owner;

// Gives the terminal back to the shell's modes; safe to call more than once.
void GiveBackTerminal() {
  if (!g_owner.curses_active) return;
  g_owner.curses_active = 0;
  if (g_owner.terminal_out >= 0) dup2(g_owner.terminal_out, STDOUT_FILENO);
  // The modes first: tcsetattr() is safe in a signal handler, endwin() only as a rule. After
  // a hand-over curses took the program's own modes for the shell's, so they are set again.
  if (g_owner.have_shell_modes) tcsetattr(STDIN_FILENO, TCSANOW, &g_owner.shell_modes);
  endwin();
  if (g_owner.have_shell_modes) tcsetattr(STDIN_FILENO, TCSANOW, &g_owner.shell_modes);
}

void GiveBackAtExit() {
  GiveBackTerminal();
}

void GiveBackOnSignal(int sig, siginfo_t* info, void*) {
  const int saved_errno = errno;
  GiveBackTerminal();
  // Hand the signal on to what was there before (the default action, or a sanitizer's
  // report).
  for (size_t i = 0; i < kRestoreSignals.size(); ++i) {
    if (kRestoreSignals[i] == sig) sigaction(sig, &g_owner.previous[i], nullptr);
  }
  const bool fault =
      (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE) && info != nullptr && info->si_code > 0;
  if (!fault) {  // a fault comes back by itself when the handler returns
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
  }
  errno = saved_errno;
}

// Catches the signals that end the program, before curses sets up handlers of its own. A
// signal the program was started to ignore stays ignored.
void CatchSignals() {
  for (size_t i = 0; i < kRestoreSignals.size(); ++i) {
    if (g_owner.caught[i]) continue;
    struct sigaction old {};
    sigaction(kRestoreSignals[i], nullptr, &old);
    g_owner.previous[i] = old;
    if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_sigaction = GiveBackOnSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(kRestoreSignals[i], &action, nullptr);
    g_owner.caught[i] = true;
  }
  if (!g_owner.exit_hook) {
    std::atexit(GiveBackAtExit);
    g_owner.exit_hook = true;
  }
}

void ReleaseSignals() {
  for (size_t i = 0; i < kRestoreSignals.size(); ++i) {
    if (!g_owner.caught[i]) continue;
    sigaction(kRestoreSignals[i], &g_owner.previous[i], nullptr);
    g_owner.caught[i] = false;
  }
}

// What a signal did when the program started, for a child process.
void RestoreStartDisposition(int sig) {
  for (size_t i = 0; i < kRestoreSignals.size(); ++i) {
    if (kRestoreSignals[i] == sig) sigaction(sig, &g_owner.previous[i], nullptr);
  }
}

// Wide characters need a UTF-8 character type. Only LC_CTYPE changes: number formatting and
// the rest stay in the C locale that the program's number texts rely on.
void UseUnicodeLocale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// A shell that ended abnormally may leave its own process group in the foreground.
void TakeBackForeground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  if (foreground < 0 || foreground == getpgrp()) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old {};
  sigaction(SIGTTOU, &ignore, &old);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  sigaction(SIGTTOU, &old, nullptr);
}

// Runs the user's shell at its prompt and waits until it ends. Like system(), the program
// ignores Ctrl+C and Ctrl+\ meanwhile: they are meant for the shell.
void RunInteractiveShell() {
  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int {};
  struct sigaction old_quit {};
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  const pid_t pid = fork();
  if (pid == 0) {
    RestoreStartDisposition(SIGINT);
    RestoreStartDisposition(SIGQUIT);
    char* argv[] = {const_cast<char*>(shell), nullptr};
    execv(shell, argv);
    char fallback[] = "/bin/sh";
    char* fallback_argv[] = {fallback, nullptr};
    execv(fallback, fallback_argv);
    _exit(127);
  }
  if (pid > 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  TakeBackForeground();
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
}

// A string capability the terminal description has.
bool Usable(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1) &&
         *capability != '\0';
}

class TerminalFrontEnd : public FrontEnd {
 public:
  explicit TerminalFrontEnd(const std::optional<TerminalState>& inherited);
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  void Present(const TextDisplay& display) override;
  std::optional<Key> PollKey() override;
  std::optional<Key> PeekKey() override;
  bool TakeWaitingKey(const Key& wanted) override;
  Key WaitKey() override;
  void Sleep(int milliseconds) override { napms(milliseconds); }
  void Bell() override {
    if (active_) beep();
  }
  void RunShell() override;
  void Release() override;
  std::optional<std::string> HandOver() override;

 private:
  struct Glyph {
    wchar_t ch = L' ';
    attr_t attrs = A_NORMAL;  // A_ALTCHARSET for a line-drawing look-alike
  };
  using Cells = std::array<Cell, kScreenRows * kScreenCols>;

  void SetUpColours();
  void SetUpGlyphs();
  void SetUpKeys();
  // Makes curses believe what the terminal shows (the picture the program before left)
  // without sending the terminal anything.
  void AdoptScreen(const TerminalState& inherited);
  // One read: a PC key, or nothing (time out, a resize, input that is no PC key).
  std::optional<Key> ReadKey(int timeout_ms);
  std::optional<Key> ReadAfterEscape();
  // Takes the terminal's new size: the screen in full, or the message while it is too small.
  void Resized();
  void ShowTooSmall();
  void Draw();
  // Hands curses the cells of `row` from column `first` to `last` (0-based) in one call.
  void DrawRow(int row, int first, int last);
  // Whether a clear can give a cell of this look (curses then clears instead of writing it).
  bool Clearable(const Cell& blank);
  // What clears the terminal to `blank` before the next refresh; empty when it cannot.
  std::string ClearTo(const Cell& blank);
  // A graphics screen: a picture, or text cells where the terminal shows no pictures.
  void PresentGraphics(const Graphics& graphics);
  void DrawGraphics();
  void LeaveGraphics();
  void PlaceCursor();
  // How cells of an attribute (and blinking or not) are drawn, worked out once.
  struct Look {
    bool known = false;
    attr_t attrs = A_NORMAL;
    short pair = 0;
    int cells = -1;  // index into look_cells_ once a cell of this look is drawn
  };
  // The curses cell of each character in a look, made when first drawn.
  struct LookCells {
    std::array<cchar_t, 256> cells;
    std::bitset<256> made;
  };
  std::vector<LookCells> look_cells_;
  Look& LookOf(const Cell& cell);
  const cchar_t& CursesCell(const Cell& cell);
  std::array<Look, 512> looks_{};
  // Whether a clear fills the screen with the background colour set at the time (bce).
  bool clears_in_colour_ = false;
  // wrefresh(), with what curses sends gathered and written to the terminal at once: curses
  // writes a frame in pieces of a few dozen bytes, and each write to a terminal costs.
  void Refresh(const std::string& before = {});
  int gather_read_ = -1;
  int gather_write_ = -1;
  int terminal_fd_ = -1;

  SCREEN* screen_ = nullptr;
  bool active_ = false;      // curses holds the terminal (until Release)
  std::deque<Key> waiting_;  // keys read ahead (PeekKey, TakeWaitingKey), in the order typed
  int colors_ = 0;           // 0 when the terminal shows no colours
  ColourPairs pairs_{0};
  std::array<Glyph, 256> glyphs_{};

  // The visible page as last presented.
  Cells frame_{};
  int cursor_row_ = 1;
  int cursor_col_ = 1;
  bool cursor_visible_ = true;
  bool cursor_block_ = false;
  bool have_frame_ = false;
  // What the terminal shows; invalid after anything else drew there.
  Cells shown_{};
  bool shown_valid_ = false;
  int cursor_mode_ = -1;  // the last curs_set() value, -1 when unknown

  // The graphics screen as last presented; how it is shown is found out on the first one.
  std::optional<GraphicsChoice> graphics_choice_;
  bool graphics_on_ = false;
  Bitmap picture_;
  std::vector<ViewCell> view_;
  std::vector<ViewCell> view_shown_;
  bool picture_shown_ = false;

  const TextDisplay* last_display_ = nullptr;
  uint64_t last_generation_ = 0;
  bool too_small_ = false;
  Clock::time_point last_empty_poll_{};
};

TerminalFrontEnd::TerminalFrontEnd(const std::optional<TerminalState>& inherited) {
  UseUnicodeLocale();
  if (inherited) {
    g_owner.shell_modes = inherited->shell_modes;
    g_owner.have_shell_modes = true;
    waiting_.assign(inherited->type_ahead.begin(), inherited->type_ahead.end());
  } else {
    g_owner.have_shell_modes = tcgetattr(STDIN_FILENO, &g_owner.shell_modes) == 0;
  }
  CatchSignals();
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "%s: cannot drive the terminal: TERM=\"%s\" is unset or unknown\n",
                 program_invocation_short_name, term ? term : "");
    std::exit(1);
  }
  set_term(screen_);
  active_ = true;
  g_owner.curses_active = 1;
  raw();  // Ctrl+C, Ctrl+S and the like arrive as keys
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Pending keys must not cut a refresh short: the picture curses keeps must stay the one
  // the terminal shows, and a hand-over relies on that.
  typeahead(-1);
  // From here on curses sends only what needs no terminal modes. After a hand-over the
  // terminal is already set up (alternate screen, keypad mode) and shows the picture of the
  // program before: what curses would send to set it up goes nowhere.
  const int terminal_out = inherited ? dup(STDOUT_FILENO) : -1;
  if (terminal_out >= 0) {
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
      dup2(nowhere, STDOUT_FILENO);
      close(nowhere);
    }
  }
  meta(stdscr, TRUE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  SetUpColours();
  SetUpGlyphs();
  SetUpKeys();
  if (terminal_out >= 0) {
    AdoptScreen(*inherited);
    dup2(terminal_out, STDOUT_FILENO);
    close(terminal_out);
    // Without a picture to build on (the terminal showed the too-small message) the first
    // frame is drawn in full.
    if (!shown_valid_) Resized();
  } else {
    Resized();
  }
}

void TerminalFrontEnd::AdoptScreen(const TerminalState& inherited) {
  too_small_ = LINES < kScreenRows || COLS < kScreenCols;
  if (too_small_ || !inherited.has_frame) return;
  frame_ = inherited.cells;
  for (int row = 0; row < kScreenRows; ++row) DrawRow(row, 0, kScreenCols - 1);
  cursor_row_ = inherited.cursor_row;
  cursor_col_ = inherited.cursor_col;
  curs_set(inherited.cursor_mode);
  cursor_mode_ = inherited.cursor_mode;
  wmove(stdscr, cursor_row_ - 1, cursor_col_ - 1);
  // curses is told that the terminal shows the picture already: it goes into curses' copy of
  // the terminal as well, and the refresh (into nothing) finds no difference to send. No
  // clear either: the picture is there.
  wnoutrefresh(stdscr);
  copywin(newscr, curscr, 0, 0, 0, 0, kScreenRows - 1, kScreenCols - 1, FALSE);
  for (WINDOW* w : {stdscr, newscr, curscr}) clearok(w, FALSE);
  doupdate();
  shown_ = frame_;
  shown_valid_ = true;
}

std::optional<std::string> TerminalFrontEnd::HandOver() {
  if (!active_) return std::nullopt;
  TerminalState state;
  state.shell_modes = g_owner.shell_modes;
  state.type_ahead.assign(waiting_.begin(), waiting_.end());
  if (!g_owner.have_shell_modes) tcgetattr(STDIN_FILENO, &state.shell_modes);
  if (shown_valid_ && !too_small_) {
    state.has_frame = true;
    state.cells = shown_;
    state.cursor_row = cursor_row_;
    state.cursor_col = cursor_col_;
    state.cursor_mode = cursor_mode_ < 0 ? 1 : cursor_mode_;
  }
  return EncodeTerminalState(state);
}

TerminalFrontEnd::~TerminalFrontEnd() {
  Release();
  for (int fd : {gather_read_, gather_write_, terminal_fd_}) {
    if (fd >= 0) close(fd);
  }
  if (screen_ != nullptr) delscreen(screen_);
  ReleaseSignals();
}

void TerminalFrontEnd::Release() {
  if (!active_) return;
  active_ = false;
  GiveBackTerminal();
  // As under DOS, a program that ends leaves its last picture (a system-error message, say)
  // on the screen, with the shell's prompt below it.
  if (shown_valid_ && !too_small_) {
    const bool unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    for (const std::string& line : ScreenLines(shown_, unicode)) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
    }
    std::fflush(stdout);
  }
}

void TerminalFrontEnd::SetUpColours() {
  clears_in_colour_ = tigetflag("bce") > 0;
  if (has_colors() && start_color() == OK && COLORS >= 8) {
    colors_ = COLORS;
    pairs_ = ColourPairs(COLOR_PAIRS);
  }
}

void TerminalFrontEnd::SetUpGlyphs() {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(byte));
    Glyph& g = glyphs_[byte];
    if (u < 0x80 || wcwidth(static_cast<wchar_t>(u)) == 1) {
      g = {static_cast<wchar_t>(u), A_NORMAL};
      continue;
    }
    const AsciiGlyph look = AsciiLookAlike(static_cast<uint8_t>(byte));
    if (look.line_drawing) {
      const chtype acs = NCURSES_ACS(look.ch);
      g = {static_cast<wchar_t>(acs & A_CHARTEXT), static_cast<attr_t>(acs & A_ATTRIBUTES)};
    } else {
      g = {static_cast<wchar_t>(look.ch), A_NORMAL};
    }
  }
}

void TerminalFrontEnd::SetUpKeys() {
  for (const KeySequence& s : ExtraKeySequences()) {
    const std::string sequence(s.sequence);
    // A sequence the terminal description binds to the same PC key already needs nothing.
    const int bound = key_defined(sequence.c_str());
    if (bound > 0 && PcKeyForCursesCode(bound) == key::Extended(s.pc_code)) continue;
    define_key(sequence.c_str(), OwnKeyCode(s.pc_code));
  }
  for (const KeyCapability& c : ExtraKeyCapabilities()) {
    const char* sequence = tigetstr(c.name);
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1) || *sequence == '\0') {
      continue;
    }
    if (key_defined(sequence) != OwnKeyCode(c.pc_code)) {
      define_key(sequence, OwnKeyCode(c.pc_code));
    }
  }
}

void TerminalFrontEnd::Present(const TextDisplay& display) {
  if (!active_) return;
  if (&display == last_display_ && display.generation() == last_generation_) return;
  last_display_ = &display;
  last_generation_ = display.generation();
  if (display.graphics().graphics()) {
    PresentGraphics(display.graphics());
    return;
  }
  LeaveGraphics();
  const Page& page = display.visible();
  frame_ = page.cells;
  cursor_row_ = page.cursor_row;
  cursor_col_ = page.cursor_col;
  cursor_visible_ = display.cursor_visible();
  cursor_block_ = display.cursor_start() == 0;
  have_frame_ = true;
  Draw();
}

void TerminalFrontEnd::Draw() {
  if (graphics_on_) {
    DrawGraphics();
    return;
  }
  if (too_small_ || !have_frame_) return;
  const std::optional<Cell> clear_with = BlankToClearWith(
      shown_, shown_valid_, frame_, [this](const Cell& c) { return Clearable(c); });
  for (int row = 0; row < kScreenRows; ++row) {
    int first = -1;
    int last = -1;
    for (int col = 0; col < kScreenCols; ++col) {
      const int i = row * kScreenCols + col;
      if (!shown_valid_ || frame_[i] != shown_[i]) {
        if (first < 0) first = col;
        last = col;
      }
    }
    if (first >= 0) DrawRow(row, first, last);
  }
  shown_ = frame_;
  shown_valid_ = true;
  std::string clear;
  if (clear_with) clear = ClearTo(*clear_with);
  PlaceCursor();
  Refresh(clear);
}

std::string TerminalFrontEnd::ClearTo(const Cell& blank) {
  // The terminal clears in the blank's background, the cursor goes back where curses left it,
  // and curses' copy of the screen becomes all blanks, so that the refresh draws only the
  // other cells.
  const char* setaf = tigetstr("setaf");
  const char* setab = tigetstr("setab");
  const char* clear = tigetstr("clear");
  const char* cup = tigetstr("cup");
  const int row = getcury(curscr);
  const int col = getcurx(curscr);
  short fg0 = 0;
  short bg0 = 0;
  if (!Usable(setaf) || !Usable(setab) || !Usable(clear) || !Usable(cup) || row < 0 || col < 0 ||
      pair_content(0, &fg0, &bg0) == ERR || fg0 < 0 || bg0 < 0) {
    return {};
  }
  // Both colours, so that the cleared cells are the very cells curses would have written.
  const TerminalColours colours = ColoursForAttribute(blank.attr, colors_);
  std::string out = tiparm(setaf, colours.fg);
  out += tiparm(setab, colours.bg);
  out += clear;
  // Back to the colours curses believes the terminal has.
  out += tiparm(setaf, fg0);
  out += tiparm(setab, bg0);
  out += tiparm(cup, row, col);
  std::array<cchar_t, kScreenCols> line;
  line.fill(CursesCell(blank));
  for (int r = 0; r < kScreenRows; ++r) mvwadd_wchnstr(curscr, r, 0, line.data(), kScreenCols);
  return out;
}

bool TerminalFrontEnd::Clearable(const Cell& blank) {
  // Without background colour erase a clear leaves the terminal's own colours, not the PC's.
  // A reverse-video blank is not cleared.
  const Look& look = LookOf(blank);
  return clears_in_colour_ && colors_ > 0 && (look.attrs & ~(A_BOLD | A_BLINK)) == 0;
}

void TerminalFrontEnd::DrawRow(int row, int first, int last) {
  std::array<cchar_t, kScreenCols> line;
  for (int col = first; col <= last; ++col) {
    line[col - first] = CursesCell(frame_[row * kScreenCols + col]);
  }
  mvwadd_wchnstr(stdscr, row, first, line.data(), last - first + 1);
}

void TerminalFrontEnd::Refresh(const std::string& before) {
  if (gather_write_ < 0) {
    int fds[2];
    // Room for the largest frame, so that curses never waits on the pipe.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      if (fcntl(fds[1], F_SETPIPE_SZ, 1 << 20) >= (1 << 18)) {
        gather_read_ = fds[0];
        gather_write_ = fds[1];
        terminal_fd_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
      } else {
        close(fds[0]);
        close(fds[1]);
      }
    }
    if (terminal_fd_ < 0) {
      if (gather_read_ >= 0) close(gather_read_);
      if (gather_write_ >= 0) close(gather_write_);
      gather_read_ = gather_write_ = -2;  // not to be tried again
    }
  }
  if (gather_write_ < 0) {
    if (!before.empty()) {
      std::fwrite(before.data(), 1, before.size(), stdout);
      std::fflush(stdout);
    }
    wrefresh(stdscr);
    return;
  }
  g_owner.terminal_out = terminal_fd_;
  dup2(gather_write_, STDOUT_FILENO);
  wrefresh(stdscr);
  dup2(terminal_fd_, STDOUT_FILENO);
  g_owner.terminal_out = -1;
  std::string out = before;
  char buf[16384];
  for (;;) {
    const ssize_t n = read(gather_read_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = write(STDOUT_FILENO, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

TerminalFrontEnd::Look& TerminalFrontEnd::LookOf(const Cell& cell) {
  Look& look = looks_[cell.attr * 2 + (cell.blink ? 1 : 0)];
  if (look.known) return look;
  const TerminalColours colours = ColoursForAttribute(cell.attr, colors_);
  look.attrs = A_NORMAL;
  if (colours.bold) look.attrs |= A_BOLD;
  if (colours.reverse) look.attrs |= A_REVERSE;
  if (cell.blink) look.attrs |= A_BLINK;
  look.pair = 0;
  if (colours.fg >= 0) {
    const ColourPairs::Choice choice = pairs_.PairFor(colours.fg, colours.bg);
    if (choice.is_new) {
      init_pair(static_cast<short>(choice.pair), static_cast<short>(colours.fg),
                static_cast<short>(colours.bg));
    }
    look.pair = static_cast<short>(choice.pair);
  }
  look.known = true;
  return look;
}

const cchar_t& TerminalFrontEnd::CursesCell(const Cell& cell) {
  Look& look = LookOf(cell);
  if (look.cells < 0) {
    look.cells = static_cast<int>(look_cells_.size());
    look_cells_.emplace_back();
  }
  LookCells& made = look_cells_[static_cast<size_t>(look.cells)];
  cchar_t& drawn = made.cells[cell.ch];
  if (!made.made[cell.ch]) {
    const Glyph& glyph = glyphs_[cell.ch];
    const wchar_t text[2] = {glyph.ch, L'\0'};
    setcchar(&drawn, text, glyph.attrs | look.attrs, look.pair, nullptr);
    made.made[cell.ch] = true;
  }
  return drawn;
}

void TerminalFrontEnd::PresentGraphics(const Graphics& graphics) {
  if (!graphics_choice_) {
    GraphicsChoice choice =
        ChooseGraphics(std::getenv("SPC_GRAPHICS"), std::getenv("TERM"), std::getenv("TMUX"),
                       std::getenv("KITTY_WINDOW_ID"), std::getenv("TERM_PROGRAM"));
    if (choice.ask_terminal) {
      std::string typed;
      std::optional<std::string> reply =
          AskDeviceAttributes(STDIN_FILENO, STDOUT_FILENO, kDeviceAttributesWaitMs, typed);
      if (reply && DeviceAttributesSaySixel(*reply)) choice.protocol = ImageProtocol::kSixel;
      for (auto it = typed.rbegin(); it != typed.rend(); ++it) {
        ungetch(static_cast<unsigned char>(*it));
      }
    }
    if (choice.art == CellArt::kBraille && wcwidth(static_cast<wchar_t>(0x2800)) != 1) {
      choice.art = CellArt::kBlocks;
    }
    graphics_choice_ = choice;
  }
  graphics_on_ = true;
  if (graphics_choice_->protocol == ImageProtocol::kNone) {
    view_ = CellsOfGraphics(graphics, graphics_choice_->art);
  } else {
    picture_ = graphics.frame();
  }
  DrawGraphics();
}

void TerminalFrontEnd::DrawGraphics() {
  shown_valid_ = false;  // the text page is drawn afresh after the graphics
  if (too_small_) return;
  if (cursor_mode_ != 0) {
    curs_set(0);
    cursor_mode_ = 0;
  }
  if (graphics_choice_->protocol != ImageProtocol::kNone) {
    werase(stdscr);
    wrefresh(stdscr);
    std::string out = "\x1b[H";
    if (graphics_choice_->protocol == ImageProtocol::kKitty) {
      out += kKittyDeleteAll;
      out += KittyOf(picture_, kScreenCols, kScreenRows);
    } else {
      // A picture reaching into the last row would scroll the screen.
      winsize size{};
      int cell_w = 0, cell_h = 0;
      if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        cell_w = size.ws_xpixel / size.ws_col;
        cell_h = size.ws_ypixel / size.ws_row;
      }
      const PictureSize fit =
          FitPicture(picture_.width, picture_.height, kScreenCols, kScreenRows - 1, cell_w, cell_h);
      out += SixelOf(ScaleBitmap(picture_, fit.width, fit.height));
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    picture_shown_ = true;
    return;
  }
  const bool all = view_shown_.size() != view_.size();
  for (size_t i = 0; i < view_.size(); ++i) {
    if (!all && view_[i] == view_shown_[i]) continue;
    const ViewCell& cell = view_[i];
    Glyph glyph{static_cast<wchar_t>(cell.ch), A_NORMAL};
    if (cell.text) {
      glyph = glyphs_[cell.byte];
    } else if (std::optional<uint8_t> byte = UnicodeToCp437(cell.ch)) {
      glyph = glyphs_[*byte];  // the blocks, or their look-alikes
    }
    const wchar_t text[2] = {glyph.ch, L'\0'};
    cchar_t drawn;
    setcchar(&drawn, text, glyph.attrs, 0, nullptr);
    mvwadd_wch(stdscr, static_cast<int>(i) / kScreenCols, static_cast<int>(i) % kScreenCols,
               &drawn);
  }
  view_shown_ = view_;
  wrefresh(stdscr);
}

void TerminalFrontEnd::LeaveGraphics() {
  if (!graphics_on_) return;
  graphics_on_ = false;
  view_shown_.clear();
  if (picture_shown_) {
    picture_shown_ = false;
    if (graphics_choice_->protocol == ImageProtocol::kKitty) {
      std::fwrite(kKittyDeleteAll.data(), 1, kKittyDeleteAll.size(), stdout);
      std::fflush(stdout);
    }
    clearok(curscr, TRUE);  // the picture is gone only once every cell is drawn again
  }
  werase(stdscr);
  shown_valid_ = false;
}

void TerminalFrontEnd::PlaceCursor() {
  // A cursor from scan line 0 is the block the field editor shows; else the usual line.
  const int mode = !cursor_visible_ ? 0 : cursor_block_ ? 2 : 1;
  if (mode != cursor_mode_) {
    if (curs_set(mode) == ERR && mode == 2) curs_set(1);
    cursor_mode_ = mode;
  }
  wmove(stdscr, cursor_row_ - 1, cursor_col_ - 1);
}

void TerminalFrontEnd::Resized() {
  too_small_ = LINES < kScreenRows || COLS < kScreenCols;
  werase(stdscr);
  shown_valid_ = false;
  view_shown_.clear();
  cursor_mode_ = -1;
  if (too_small_) {
    ShowTooSmall();
  } else if (have_frame_ || graphics_on_) {
    Draw();
  } else {
    wrefresh(stdscr);
  }
}

void TerminalFrontEnd::ShowTooSmall() {
  const std::vector<std::string> lines = TooSmallMessage(COLS, LINES);
  const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int row = top + static_cast<int>(i);
    if (row >= LINES) break;
    const int col = std::max(0, (COLS - static_cast<int>(lines[i].size())) / 2);
    mvwaddnstr(stdscr, row, col, lines[i].c_str(), COLS - col);
  }
  curs_set(0);
  cursor_mode_ = 0;
  wrefresh(stdscr);
}

std::optional<Key> TerminalFrontEnd::ReadKey(int timeout_ms) {
  wtimeout(stdscr, timeout_ms);
  wint_t ch = 0;
  const int got = wget_wch(stdscr, &ch);
  if (got == ERR) return std::nullopt;
  std::optional<Key> k;
  if (got == KEY_CODE_YES) {
    if (ch == KEY_RESIZE) {
      Resized();
      return std::nullopt;
    }
    k = PcKeyForCursesCode(static_cast<int>(ch));
  } else if (ch == 27) {
    k = ReadAfterEscape();
  } else {
    k = PcKeyForCharacter(static_cast<char32_t>(ch));
  }
  // While the message hides the screen, keys would act on what the user cannot see.
  if (too_small_) return std::nullopt;
  return k;
}

std::optional<Key> TerminalFrontEnd::ReadAfterEscape() {
  // curses gives Esc alone for an Esc key and for a sequence it does not know; the rest of
  // such a sequence is already waiting.
  wtimeout(stdscr, 0);
  wint_t ch = 0;
  int got = wget_wch(stdscr, &ch);
  if (got == ERR) return Key(1, key::kEsc);
  if (got == KEY_CODE_YES) {
    ungetch(static_cast<int>(ch));
    return Key(1, key::kEsc);
  }
  if (ch == L'[' || ch == L'O') {
    std::u32string tail(1, static_cast<char32_t>(ch));
    wtimeout(stdscr, kEscapeDelayMs);
    while (!EscapeSequenceComplete(tail) && tail.size() < kLongestSequence) {
      got = wget_wch(stdscr, &ch);
      if (got == ERR) break;
      if (got == KEY_CODE_YES) {
        ungetch(static_cast<int>(ch));
        break;
      }
      tail += static_cast<char32_t>(ch);
    }
    return std::nullopt;
  }
  if (auto alt = PcAltKey(static_cast<char32_t>(ch))) return alt;
  unget_wch(static_cast<wchar_t>(ch));
  return Key(1, key::kEsc);
}

std::optional<Key> TerminalFrontEnd::PeekKey() {
  if (waiting_.empty()) {
    if (std::optional<Key> k = PollKey()) waiting_.push_back(*k);
  }
  if (waiting_.empty()) return std::nullopt;
  return waiting_.front();
}

bool TerminalFrontEnd::TakeWaitingKey(const Key& wanted) {
  if (active_) {
    while (std::optional<Key> k = ReadKey(0)) waiting_.push_back(*k);
  }
  return TakeKeyFrom(waiting_, wanted);
}

std::optional<Key> TerminalFrontEnd::PollKey() {
  if (!waiting_.empty()) {
    Key k = waiting_.front();
    waiting_.pop_front();
    return k;
  }
  if (!active_) return std::nullopt;
  const bool busy = Clock::now() - last_empty_poll_ < kBusyPollGap;
  std::optional<Key> k = ReadKey(busy ? kPollWaitMs : 0);
  if (!k) last_empty_poll_ = Clock::now();
  return k;
}

Key TerminalFrontEnd::WaitKey() {
  if (!waiting_.empty()) {
    Key k = waiting_.front();
    waiting_.pop_front();
    return k;
  }
  if (!active_) throw std::logic_error("a key was awaited after the terminal was given back");
  for (;;) {
    if (std::optional<Key> k = ReadKey(-1)) return *k;
  }
}

void TerminalFrontEnd::RunShell() {
  if (!active_) return;
  def_prog_mode();
  endwin();
  if (g_owner.have_shell_modes) tcsetattr(STDIN_FILENO, TCSANOW, &g_owner.shell_modes);
  g_owner.curses_active = 0;
  RunInteractiveShell();
  g_owner.curses_active = 1;
  reset_prog_mode();
  // The window may have changed its size while the shell ran.
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resizeterm(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
  last_display_ = nullptr;  // the next Present draws even an unchanged display
  Resized();
}

}  // namespace

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(const std::optional<std::string>& inherited) {
  std::optional<TerminalState> state;
  if (inherited) state = DecodeTerminalState(*inherited);
  return std::make_unique<TerminalFrontEnd>(state);
}

}  // namespace spc

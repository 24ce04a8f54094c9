// The terminal front end. It keeps what the terminal shows and sends only the cells a frame
// changes, from the terminal's own control strings; it holds the terminal from construction
// until Release() and gives it back on every way out, the fatal signals included.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

#include "platform/cp437.h"
#include "platform/graphics_view.h"
#include "platform/term_input.h"
#include "platform/term_output.h"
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
// How long the terminal may take to say whether it shows sixel pictures.
constexpr int kDeviceAttributesWaitMs = 250;

constexpr std::array kRestoreSignals = {SIGTERM, SIGHUP,  SIGINT, SIGQUIT,
                                        SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

// Who holds the terminal, for the signal handlers and the exit hook. A signal handler can
// reach nothing but process-wide state, so this is the one such piece here.
struct TerminalOwner {
  volatile std::sig_atomic_t active = 0;
  volatile std::sig_atomic_t resized = 0;
  // What gives the terminal back (Leave()), ready for a signal handler to write.
  std::array<char, 1024> leave{};
  volatile size_t leave_size = 0;
  bool have_shell_modes = false;
  termios shell_modes{};
  // What each signal of kRestoreSignals did before the front end caught it.
  std::array<struct sigaction, kRestoreSignals.size()> previous{};
  std::array<bool, kRestoreSignals.size()> caught{};
  bool exit_hook = false;
  bool winch_caught = false;
};
TerminalOwner g_owner;

// Gives the terminal back to the shell's modes; safe to call more than once, and from a
// signal handler.
void GiveBackTerminal() {
  if (!g_owner.active) return;
  g_owner.active = 0;
  size_t done = 0;
  while (done < g_owner.leave_size) {
    const ssize_t n = write(STDOUT_FILENO, g_owner.leave.data() + done, g_owner.leave_size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (g_owner.have_shell_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_owner.shell_modes);
}

void NoteResize(int) {
  g_owner.resized = 1;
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

// Catches the signals that end the program, and the terminal's change of size. A signal the
// program was started to ignore stays ignored.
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
  if (!g_owner.winch_caught) {
    // Without SA_RESTART, so that a wait for a key ends at a resize.
    struct sigaction action {};
    action.sa_handler = NoteResize;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
    g_owner.winch_caught = true;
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

// Characters go out as UTF-8 where a UTF-8 character type exists, and wcwidth() says which
// the terminal shows in one cell. Only LC_CTYPE changes: number formatting and the rest stay
// in the C locale that the program's number texts rely on. True for UTF-8.
bool UseUnicodeLocale() {
  static int unicode = -1;
  if (unicode < 0) {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? 1 : 0;
  }
  return unicode == 1;
}

bool ShowsInOneCell(char32_t ch) {
  return wcwidth(static_cast<wchar_t>(ch)) == 1;
}

// The program's terminal modes: every key arrives as typed (Ctrl+C, Ctrl+S and Return too),
// nothing is echoed, and output is sent as it stands.
termios ProgramModes(const termios& shell) {
  termios t = shell;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT |
                                      PARMRK | INPCK);
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// Writes all of `bytes`, waiting where the terminal was left non-blocking by another program:
// the writer counts on the terminal showing every byte it sent.
void WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, 1000);
      continue;
    }
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

// The terminal's size: rows, columns.
std::pair<int, int> TerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    return {size.ws_row, size.ws_col};
  }
  auto from_env = [](const char* name, int fallback) {
    const char* v = std::getenv(name);
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
  };
  return {from_env("LINES", kScreenRows), from_env("COLUMNS", kScreenCols)};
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

class TerminalFrontEnd : public FrontEnd {
 public:
  TerminalFrontEnd(TermCaps caps, const std::optional<TerminalState>& inherited);
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  void Present(const TextDisplay& display) override;
  std::optional<Key> PollKey() override;
  std::optional<Key> PeekKey() override;
  bool TakeWaitingKey(const Key& wanted) override;
  Key WaitKey() override;
  void Sleep(int milliseconds) override;
  void Bell() override;
  void RunShell() override;
  void Release() override;
  std::optional<std::string> HandOver() override;

 private:
  using Cells = std::array<Cell, kScreenRows * kScreenCols>;

  // Takes the terminal: the program's modes, and (unless it is taken over as the program
  // before left it) the alternate screen and keypad mode.
  void Take(bool set_up);
  // Gets what gives the terminal back ready for the signal handlers.
  void ArmLeave();
  // Takes the terminal's size, and whether it is too small for the screen.
  void TakeSize();
  // One read: a PC key, or nothing (time out, a resize, input that is no PC key).
  std::optional<Key> ReadKey(int timeout_ms);
  // Waits up to timeout_ms (-1 for ever) for input and hands it to the decoder; false when
  // none came (time out or a signal).
  bool ReadInput(int timeout_ms);
  // Takes the terminal's new size: the screen in full, or the message while it is too small.
  void Resized();
  void ShowTooSmall();
  void Draw();
  // A graphics screen: a picture, or text cells where the terminal shows no pictures.
  void PresentGraphics(const Graphics& graphics);
  void DrawGraphics();
  void LeaveGraphics();
  int CursorModeWanted() const;
  void Send(std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes); }

  ScreenWriter writer_;
  KeyDecoder decoder_;
  bool active_ = false;      // the front end holds the terminal (until Release)
  std::deque<Key> waiting_;  // keys read ahead (PeekKey, TakeWaitingKey), in the order typed
  int rows_ = kScreenRows;
  int cols_ = kScreenCols;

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

  // The graphics screen as last presented; how it is shown is found out on the first one.
  std::optional<GraphicsChoice> graphics_choice_;
  bool graphics_on_ = false;
  Bitmap picture_;
  std::vector<ViewCell> view_;
  bool picture_shown_ = false;

  const TextDisplay* last_display_ = nullptr;
  uint64_t last_generation_ = 0;
  bool too_small_ = false;
  Clock::time_point last_empty_poll_{};
};

TerminalFrontEnd::TerminalFrontEnd(TermCaps caps, const std::optional<TerminalState>& inherited)
    : writer_(caps), decoder_(std::move(caps.keys), caps.unicode) {
  if (inherited) {
    g_owner.shell_modes = inherited->shell_modes;
    g_owner.have_shell_modes = true;
    waiting_.assign(inherited->type_ahead.begin(), inherited->type_ahead.end());
    graphics_choice_ = inherited->graphics;
  } else {
    g_owner.have_shell_modes = tcgetattr(STDIN_FILENO, &g_owner.shell_modes) == 0;
  }
  CatchSignals();
  TakeSize();
  // After a hand-over the terminal is set up already (alternate screen, keypad mode) and shows
  // the picture of the program before.
  Take(!inherited.has_value());
  if (inherited && inherited->has_frame && !too_small_) {
    frame_ = inherited->cells;
    shown_ = frame_;
    shown_valid_ = true;
    cursor_row_ = inherited->cursor_row;
    cursor_col_ = inherited->cursor_col;
    writer_.Adopt(TermCellsOf(writer_.caps(), frame_), cursor_row_, cursor_col_,
                  inherited->cursor_mode);
  } else {
    Resized();
  }
}

void TerminalFrontEnd::Take(bool set_up) {
  if (g_owner.have_shell_modes) {
    const termios modes = ProgramModes(g_owner.shell_modes);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  }
  ArmLeave();
  if (set_up) Send(writer_.Enter());
  active_ = true;
  g_owner.active = 1;
}

void TerminalFrontEnd::TakeSize() {
  const auto [rows, cols] = TerminalSize();
  rows_ = rows;
  cols_ = cols;
  writer_.SetSize(rows_, cols_);
  too_small_ = rows_ < kScreenRows || cols_ < kScreenCols;
}

void TerminalFrontEnd::ArmLeave() {
  const std::string leave = writer_.Leave();
  const size_t n = std::min(leave.size(), g_owner.leave.size());
  g_owner.leave_size = 0;  // a signal meanwhile sends nothing rather than half
  std::memcpy(g_owner.leave.data(), leave.data(), n);
  g_owner.leave_size = n;
}

std::optional<std::string> TerminalFrontEnd::HandOver() {
  if (!active_) return std::nullopt;
  // Keys whose bytes were read but not yet taken go on as keys.
  bool wait = false;
  while (!decoder_.empty()) {
    if (std::optional<Key> k = decoder_.Next(true, wait)) waiting_.push_back(*k);
  }
  TerminalState state;
  state.shell_modes = g_owner.shell_modes;
  state.type_ahead.assign(waiting_.begin(), waiting_.end());
  if (!g_owner.have_shell_modes) tcgetattr(STDIN_FILENO, &state.shell_modes);
  if (shown_valid_ && !too_small_) {
    state.has_frame = true;
    state.cells = shown_;
    state.cursor_row = cursor_row_;
    state.cursor_col = cursor_col_;
    state.cursor_mode = CursorModeWanted();
  }
  state.caps = writer_.caps();
  state.graphics = graphics_choice_;
  return EncodeTerminalState(state);
}

TerminalFrontEnd::~TerminalFrontEnd() {
  Release();
  ReleaseSignals();
}

void TerminalFrontEnd::Release() {
  if (!active_) return;
  active_ = false;
  GiveBackTerminal();
  // As under DOS, a program that ends leaves its last picture (a system-error message, say)
  // on the screen, with the shell's prompt below it.
  if (shown_valid_ && !too_small_) {
    std::string out;
    for (const std::string& line : ScreenLines(shown_, writer_.caps().unicode)) {
      out += line;
      out += '\n';
    }
    Send(out);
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

int TerminalFrontEnd::CursorModeWanted() const {
  // A cursor from scan line 0 is the block the field editor shows; else the usual line.
  return !cursor_visible_ ? 0 : cursor_block_ ? 2 : 1;
}

void TerminalFrontEnd::Draw() {
  if (graphics_on_) {
    DrawGraphics();
    return;
  }
  if (too_small_ || !have_frame_) return;
  const TermCaps& caps = writer_.caps();
  std::optional<TermCell> clear_with;
  if (std::optional<Cell> blank = BlankToClearWith(
          shown_, shown_valid_, frame_,
          [&](const Cell& c) { return writer_.Clearable(TermCellOf(caps, c).look); })) {
    clear_with = TermCellOf(caps, *blank);
  }
  Send(writer_.Frame(TermCellsOf(caps, frame_), cursor_row_, cursor_col_, CursorModeWanted(),
                     clear_with));
  shown_ = frame_;
  shown_valid_ = true;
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
      decoder_.PutBack(typed);
    }
    if (choice.art == CellArt::kBraille &&
        (!writer_.caps().unicode || !UseUnicodeLocale() || !ShowsInOneCell(0x2800))) {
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
  if (graphics_choice_->protocol != ImageProtocol::kNone) {
    std::string out = writer_.ClearScreen();
    out += writer_.CursorMode(0);
    out += "\x1b[H";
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
    Send(out);
    writer_.Forget();
    picture_shown_ = true;
    return;
  }
  TermCells cells;
  for (size_t i = 0; i < cells.size() && i < view_.size(); ++i) {
    const ViewCell& cell = view_[i];
    cells[i] = cell.text ? TermCellOf(writer_.caps(), Cell{cell.byte, 0x07, false})
                         : PlainTermCell(writer_.caps(), cell.ch);
    cells[i].look = kTerminalLook;
  }
  Send(writer_.Frame(cells, 1, 1, 0));
}

void TerminalFrontEnd::LeaveGraphics() {
  if (!graphics_on_) return;
  graphics_on_ = false;
  if (picture_shown_) {
    picture_shown_ = false;
    if (graphics_choice_->protocol == ImageProtocol::kKitty) Send(kKittyDeleteAll);
  }
  // The text page is drawn afresh, over a cleared screen.
  writer_.Forget();
  shown_valid_ = false;
}

void TerminalFrontEnd::Resized() {
  g_owner.resized = 0;
  TakeSize();
  ArmLeave();  // the way out ends on the last row of the new size
  writer_.Forget();
  shown_valid_ = false;
  if (too_small_) {
    ShowTooSmall();
  } else if (have_frame_ || graphics_on_) {
    Draw();
  } else {
    Send(writer_.ClearScreen());
  }
}

void TerminalFrontEnd::ShowTooSmall() {
  std::string out = writer_.ClearScreen();
  const std::vector<std::string> lines = TooSmallMessage(cols_, rows_);
  const int top = std::max(0, (rows_ - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int row = top + static_cast<int>(i);
    if (row >= rows_) break;
    const int col = std::max(0, (cols_ - static_cast<int>(lines[i].size())) / 2);
    out += writer_.Text(row, col,
                        std::string_view(lines[i]).substr(0, static_cast<size_t>(cols_ - col)));
  }
  out += writer_.CursorMode(0);
  Send(out);
  writer_.Forget();
}

bool TerminalFrontEnd::ReadInput(int timeout_ms) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&fd, 1, timeout_ms);
  if (ready <= 0) return false;
  char buf[4096];
  const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n <= 0) {
    // The terminal is gone (hang-up): end as the hang-up signal would.
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      GiveBackTerminal();
      std::_Exit(129);
    }
    return false;
  }
  decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)));
  return true;
}

std::optional<Key> TerminalFrontEnd::ReadKey(int timeout_ms) {
  for (;;) {
    if (g_owner.resized) {
      Resized();
      return std::nullopt;
    }
    bool wait = false;
    std::optional<Key> k = decoder_.Next(false, wait);
    if (wait) {
      // The start of a longer sequence: the rest comes at once, or it was the key alone.
      if (!ReadInput(kEscapeDelayMs) && !g_owner.resized) k = decoder_.Next(true, wait);
      if (!k) continue;
    }
    if (k) {
      // While the message hides the screen, keys would act on what the user cannot see.
      if (too_small_) return std::nullopt;
      return k;
    }
    if (!ReadInput(timeout_ms)) {
      if (g_owner.resized) continue;
      return std::nullopt;
    }
  }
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

void TerminalFrontEnd::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec t{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&t, &t) < 0 && errno == EINTR) {
  }
}

void TerminalFrontEnd::Bell() {
  if (!active_) return;
  const std::string& bel = writer_.caps().bel;
  Send(bel.empty() ? std::string_view("\a") : std::string_view(bel));
}

void TerminalFrontEnd::RunShell() {
  if (!active_) return;
  GiveBackTerminal();
  RunInteractiveShell();
  Take(true);
  last_display_ = nullptr;  // the next Present draws even an unchanged display
  // The window may have changed its size while the shell ran.
  Resized();
}

}  // namespace

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(const std::optional<std::string>& inherited) {
  std::optional<TerminalState> state;
  if (inherited) state = DecodeTerminalState(*inherited);
  const char* term = std::getenv("TERM");
  std::optional<TermCaps> caps;
  // The description the program before read, unless TERM changed meanwhile.
  if (state && state->caps && term != nullptr && state->caps->term == term) {
    caps = std::move(state->caps);
  } else {
    caps = LoadTermCaps(UseUnicodeLocale(), ShowsInOneCell);
    if (caps) AddKnownBehaviour(*caps, std::getenv("TMUX"));
  }
  if (!caps || caps->cup.empty()) {
    std::fprintf(stderr, "%s: cannot drive the terminal: TERM=\"%s\" is unset or unknown\n",
                 program_invocation_short_name, term ? term : "");
    std::exit(1);
  }
  return std::make_unique<TerminalFrontEnd>(std::move(*caps), state);
}

}  // namespace spc

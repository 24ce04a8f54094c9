// Minimal terminal front end; the full ncursesw front end replaces it.
#include "platform/terminal.h"

#include <ncurses.h>

namespace spc {
namespace {
class StubTerminal : public FrontEnd {
 public:
  StubTerminal() { initscr(); raw(); noecho(); keypad(stdscr, TRUE); }
  ~StubTerminal() override { Release(); }
  void Present(const TextDisplay& d) override {
    const Page& p = d.visible();
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) mvaddch(r - 1, c - 1, p.at(r, c).ch < 128 ? p.at(r, c).ch : '#');
    refresh();
  }
  std::optional<Key> PollKey() override { return std::nullopt; }
  Key WaitKey() override { int ch = getch(); return Key(1, static_cast<char>(ch)); }
  void Sleep(int) override {}
  void Bell() override { beep(); }
  void RunShell() override {}
  void Release() override { if (!released_) { endwin(); released_ = true; } }
 private:
  bool released_ = false;
};
}  // namespace
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd() { return std::make_unique<StubTerminal>(); }
}  // namespace spc

// Takes over the terminal, shows a screen of CP437 glyphs and colours, and lists every key it
// receives by name: to see what a terminal's escape sequences turn into. The end-to-end runs
// in tmux check the key decoder with it (tests/e2e/terminal_keys.sh).
//   spc_key_probe   (Ctrl+Q ends, Ctrl+X runs the shell)
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "tools/tool_options.h"

namespace spc {
namespace {

constexpr char kQuit = 17;   // Ctrl+Q
constexpr char kShell = 24;  // Ctrl+X runs the shell
constexpr int kFirstKeyRow = 8;

void DrawProbe(TextDisplay& d) {
  d.Color(15, 1);
  d.Cls();
  d.PrintAt(1, 1, "\xC9" + std::string(78, '\xCD') + "\xBB");
  d.PrintAt(1, 33, " TERMINAL PROBE ");
  d.Color(14, 4);
  d.PrintAt(3, 3, "YELLOW ON RED");
  d.Color(0, 7);
  d.PrintAt(3, 20, "BLACK ON GREY");
  d.Color(7, 0);
  d.PrintAt(4, 3, "GLYPHS: \xDA\xC4\xBF\xB3\xC0\xD9 \xB0\xB1\xB2\xDB \xFE \x10\x11 \x81\x82");
  d.Color(15, 1);
  d.PrintAt(5, 3, "Ctrl+Q ENDS, Ctrl+X RUNS THE SHELL");
}

void ListKeys(FrontEnd& terminal) {
  TextDisplay d;
  DrawProbe(d);
  int count = 0;
  int row = kFirstKeyRow;
  std::string line;
  for (;;) {
    d.PrintAt(6, 3, "KEYS RECEIVED: " + std::to_string(count) + ".  ");
    d.Locate(6, 20);
    terminal.Present(d);
    Key k = terminal.WaitKey();
    if (k == Key(1, kQuit)) break;
    if (k == Key(1, kShell)) {
      terminal.RunShell();
      continue;
    }
    ++count;
    // Whole names per row, so that the rows read back as one list.
    const std::string name = KeyName(k);
    if (!line.empty() && line.size() + 1 + name.size() > 76 && row < 24) {
      ++row;
      line.clear();
    }
    line += (line.empty() ? "" : " ") + name;
    d.PrintAt(row, 3, line);
  }
}

}  // namespace
}  // namespace spc

int main(int argc, char** argv) {
  static const char kUsage[] =
      "usage: spc_key_probe\n       spc_key_probe --help | --version\n\n"
      "Shows the name of every key the terminal sends, as a key script names it.\n";
  if (auto status = spc::ToolOptions(argc, argv, "spc_key_probe", kUsage)) return *status;
  if (argc > 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!isatty(0) || !isatty(1)) {
    std::fputs("spc_key_probe: runs in a terminal only\n", stderr);
    return 2;
  }
  std::unique_ptr<spc::FrontEnd> terminal = spc::MakeTerminalFrontEnd();
  spc::ListKeys(*terminal);
  terminal->Release();
  return 0;
}

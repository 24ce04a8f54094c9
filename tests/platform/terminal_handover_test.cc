// What the terminal front end hands the next program spares it questions already answered: a
// terminal that does not answer the graphics query makes only the first program wait.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "gtest/gtest.h"
#include "platform/display.h"
#include "platform/graphics_view.h"
#include "platform/terminal.h"

namespace spc {
namespace {

struct ProgramRun {
  std::string output;  // what the program sent the terminal
  std::string handed;  // what it handed on
};

// A program on a terminal (a pseudo-terminal nobody answers) that shows a graphics screen and
// starts the next program, taking over what `inherited` hands it.
ProgramRun ShowGraphicsOnSilentTerminal(const std::optional<std::string>& inherited) {
  int handed[2];
  EXPECT_EQ(::pipe(handed), 0);
  int terminal = -1;
  winsize size{25, 80, 0, 0};
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (pid == 0) {
    ::setenv("TERM", "xterm", 1);
    for (const char* name : {"TMUX", "SPC_GRAPHICS", "KITTY_WINDOW_ID", "TERM_PROGRAM"}) {
      ::unsetenv(name);
    }
    std::unique_ptr<FrontEnd> front_end = MakeTerminalFrontEnd(inherited);
    TextDisplay display;
    display.graphics().SetMode(ScreenMode::kGraphics640);
    display.graphics().Line(0, 0, 639, 199);
    front_end->Present(display);
    const std::string state = front_end->HandOver().value_or("");
    ::write(handed[1], state.data(), state.size());
    ::_exit(0);
  }
  ::close(handed[1]);
  ProgramRun run;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(terminal, buf, sizeof buf);
    if (n <= 0) break;  // the program has ended
    run.output.append(buf, static_cast<size_t>(n));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  for (ssize_t n; (n = ::read(handed[0], buf, sizeof buf)) > 0;) {
    run.handed.append(buf, static_cast<size_t>(n));
  }
  ::close(handed[0]);
  ::close(terminal);
  return run;
}

TEST(TerminalHandOver, TheGraphicsQueryIsAskedOnceASession) {
  const ProgramRun first = ShowGraphicsOnSilentTerminal(std::nullopt);
  EXPECT_NE(first.output.find(kDeviceAttributesQuery), std::string::npos) << "the first asks";
  ASSERT_FALSE(first.handed.empty());
  const ProgramRun next = ShowGraphicsOnSilentTerminal(first.handed);
  EXPECT_EQ(next.output.find(kDeviceAttributesQuery), std::string::npos) << "the next knows";
  ASSERT_FALSE(next.handed.empty());
  const ProgramRun third = ShowGraphicsOnSilentTerminal(next.handed);
  EXPECT_EQ(third.output.find(kDeviceAttributesQuery), std::string::npos) << "and the one after";
}

}  // namespace
}  // namespace spc

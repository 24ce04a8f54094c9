/*
 * Forks and execs a built program with its output in a pipe, then collects that output and the
 * wait status. Wait does the collecting once and remembers the status; the destructor kills and
 * reaps a process nobody waited for.
 */
#include "tests/support/program_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "platform/session_lock.h"

namespace spc::test {

std::string BuiltProgram(const std::string& name) {
  if (const char* bin = std::getenv("SPC_BIN_DIR"); bin && *bin)
    return std::string(bin) + "/" + name;
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  const std::string self = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "./spc_tests";
  return self.substr(0, self.find_last_of('/') + 1) + name;
}

ProgramProcess::ProgramProcess(const std::string& dir, const std::vector<std::string>& args,
                               const std::function<void()>& in_child, int keep_fd) {
  int fds[2];
  // Close-on-exec drops both original ends in the new program; the copies made by dup2 lack the
  // flag and survive as stdout and stderr.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> argv_strings = args;
  argv_strings[0] = BuiltProgram(args[0]);
  // These pointers refer into argv_strings, which must stay unchanged until the exec.
  std::vector<char*> argv;
  for (std::string& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    const int null = ::open("/dev/null", O_RDONLY);  // never a terminal: the run is headless
    ::dup2(null, STDIN_FILENO);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::unsetenv(kSessionLockVariable);
    // Clearing the descriptor flags removes close-on-exec.
    if (keep_fd >= 0) ::fcntl(keep_fd, F_SETFD, 0);
    if (in_child) in_child();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  out_ = fds[0];
}

ProgramProcess::~ProgramProcess() {
  if (!waited_) {
    Kill(SIGKILL);
    Wait();
  }
}

void ProgramProcess::Kill(int sig) {
  // Once reaped, the process id may belong to another process.
  if (!waited_) ::kill(pid_, sig);
}

int ProgramProcess::Wait() {
  if (waited_) return status_;
  char buf[4096];
  // The pipe is drained before waitpid: a child blocked on a full pipe would never end.
  for (;;) {
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output_.append(buf, static_cast<size_t>(n));
  }
  ::close(out_);
  while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
  }
  waited_ = true;
  return status_;
}

}  // namespace spc::test

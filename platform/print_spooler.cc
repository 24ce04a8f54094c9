#include "platform/print_spooler.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace spc {
namespace {

// Room for the jobs of a whole batch on the link, so that the programs run on while the
// renderer catches up (the kernel caps it at its own limit).
constexpr int kLinkBytes = 4 << 20;

// Sends all of `bytes`; false when the renderer has gone.
bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

PrintSpooler::~PrintSpooler() {
  TakeAnswers(false);
  if (fd_ < 0 && !unfinished_.empty()) SendUnfinished(0);
  if (fd_ >= 0) ::close(fd_);
}

bool PrintSpooler::Adopt(std::string_view handed) {
  if (fd_ >= 0) return false;
  const size_t end = handed.find('\n');
  if (end == std::string_view::npos || end == 0 || end > 9) return false;
  int fd = 0;
  for (char c : handed.substr(0, end)) {
    if (c < '0' || c > '9') return false;
    fd = fd * 10 + (c - '0');
  }
  std::string rest(handed.substr(end + 1));
  std::deque<std::string> unfinished;
  for (const std::vector<std::string>& job : TakeSpoolJobs(rest)) {
    unfinished.push_back(EncodeSpoolJob(job));
  }
  if (fd <= 2 || !rest.empty()) return false;
  struct stat st {};
  int type = 0;
  socklen_t size = sizeof type;
  if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode) ||
      ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM) {
    return false;
  }
  // No other program started from this one (a shell, the print queue) keeps the renderer.
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  fd_ = fd;
  unfinished_ = std::move(unfinished);
  return true;
}

bool PrintSpooler::Start() {
  int link[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, link) != 0) return false;
  ::setsockopt(link[0], SOL_SOCKET, SO_SNDBUF, &kLinkBytes, sizeof kLinkBytes);
  ::setsockopt(link[1], SOL_SOCKET, SO_RCVBUF, &kLinkBytes, sizeof kLinkBytes);
  std::string program = renderer_;
  char spool[] = "--spool";
  char idle[32];
  std::snprintf(idle, sizeof idle, "%g", idle_seconds_);
  char* argv[] = {program.data(), spool, idle, nullptr};
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(link[0]);
    ::close(link[1]);
    return false;
  }
  if (child == 0) {
    // A session of its own, a grandchild of no one: it outlives the program and no terminal
    // signal reaches it; its only input is the link.
    ::setsid();
    if (::fork() == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(link[1], 0);
      if (null >= 0) {
        ::dup2(null, 1);
        ::dup2(null, 2);
      }
      ::close_range(3, ~0U, 0);
      ::execv(argv[0], argv);
    }
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ::close(link[1]);
  fd_ = link[0];
  return true;
}

void PrintSpooler::TakeAnswers(bool wait) {
  while (fd_ >= 0) {
    char answers[4096];
    const ssize_t n = ::recv(fd_, answers, sizeof answers, wait ? 0 : MSG_DONTWAIT);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) {
        if (answers[i] == kSpoolJobDone && !unfinished_.empty()) unfinished_.pop_front();
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // The end of the link: the renderer has gone (its answers so far are taken).
    ::close(fd_);
    fd_ = -1;
  }
}

bool PrintSpooler::SendUnfinished(size_t from) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (fd_ < 0) {
      if (!Start()) return false;
      from = 0;  // a new renderer has none of them
    }
    bool sent = true;
    for (size_t i = from; i < unfinished_.size() && sent; ++i) sent = SendAll(fd_, unfinished_[i]);
    if (sent) return true;
    // The renderer takes no more jobs (it has gone, or it is ending idle and renders what it
    // took before): its answers to those are waited for, so that none of them is sent twice.
    ::shutdown(fd_, SHUT_WR);
    TakeAnswers(/*wait=*/true);
  }
  return false;
}

bool PrintSpooler::Submit(const std::vector<std::string>& args) {
  TakeAnswers(false);
  unfinished_.push_back(EncodeSpoolJob(args));
  if (SendUnfinished(fd_ >= 0 ? unfinished_.size() - 1 : 0)) return true;
  unfinished_.pop_back();
  return false;
}

std::optional<std::string> PrintSpooler::HandOver() {
  TakeAnswers(false);
  if (fd_ < 0 && (unfinished_.empty() || !SendUnfinished(0))) return std::nullopt;
  ::fcntl(fd_, F_SETFD, 0);
  std::string out = std::to_string(fd_) + "\n";
  for (const std::string& job : unfinished_) out += job;
  return out;
}

void PrintSpooler::Finish() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (fd_ < 0 && (unfinished_.empty() || !SendUnfinished(0))) break;
    ::shutdown(fd_, SHUT_WR);
    TakeAnswers(true);  // until the renderer has ended
    if (unfinished_.empty()) break;
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

std::string EncodeSpoolJob(const std::vector<std::string>& args) {
  std::string out;
  for (const std::string& a : args) {
    out += a;
    out += '\0';
  }
  out += '\0';
  return out;
}

std::vector<std::vector<std::string>> TakeSpoolJobs(std::string& buffer) {
  std::vector<std::vector<std::string>> jobs;
  std::vector<std::string> args;
  size_t start = 0;
  size_t taken = 0;
  for (size_t i = 0; i < buffer.size(); ++i) {
    if (buffer[i] != '\0') continue;
    if (i == start) {
      jobs.push_back(std::move(args));
      args.clear();
      taken = i + 1;
    } else {
      args.push_back(buffer.substr(start, i - start));
    }
    start = i + 1;
  }
  buffer.erase(0, taken);
  return jobs;
}

}  // namespace spc

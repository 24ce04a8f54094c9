#include "platform/session_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace spc {
namespace {

bool SameFile(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The descriptor of the lock this session holds (or -1), from the environment.
int HeldDescriptor() {
  const char* text = std::getenv(kSessionLockVariable);
  if (!text || !*text) return -1;
  char* end = nullptr;
  long fd = std::strtol(text, &end, 10);
  if (*end != '\0' || fd < 0 || fd > 65535) return -1;
  struct stat st {};
  if (::fstat(static_cast<int>(fd), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
  return static_cast<int>(fd);
}

}  // namespace

int LockSessionDir(const std::string& host_dir) {
  // A symbolic link is followed: what the lock keeps apart is two sessions on the same data,
  // and the data lives in the directory the link leads to, where every file of the session
  // is reached through it. Locking that directory itself keeps out a session that reaches
  // it by another name; the link itself guards nothing (nothing is written through it here).
  int fd = ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return errno;
  int held = HeldDescriptor();
  if (held >= 0 && SameFile(held, fd)) {
    ::close(fd);
    return 0;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return err;
  }
  // A session works on one data set: a lock it held on another one goes.
  if (held >= 0) ::close(held);
  // Kept open without close-on-exec: the lock lives as long as the session's programs do.
  ::setenv(kSessionLockVariable, std::to_string(fd).c_str(), 1);
  return 0;
}

void ReleaseSessionLock() {
  int held = HeldDescriptor();
  if (held >= 0) ::close(held);
  ::unsetenv(kSessionLockVariable);
}

}  // namespace spc

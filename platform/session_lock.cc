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

bool SameFile(int fd, const struct stat& target) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino;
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
  struct stat target {};
  if (::stat(host_dir.c_str(), &target) != 0) return errno;
  int held = HeldDescriptor();
  if (held >= 0 && SameFile(held, target)) return 0;
  int fd = ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (fd < 0) return errno;
  if (!SameFile(fd, target) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno == EWOULDBLOCK ? EWOULDBLOCK : (errno ? errno : EBUSY);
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

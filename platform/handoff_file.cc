#include "platform/handoff_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace spc {
namespace {

std::string TempBase() {
  for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "/tmp";
}

std::string DirOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

std::string WriteHandoffFile(const std::string& bytes) {
  std::string templ = TempBase() + "/spc-handoff-XXXXXX";
  if (!::mkdtemp(templ.data()))
    throw std::runtime_error("cannot create hand-off directory: " + std::string(strerror(errno)));
  std::string path = templ + "/block";
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    ::rmdir(templ.c_str());
    throw std::runtime_error("cannot create hand-off file: " + std::string(strerror(errno)));
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ::unlink(path.c_str());
      ::rmdir(templ.c_str());
      throw std::runtime_error("cannot write hand-off file");
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return path;
}

std::optional<std::string> ReadHandoffFile(const std::string& path, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    error = "the hand-off file cannot be opened: " + std::string(strerror(errno));
    return std::nullopt;
  }
  std::optional<std::string> result;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "the hand-off file is not a regular file";
  } else if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    error = "the hand-off file is not private to this user";
  } else if (static_cast<size_t>(st.st_size) > kMaxHandoffBytes) {
    error = "the hand-off file is too large";
  } else {
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;
        break;
      }
      done += static_cast<size_t>(n);
    }
    if (ok) {
      result = std::move(bytes);
    } else {
      error = "the hand-off file cannot be read";
    }
  }
  ::close(fd);
  // Only our own private file is removed, with the private directory made for it.
  if (result) {
    ::unlink(path.c_str());
    std::string dir = DirOf(path);
    if (dir.find("spc-handoff-") != std::string::npos) ::rmdir(dir.c_str());
  }
  return result;
}

}  // namespace spc

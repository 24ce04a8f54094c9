// The package session's lock on a data directory, by whatever name the directory is reached.
#include "platform/session_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/dos_files.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

namespace fs = std::filesystem;
using Outcome = SessionLock::Outcome;

class SessionLockTest : public ::testing::Test {
 protected:
  SessionLockTest() : dir_(test::MakeScratchDir()), files_(posix_, Map()) {
    fs::create_directories(dir_ + "/DATA");
  }
  ~SessionLockTest() override {
    ReleaseSessionLock();
    fs::remove_all(dir_);
  }
  DriveMap Map() const {
    DriveMap m;
    m.working_dir = dir_;
    m.default_root = dir_;
    return m;
  }
  std::string dir_;
  PosixFs posix_;
  DosFiles files_;
};

// Another session's lock: its own descriptor on the directory, as another process holds it.
class OtherSession {
 public:
  explicit OtherSession(const std::string& host_dir)
      : fd_(::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY)) {}
  ~OtherSession() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Take() { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

 private:
  int fd_;
};

TEST_F(SessionLockTest, ADirectoryReachedThroughALinkIsLockedItself) {
  // The links are made in each case and the directory they lead to is DATA.
  fs::create_directory_symlink(dir_ + "/DATA", dir_ + "/LINK");
  fs::create_directory_symlink("LINK", dir_ + "/LINK2");
  struct Case {
    const char* ours;    // the name this session takes the lock by
    const char* theirs;  // the name another session takes it by
  };
  const Case cases[] = {
      {"LINK", "DATA"},
      {"DATA", "LINK"},
      {"LINK2", "DATA"},  // a link to a link
      {"LINK", "LINK2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ours) + " against " + c.theirs);
    {
      // Theirs first: this session is refused as another session's, not let in.
      OtherSession other(dir_ + "/" + c.theirs);
      ASSERT_TRUE(other.Take());
      EXPECT_EQ(files_.LockSessionDir(c.ours).outcome, Outcome::kOtherSession);
    }
    // Ours first: the other session cannot take it, and this session finds it its own by
    // either name.
    EXPECT_EQ(files_.LockSessionDir(c.ours).outcome, Outcome::kHeld);
    OtherSession other(dir_ + "/" + c.theirs);
    EXPECT_FALSE(other.Take());
    EXPECT_EQ(files_.LockSessionDir(c.theirs).outcome, Outcome::kHeld);
    ReleaseSessionLock();
  }
}

TEST_F(SessionLockTest, ALockThatCannotBeTakenSaysWhy) {
  struct Case {
    const char* what;
    const char* name;                              // the directory's DOS name
    std::function<void(const std::string&)> make;  // makes its host path as the case has it
    int code;
    int err;
  };
  const auto nothing = [](const std::string&) {};
  const Case cases[] = {
      {"a link to itself", "LOOP", [](const std::string& p) { fs::create_directory_symlink(p, p); },
       dos::kDeviceIo, ELOOP},
      {"a link to nothing", "DANGLING",
       [&](const std::string& p) { fs::create_directory_symlink(dir_ + "/GONE", p); },
       dos::kFileNotFound, ENOENT},
      {"a file, not a directory", "FILE", [](const std::string& p) { std::ofstream(p) << "x"; },
       dos::kPathNotFound, ENOTDIR},
      {"under a data root that is not there", "NOWHERE\\DATA", nothing, dos::kPathNotFound, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(files_.HostPath(c.name));
    const SessionLock lock = files_.LockSessionDir(c.name);
    EXPECT_EQ(lock.outcome, Outcome::kFailed);
    EXPECT_EQ(lock.code, c.code);
    EXPECT_EQ(lock.reason, std::strerror(c.err));
  }
}

}  // namespace
}  // namespace spc

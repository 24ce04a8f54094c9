// One data set, one package session: a second session leaves before it touches a file.
#include "platform/session_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "tests/manager/manager_run.h"

namespace spc {
namespace {

using test::ManagerRun;
using test::RunResult;

// Another session's lock: a descriptor of its own on the data directory, as another
// process would hold it.
class OtherSession {
 public:
  explicit OtherSession(const std::string& host_dir)
      : fd_(::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~OtherSession() { ::close(fd_); }

 private:
  int fd_;
};

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    names.push_back(e.path().string() + " " +
                    std::to_string(is_regular_file(e.symlink_status()) ? e.file_size() : 0));
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ManagerRun, ASecondSessionOnTheDataSetLeavesWithoutTouchingAFile) {
  Start("");             // the tree and the labels exist
  ReleaseSessionLock();  // that session ended
  std::vector<std::string> before = Listing(m.dir());
  {
    OtherSession other(m.HostPath("IRXDATA"));
    m.Keys("\"x\"");
    RunResult r = m.Run("IRX-MAN");
    EXPECT_EQ(r.ending, test::Ending::kEnded);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(m.Row(11).find("IS IN USE BY ANOTHER SESSION."), std::string::npos) << m.Screen();
    EXPECT_EQ(Listing(m.dir()), before);
  }
  // Once the other session has ended, the data manager starts as always.
  RunResult r = Start("");
  EXPECT_EQ(r.ending, test::Ending::kKeysExhausted);
  EXPECT_EQ(Text(1, 15, 12), "PRODUCT MENU");
}

TEST_F(ManagerRun, TheSessionKeepsItsLockAcrossProgramStarts) {
  Start("");
  // The same session starts the data manager again (as every hand-back does): no refusal.
  SharedBlock b = HandBack(handoff::kZone);
  RunResult r = Start("", EncodeSharedBlock(b));
  EXPECT_EQ(r.ending, test::Ending::kKeysExhausted);
  EXPECT_EQ(Text(1, 15, 12), "PRODUCT MENU");
  // And it holds the lock: another session cannot take it meanwhile.
  int fd = ::open(m.HostPath("IRXDATA").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
}

TEST_F(ManagerRun, ASessionReachingTheDataThroughALinkIsKeptApartAsWell) {
  // IRXDATA is a link to the data directory, which another session holds by its own name.
  std::filesystem::create_directory(m.dir() + "/SHARED");
  std::filesystem::create_directory_symlink(m.dir() + "/SHARED", m.HostPath("IRXDATA"));
  std::vector<std::string> before = Listing(m.dir());
  {
    OtherSession other(m.dir() + "/SHARED");
    m.Keys("\"x\"");
    RunResult r = m.Run("IRX-MAN");
    EXPECT_EQ(r.ending, test::Ending::kEnded);
    EXPECT_NE(m.Row(11).find("IS IN USE BY ANOTHER SESSION."), std::string::npos) << m.Screen();
    EXPECT_EQ(Listing(m.dir()), before);
  }
  // Through the link, the data manager holds the directory itself.
  RunResult r = Start("");
  EXPECT_EQ(Text(1, 15, 12), "PRODUCT MENU");
  int fd = ::open((m.dir() + "/SHARED").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
}

TEST_F(ManagerRun, ALockThatCannotBeTakenIsShownAndTheProgramEnds) {
  struct Case {
    const char* what;
    std::function<void(test::TestMachine&)> make;  // spoils the data directory's lock
    const char* reason;                            // row 12
  };
  const Case cases[] = {
      {"a link to itself",
       [](test::TestMachine& t) {
         std::filesystem::remove_all(t.HostPath("IRXDATA"));
         std::filesystem::create_directory_symlink("IRXDATA", t.dir() + "/IRXDATA");
       },
       "TOO MANY LEVELS OF SYMBOLIC LINKS (DOS ERROR 57)."},
      {"a link to nothing",
       [](test::TestMachine& t) {
         std::filesystem::remove_all(t.HostPath("IRXDATA"));
         std::filesystem::create_directory_symlink("GONE", t.dir() + "/IRXDATA");
       },
       "NO SUCH FILE OR DIRECTORY (DOS ERROR 53)."},
      {"a file system without locks",
       [](test::TestMachine& t) { t.faults().Fail(FaultyFs::Op::kLock, "IRXDATA", ENOLCK); },
       "NO LOCKS AVAILABLE (DOS ERROR 57)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start("");  // the tree and the labels exist
    ReleaseSessionLock();
    c.make(m);
    std::vector<std::string> before = Listing(m.dir());
    m.Keys("\"x\"");
    RunResult r = m.Run("IRX-MAN");
    m.faults().Clear();
    EXPECT_EQ(r.ending, test::Ending::kEnded);
    EXPECT_EQ(r.status, 1);
    const std::string title = "THE DATA IN IRXDATA CANNOT BE LOCKED FOR THIS SESSION:";
    EXPECT_EQ(Text(11, 10, static_cast<int>(title.size())), title) << m.Screen();
    EXPECT_EQ(Text(12, 10, static_cast<int>(std::strlen(c.reason))), c.reason);
    EXPECT_EQ(Text(14, 10, 22), "PRESS ANY KEY TO EXIT.");
    EXPECT_EQ(Listing(m.dir()), before);
    if (is_symlink(std::filesystem::symlink_status(m.dir() + "/IRXDATA")))
      std::filesystem::remove(m.dir() + "/IRXDATA");
  }
}

}  // namespace
}  // namespace spc

// A record write is all or nothing: a write that the disk cuts short leaves the file as it
// was before the write.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/dos_files.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

class RecordWrite : public ::testing::Test {
 protected:
  RecordWrite() : dir_(test::MakeScratchDir()), faulty_(posix_), files_(faulty_, Map()) {}
  ~RecordWrite() override {
    files_.CloseAll();
    std::filesystem::remove_all(dir_);
  }
  DriveMap Map() {
    DriveMap m;
    m.working_dir = dir_;
    m.default_root = dir_;
    return m;
  }
  std::string dir_;
  PosixFs posix_;
  FaultyFs faulty_;
  DosFiles files_;
};

TEST_F(RecordWrite, AWriteCutShortIsUndone) {
  struct Case {
    const char* what;
    int64_t record;  // written while the disk fills up
    size_t written;  // bytes that reached the disk before it was full
  };
  const Case cases[] = {
      {"a new record after the end", 3, 96},
      {"a new record far past the end", 9, 1},
      {"an existing record rewritten", 2, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files_.OpenRandom(1, "LIB.DAT", 100);
    files_.Put(1, 1, std::string(100, 'A'));
    files_.Put(1, 2, std::string(100, 'B'));
    files_.Close(1);
    const std::string before = std::string(100, 'A') + std::string(100, 'B');
    files_.OpenRandom(1, "LIB.DAT", 100);
    faulty_.FailPartWay("LIB.DAT", ENOSPC, c.written);
    try {
      files_.Put(1, c.record, std::string(100, 'N'));
      ADD_FAILURE() << "the write did not fail";
    } catch (const DosError& e) {
      EXPECT_EQ(e.code(), 61);  // disk full
    }
    EXPECT_EQ(files_.Lof(1), 200);
    files_.Close(1);
    faulty_.Clear();
    EXPECT_EQ(files_.ReadFile("LIB.DAT"), before);
    files_.Delete("LIB.DAT");
  }
}

}  // namespace
}  // namespace spc

#include "platform/dos_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/test_machine.h"

namespace spc {
namespace {

namespace fs = std::filesystem;

class DosFilesTest : public ::testing::Test {
 protected:
  DosFilesTest() : dir_(test::MakeScratchDir()), faulty_(posix_), files_(faulty_, Map()) {}
  ~DosFilesTest() override {
    files_.CloseAll();
    fs::remove_all(dir_);
  }
  DriveMap Map() {
    DriveMap m;
    m.working_dir = dir_ + "/work";
    m.default_root = dir_ + "/c";
    m.roots['D'] = dir_ + "/d";
    fs::create_directories(dir_ + "/work");
    fs::create_directories(dir_ + "/c");
    fs::create_directories(dir_ + "/d");
    return m;
  }
  int CodeOf(const std::function<void()>& op) {
    try {
      op();
    } catch (const DosError& e) {
      return e.code();
    }
    return 0;
  }
  std::string dir_;
  PosixFs posix_;
  FaultyFs faulty_;
  DosFiles files_;
};

TEST_F(DosFilesTest, MapsDataRootsOntoHostDirectories) {
  struct Case {
    const char* dos;
    std::string host;
  };
  const Case cases[] = {
      {"C:\\SPC\\IRXDATA", dir_ + "/c/SPC/IRXDATA"},
      {"C:IRXDATA", dir_ + "/c/IRXDATA"},  // a bare drive counts from its root
      {"c:\\spc\\x", dir_ + "/c/spc/x"},
      {"IRXDATA\\A\\IRX-1", dir_ + "/work/IRXDATA/A/IRX-1"},
      {"SP.DAT", dir_ + "/work/SP.DAT"},
      {"\\TOP", dir_ + "/c/TOP"},
      {"D:\\CAL\\CALGAGES", dir_ + "/d/CAL/CALGAGES"},
      {"C:\\..\\..\\X", dir_ + "/c/X"},  // no climbing above a drive's root
      {"A\\.\\B\\..\\C", dir_ + "/work/A/C"},
      {"C:\\SPC\\", dir_ + "/c/SPC"},
      {"C:\\CAL  \\CALGAGES ", dir_ + "/c/CAL/CALGAGES"},  // trailing blanks of each name drop
  };
  for (const Case& c : cases) EXPECT_EQ(files_.HostPath(c.dos), c.host) << c.dos;
}

TEST_F(DosFilesTest, FindsExistingFilesWhateverTheirCase) {
  fs::create_directories(dir_ + "/work/irxdata/a");
  std::ofstream(dir_ + "/work/irxdata/a/irx-1.2") << "x";
  EXPECT_EQ(files_.HostPath("IRXDATA\\A\\IRX-1.2"), dir_ + "/work/irxdata/a/irx-1.2");
  EXPECT_EQ(files_.ReadFile("IRXDATA\\A\\IRX-1.2"), "x");
  // A new name keeps the case the system gave it, inside the existing directory.
  EXPECT_EQ(files_.HostPath("IRXDATA\\A\\IRX-2"), dir_ + "/work/irxdata/a/IRX-2");
}

TEST_F(DosFilesTest, RandomRecordsAreFixedLengthFromOne) {
  files_.OpenRandom(1, "LIB", 4);
  EXPECT_EQ(files_.Lof(1), 0);
  files_.Put(1, 2, "ABCDEF");  // cut to the record length
  files_.Put(1, 1, "XY");      // padded with zero bytes
  EXPECT_EQ(files_.Lof(1), 8);
  EXPECT_EQ(files_.Get(1, 2), "ABCD");
  EXPECT_EQ(files_.Get(1, 1), std::string("XY\0\0", 4));
  EXPECT_EQ(files_.Get(1, 5), std::string(4, '\0'));  // past the end: no error
  files_.OpenRandom(1, "OTHER", 10);                  // the number is closed and taken again
  EXPECT_EQ(files_.record_length(1), 10);
  EXPECT_EQ(files_.ReadFile("LIB"), std::string("XY\0\0ABCD", 8));
}

TEST_F(DosFilesTest, HostFailuresBecomeDosCodes) {
  struct Case {
    const char* what;
    FaultyFs::Op op;
    int err;
    int code;
  };
  const Case cases[] = {
      {"full disk", FaultyFs::Op::kWrite, ENOSPC, dos::kDiskFull},
      {"write-protected", FaultyFs::Op::kWrite, EACCES, dos::kPermissionDenied},
      {"read-only file system", FaultyFs::Op::kOpen, EROFS, dos::kPermissionDenied},
      {"I/O error", FaultyFs::Op::kWrite, EIO, dos::kDeviceIo},
      {"too many open files", FaultyFs::Op::kOpen, EMFILE, dos::kTooManyFiles},
  };
  for (const Case& c : cases) {
    faulty_.Clear();
    faulty_.Fail(c.op, "DATA", c.err);
    EXPECT_EQ(CodeOf([&] {
                files_.OpenRandom(1, "DATA", 10);
                files_.Put(1, 1, "x");
              }),
              c.code)
        << c.what;
    files_.CloseAll();
  }
}

TEST_F(DosFilesTest, MissingFilesAndDirectoriesHaveTheirOwnCodes) {
  EXPECT_EQ(CodeOf([&] { files_.ReadFile("SP.DAT"); }), dos::kFileNotFound);
  EXPECT_EQ(CodeOf([&] { files_.OpenRandom(2, "NODIR\\FILE", 10); }), dos::kPathNotFound);
  EXPECT_EQ(CodeOf([&] { files_.ReadFile("NODIR\\FILE"); }), dos::kPathNotFound);
  EXPECT_EQ(CodeOf([&] { files_.MakeDir("NODIR\\SUB"); }), dos::kPathNotFound);
  EXPECT_EQ(CodeOf([&] { files_.Delete("GONE"); }), dos::kFileNotFound);
  files_.MakeDir("IRXDATA");
  EXPECT_EQ(CodeOf([&] { files_.MakeDir("IRXDATA"); }), dos::kPathFileAccess);
  EXPECT_EQ(CodeOf([&] { files_.RemoveDir("IRXDATA"); }), 0);
  EXPECT_FALSE(files_.Exists("IRXDATA"));
}

TEST_F(DosFilesTest, WholeFilesRenameAndCopy) {
  files_.WriteFile("PK-TMP", "IRX\r\n");
  files_.WriteFile("PK-TMP", "AB");  // written anew, not appended
  EXPECT_EQ(files_.ReadFile("PK-TMP"), "AB");
  files_.Copy("PK-TMP", "COPY");
  files_.Rename("COPY", "MOVED");
  EXPECT_FALSE(files_.Exists("COPY"));
  EXPECT_EQ(files_.ReadFile("MOVED"), "AB");
  EXPECT_EQ(CodeOf([&] { files_.Rename("MOVED", "PK-TMP"); }), dos::kPathFileAccess);
}

TEST_F(DosFilesTest, ReplaceRenamesOverAnExistingFile) {
  files_.WriteFile("IRX-1.1", "OLD");
  files_.OpenRandom(2, "Ixx-1.1", 3);
  files_.Put(2, 1, "NEW");
  files_.Flush(2);
  files_.Close(2);
  files_.Replace("Ixx-1.1", "irx-1.1");  // the existing file whatever its case
  EXPECT_EQ(files_.ReadFile("IRX-1.1"), "NEW");
  EXPECT_FALSE(files_.Exists("Ixx-1.1"));
  // A missing target is simply renamed to; a missing source fails as a rename does.
  files_.WriteFile("A.1", "A");
  files_.Replace("A.1", "B.1");
  EXPECT_EQ(files_.ReadFile("B.1"), "A");
  EXPECT_EQ(CodeOf([&] { files_.Replace("A.1", "B.1"); }), dos::kFileNotFound);
  // The fault layer fails a replace as a rename and a flush as a write.
  faulty_.Fail(FaultyFs::Op::kRename, "B.1", EACCES);
  EXPECT_EQ(CodeOf([&] { files_.Replace("B.1", "C.1"); }), dos::kPermissionDenied);
  files_.OpenRandom(2, "B.1", 1);
  faulty_.Fail(FaultyFs::Op::kWrite, "B.1", EIO);
  EXPECT_EQ(CodeOf([&] { files_.Flush(2); }), dos::kDeviceIo);
}

}  // namespace
}  // namespace spc

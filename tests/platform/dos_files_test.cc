#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/support/test_machine.h"

namespace spc {
namespace {

namespace fs = std::filesystem;

class DosFilesTest : public ::testing::Test {
 protected:
  // Members are built in the order of their declaration, and that order matters: Map needs dir_,
  // faulty_ wraps posix_, and files_ works through faulty_.
  DosFilesTest() : dir_(test::MakeScratchDir()), faulty_(posix_), files_(faulty_, Map()) {}
  ~DosFilesTest() override {
    files_.CloseAll();
    fs::remove_all(dir_);
  }
  // Keeps the working directory apart from the root of C, so a name that counts from the working
  // directory, such as SP.DAT, can be told from one that starts at the default root, such as \TOP.
  // The directories are made here, before files_ is built.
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
  // Returns 0 when the operation succeeds. Exceptions other than DosError pass through and so fail
  // the test.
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
  // A drive letter leads to that drive's root, a leading backslash to the default root, and a
  // plain name to the working directory. Dots are worked out on the name itself, so A\.\B\..\C
  // resolves though none of those directories exists.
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
  // Record n starts at byte (n - 1) x 4, so the order of the two writes does not matter and both
  // together make 8 bytes.
  EXPECT_EQ(files_.Lof(1), 8);
  EXPECT_EQ(files_.Get(1, 2), "ABCD");
  // The length is explicit because a literal with zero bytes would otherwise end after XY.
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
      {"file-size limit", FaultyFs::Op::kWrite, EFBIG, dos::kDiskFull},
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
  // A missing last name gives file not found, and a missing directory before it gives path not
  // found, even for a call that would create the file.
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
  // Rename refuses a name already in use; Replace is the call that overwrites.
  EXPECT_EQ(CodeOf([&] { files_.Rename("MOVED", "PK-TMP"); }), dos::kPathFileAccess);
}

TEST_F(DosFilesTest, NamesWithControlCharactersAreBadFileNames) {
  // Each would otherwise reach the host: a NUL cuts the host path short, and the rest are
  // names DOS cannot hold.
  const std::string names[] = {std::string("IRXDATA\\..\0\\..\\X", 14), std::string("SP\0", 3),
                               "PK\tTMP", "A\x1F", "IRX\x7F"};
  // This is the file that SP followed by a NUL would reach if the host cut the name there. Its
  // contents are read again at the end to show that no operation touched it.
  std::ofstream(dir_ + "/work/SP") << "kept";
  faulty_.Fail(FaultyFs::Op::kAny, "", EIO, -1);  // a host call would answer 57, not 64
  for (const std::string& name : names) {
    const std::function<void()> ops[] = {
        [&] { files_.OpenRandom(1, name, 10); }, [&] { files_.ReadFile(name); },
        [&] { files_.WriteFile(name, "x"); },    [&] { files_.Delete(name); },
        [&] { files_.Rename("SP", name); },      [&] { files_.MakeDir(name); },
        [&] { files_.TestOpen(name); },
    };
    for (const auto& op : ops) EXPECT_EQ(CodeOf(op), dos::kBadFileName) << name;
    // Exists answers false for such a name instead of throwing.
    EXPECT_FALSE(files_.Exists(name));
  }
  // The fault fails host calls of every kind, so it has to go before the closing read.
  faulty_.Clear();
  EXPECT_EQ(files_.ReadFile("SP"), "kept");
}

TEST_F(DosFilesTest, WrittenFilesAreNeverReachedThroughASymbolicLink) {
  const std::string victim = dir_ + "/victim";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, dir_ + "/work/PK-TMP");
  // A dangling link is a case of its own: opening it for writing in the ordinary way would create
  // its target.
  fs::create_symlink(dir_ + "/made-by-link", dir_ + "/work/DANGLING");
  const std::function<void()> writes[] = {
      [&] { files_.WriteFile("PK-TMP", "IRX\r\n"); },
      [&] { files_.OpenRandom(1, "PK-TMP", 10); },
      [&] { files_.WriteFile("DANGLING", "x"); },
      [&] { files_.Copy("SP.DAT", "PK-TMP"); },
  };
  // The lambdas run only in the loop below, so the source exists by then and Copy has to fail on
  // its target, not on a missing source.
  std::ofstream(dir_ + "/work/SP.DAT") << "data";
  for (const auto& op : writes) EXPECT_EQ(CodeOf(op), dos::kPermissionDenied);
  std::ifstream in(victim);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "precious");
  EXPECT_FALSE(fs::exists(dir_ + "/made-by-link"));
  // Reading through a link is as before.
  EXPECT_EQ(files_.ReadFile("PK-TMP"), "precious");
}

TEST_F(DosFilesTest, OnlyRegularFilesAreOpened) {
  // A pipe and a directory are both refused but with different codes, and the three ways of
  // opening must agree on them.
  ASSERT_EQ(::mkfifo((dir_ + "/work/RESULTS").c_str(), 0600), 0);
  fs::create_directories(dir_ + "/work/IRXDATA");
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"RESULTS", dos::kPermissionDenied}, {"IRXDATA", dos::kPathFileAccess}};
  for (const Case& c : cases) {
    // A named pipe with no writer would hold any of these up for ever.
    EXPECT_EQ(CodeOf([&] { files_.ReadFile(c.name); }), c.code) << c.name;
    EXPECT_EQ(CodeOf([&] { files_.TestOpen(c.name); }), c.code) << c.name;
    EXPECT_EQ(CodeOf([&] { files_.OpenRandom(2, c.name, 8); }), c.code) << c.name;
  }
}

// Counts how often a directory is listed.
class ListCountingFs : public FaultyFs {
 public:
  using FaultyFs::FaultyFs;
  // Counts the call and passes it on, so the results are those of FaultyFs.
  int List(const std::string& dir, std::vector<std::string>& names) override {
    ++lists;
    return FaultyFs::List(dir, names);
  }
  int lists = 0;
};

TEST(DosNameCache, ListsALowerCaseDirectoryOnceAndFollowsItsChanges) {
  const std::string dir = test::MakeScratchDir();
  fs::create_directories(dir + "/irxdata/a");
  for (int i = 1; i <= 20; ++i)
    std::ofstream(dir + "/irxdata/a/irx-" + std::to_string(i) + ".1") << i;
  PosixFs posix;
  ListCountingFs counting(posix);
  DriveMap map;
  map.working_dir = dir;
  DosFiles files(counting, map);
  // The names on disk are in lower case and the requests in capitals, so finding a file takes a
  // directory list. The 60 reads of the three rounds have to share three listings.
  for (int round = 0; round < 3; ++round) {
    for (int i = 1; i <= 20; ++i) {
      const std::string name = "IRXDATA\\A\\IRX-" + std::to_string(i) + ".1";
      EXPECT_EQ(files.ReadFile(name), std::to_string(i));
    }
  }
  EXPECT_EQ(counting.lists, 3);  // the working directory, irxdata/ and irxdata/a/, once each

  const std::string a = dir + "/irxdata/a/";
  // What this program creates, renames and deletes.
  files.WriteFile("IRXDATA\\A\\IRX-21.1", "new");
  // Asked for in lower case, the file is found under the capitals it was created with, so the new
  // name is known to the lookup.
  EXPECT_EQ(files.HostPath("irxdata\\a\\irx-21.1"), a + "IRX-21.1");
  files.Rename("IRXDATA\\A\\IRX-1.1", "IRXDATA\\A\\IRX-30.1");
  EXPECT_FALSE(files.Exists("IRXDATA\\A\\IRX-1.1"));
  EXPECT_EQ(files.HostPath("IRXDATA\\A\\IRX-30.1"), a + "IRX-30.1");
  files.Delete("IRXDATA\\A\\IRX-2.1");
  EXPECT_FALSE(files.Exists("IRXDATA\\A\\IRX-2.1"));
  files.WriteFile("IRXDATA\\A\\IRX-2.1", "again");  // made anew in the case given
  EXPECT_TRUE(fs::exists(a + "IRX-2.1"));
  EXPECT_FALSE(fs::exists(a + "irx-2.1"));
  files.MakeDir("IRXDATA\\A\\SUB");
  files.WriteFile("IRXDATA\\A\\SUB\\X", "x");
  // The file inside moves along with its directory, so it has to be found by the new path, again
  // whatever the case.
  files.Rename("IRXDATA\\A\\SUB", "IRXDATA\\A\\MOVED");
  EXPECT_EQ(files.ReadFile("irxdata\\a\\moved\\x"), "x");

  // What another process does to the directory meanwhile.
  std::ofstream(a + "irx-40.1") << "theirs";
  // The list was read before this file existed, so a name it lacks must not be taken as missing
  // while the directory has changed.
  EXPECT_EQ(files.ReadFile("IRXDATA\\A\\IRX-40.1"), "theirs");
  // The opposite case: the name was in the list, but the file behind it is gone.
  fs::remove(a + "irx-3.1");
  EXPECT_FALSE(files.Exists("IRXDATA\\A\\IRX-3.1"));
  fs::rename(a + "irx-4.1", a + "irx-41.1");
  EXPECT_EQ(files.ReadFile("IRXDATA\\A\\IRX-41.1"), "4");
  EXPECT_FALSE(files.Exists("IRXDATA\\A\\IRX-4.1"));
  fs::remove_all(dir);
}

TEST(DosNameCache, ASettledListIsRenewedWhenTheDirectoryChanges) {
  const std::string dir = test::MakeScratchDir();
  fs::create_directories(dir + "/data");
  std::ofstream(dir + "/data/one") << "1";
  // A directory last changed long ago: its list is trusted for names it lacks.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // Set after the file inside is made, because making it moves the directory's stamp to the
  // present.
  fs::last_write_time(dir + "/data", old);
  PosixFs posix;
  ListCountingFs counting(posix);
  DriveMap map;
  map.working_dir = dir;
  DosFiles files(counting, map);
  EXPECT_EQ(files.ReadFile("DATA\\ONE"), "1");
  // Taken after the first read, which had to fetch the lists, so only the lookups that follow are
  // measured.
  const int lists = counting.lists;
  EXPECT_FALSE(files.Exists("DATA\\TWO"));
  EXPECT_FALSE(files.Exists("DATA\\TWO"));
  EXPECT_EQ(counting.lists, lists);         // a miss in a settled list lists nothing
  std::ofstream(dir + "/data/two") << "2";  // another process; the stamp moves
  EXPECT_EQ(files.ReadFile("DATA\\TWO"), "2");
  fs::remove_all(dir);
}

TEST(DosNameCache, AListIsTrustedSoonerOnALocalFileSystem) {
  PosixFs posix;
  struct statfs scratch {};
  const std::string dir = test::MakeScratchDir();
  ASSERT_EQ(::statfs(dir.c_str(), &scratch), 0);
  // A local Linux file system stamps by the clock tick; one it does not know (procfs here)
  // by the coarse default.
  if (scratch.f_type == 0xEF53 || scratch.f_type == 0x01021994 || scratch.f_type == 0x794C7630) {
    EXPECT_EQ(posix.StampGranularityNs(dir), 100'000'000);
  }
  EXPECT_EQ(posix.StampGranularityNs("/proc"), HostFs::kCoarseStampNs);
  EXPECT_EQ(posix.StampGranularityNs(dir + "/missing"), HostFs::kCoarseStampNs);

  // A miss in a list taken past the granularity lists nothing more.
  fs::create_directories(dir + "/data");
  std::ofstream(dir + "/data/one") << "1";
  ListCountingFs counting(posix);
  DriveMap map;
  map.working_dir = dir;
  DosFiles files(counting, map);
  const auto granularity = std::chrono::nanoseconds(posix.StampGranularityNs(dir + "/data"));
  if (granularity < std::chrono::seconds(1)) {
    std::this_thread::sleep_for(granularity + std::chrono::milliseconds(20));
    EXPECT_FALSE(files.Exists("DATA\\TWO"));
    const int lists = counting.lists;
    EXPECT_FALSE(files.Exists("DATA\\TWO"));
    EXPECT_EQ(counting.lists, lists);
  }
  fs::remove_all(dir);
}

// A session of two programs over one directory last changed long ago: the second takes the
// names the first listed.
class HandedNames : public ::testing::Test {
 protected:
  HandedNames() : dir_(test::MakeScratchDir()), first_(posix_), second_(posix_) {
    fs::create_directories(dir_ + "/data");
    for (const char* name : {"I01-1.1", "i02-1.1", "Mixed.Dat"})
      std::ofstream(dir_ + "/data/" + name) << name;
    fs::last_write_time(dir_ + "/data", fs::file_time_type::clock::now() - std::chrono::hours(1));
    map_.working_dir = dir_;
  }
  ~HandedNames() override { fs::remove_all(dir_); }
  std::string dir_;
  PosixFs posix_;
  ListCountingFs first_, second_;
  DriveMap map_;
};

TEST_F(HandedNames, TheNextProgramFindsMissingAndOtherCaseNamesWithoutListing) {
  std::optional<std::string> handed;
  {
    DosFiles program(first_, map_);
    EXPECT_FALSE(program.Exists("DATA\\IRXX-1.1"));  // missing: the directory is listed
    EXPECT_GT(first_.lists, 0);
    handed = program.HandOver();
  }
  ASSERT_TRUE(handed.has_value());
  DosFiles next(second_, map_);
  ASSERT_TRUE(next.TakeOver(*handed));
  EXPECT_FALSE(next.Exists("DATA\\IRXX-1.1"));
  EXPECT_EQ(next.ReadFile("DATA\\I02-1.1"), "i02-1.1");
  EXPECT_EQ(next.ReadFile("data\\mixed.dat"), "Mixed.Dat");
  EXPECT_EQ(second_.lists, 0);

  // Another process changes the directory: the list handed over is not trusted any more.
  std::ofstream(dir_ + "/data/irxx-1.1") << "theirs";
  EXPECT_EQ(next.ReadFile("DATA\\IRXX-1.1"), "theirs");
  EXPECT_EQ(second_.lists, 1);
  // What this program changes it hands on in turn.
  next.Delete("DATA\\I01-1.1");
  DosFiles third(posix_, map_);
  ASSERT_TRUE(third.TakeOver(*next.HandOver()));
  EXPECT_FALSE(third.Exists("DATA\\I01-1.1"));
  EXPECT_EQ(third.ReadFile("DATA\\IRXX-1.1"), "theirs");
}

TEST_F(HandedNames, AHandOverThatDoesNotFitIsNotTaken) {
  std::string good;
  {
    DosFiles program(first_, map_);
    EXPECT_FALSE(program.Exists("DATA\\NONE"));
    good = *program.HandOver();
  }
  // The hand-over's last name is "Mixed.Dat", the last of the list: cases garble it.
  const size_t last = good.rfind("Mixed.Dat");
  ASSERT_NE(last, std::string::npos);
  auto with_last = [&](const std::string& name) {
    std::string bytes = good.substr(0, last - 2);
    bytes += static_cast<char>(name.size());
    bytes += '\0';
    return bytes + name;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() - 3)},
      {"empty", ""},
      {"a name with a slash", with_last("../../x")},
      {"a name \"..\"", with_last("..")},
      {"names out of order", with_last("A")},
      {"two names of one form", with_last("I02-1.1")},
      {"another working directory",
       [&] {
         std::string bytes = good;
         bytes[4] = bytes[4] == 'x' ? 'y' : 'x';
         return bytes;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DosFiles next(second_, map_);
    EXPECT_FALSE(next.TakeOver(c.bytes));
    // Nothing of it is used: the names are listed and found as they are.
    const int lists = second_.lists;
    EXPECT_EQ(next.ReadFile("DATA\\MIXED.DAT"), "Mixed.Dat");
    EXPECT_GT(second_.lists, lists);
  }
  DosFiles next(second_, map_);
  EXPECT_TRUE(next.TakeOver(with_last("Mixed.Dat")));
}

TEST_F(DosFilesTest, ReplaceRenamesOverAnExistingFile) {
  files_.WriteFile("IRX-1.1", "OLD");
  files_.OpenRandom(2, "Ixx-1.1", 3);
  files_.Put(2, 1, "NEW");
  // The new contents are flushed and the file closed before it takes the place of the old one.
  files_.Flush(2);
  files_.Close(2);
  files_.Replace("Ixx-1.1", "irx-1.1");  // the existing file whatever its case
  EXPECT_EQ(files_.ReadFile("IRX-1.1"), "NEW");
  EXPECT_FALSE(files_.Exists("Ixx-1.1"));
  // A missing target is simply renamed to; a missing source fails as a rename does.
  files_.WriteFile("A.1", "A");
  files_.Replace("A.1", "B.1");
  EXPECT_EQ(files_.ReadFile("B.1"), "A");
  // A.1 was moved away by the Replace above, so there is no source now.
  EXPECT_EQ(CodeOf([&] { files_.Replace("A.1", "B.1"); }), dos::kFileNotFound);
  // The fault layer fails a replace as a rename and a flush as a write.
  faulty_.Fail(FaultyFs::Op::kRename, "B.1", EACCES);
  EXPECT_EQ(CodeOf([&] { files_.Replace("B.1", "C.1"); }), dos::kPermissionDenied);
  files_.OpenRandom(2, "B.1", 1);
  // Armed after the open, and with no Put in between, so the error comes from Flush itself.
  faulty_.Fail(FaultyFs::Op::kWrite, "B.1", EIO);
  EXPECT_EQ(CodeOf([&] { files_.Flush(2); }), dos::kDeviceIo);
}

}  // namespace
}  // namespace spc

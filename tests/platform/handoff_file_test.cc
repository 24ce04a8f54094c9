/*
 * Writes handoff files with WriteHandoffFile and reads them back with ReadHandoffFile, checking
 * that file and directory are open to their owner only, that a successful read deletes both, and
 * that an unsuitable path gives an error text and no content.
 */
#include "platform/handoff_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_machine.h"

namespace spc {
namespace {

TEST(HandoffFile, IsPrivateAndGoneOnceRead) {
  // The length of 14 keeps the NUL and the 8 bytes after it; from the literal alone the string
  // would end after "block".
  std::string bytes("block\0with nul", 14);
  std::string path = WriteHandoffFile(bytes);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string dir = std::filesystem::path(path).parent_path();
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string error;
  EXPECT_EQ(ReadHandoffFile(path, error), bytes);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(HandoffFile, RefusesFilesThatAreNotPrivate) {
  std::string dir = test::MakeScratchDir();
  std::string open_file = dir + "/open";
  std::ofstream(open_file) << "x";
  ::chmod(open_file.c_str(), 0644);
  std::string link = dir + "/link";
  std::string private_file = WriteHandoffFile("y");
  std::filesystem::create_symlink(private_file, link);
  std::string big = dir + "/big";
  {
    std::ofstream out(big);
    out << std::string(kMaxHandoffBytes + 1, 'z');
  }
  ::chmod(big.c_str(), 0600);
  for (const std::string& p : {open_file, link, big, dir + "/missing"}) {
    std::string error;
    EXPECT_FALSE(ReadHandoffFile(p, error)) << p;
    EXPECT_FALSE(error.empty()) << p;
  }
  EXPECT_TRUE(std::filesystem::exists(open_file));  // a refused file is left alone
  std::string error;
  // This read is for cleanup: it deletes the private file with its own directory, which
  // remove_all(dir) would leave behind.
  ReadHandoffFile(private_file, error);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace spc

/*
 * Tests how a Handoff passes from one program to the next inside a sealed memory file whose
 * descriptor stays open across an exec. EncodeHandoff and DecodeHandoff are tried on plain
 * strings, WriteHandoffCarrier and ReadHandoffCarrier on real descriptors, and ParseCarrierFd on
 * the text of a descriptor number. Sample supplies the shared value, and MemoryFile builds
 * near-miss carriers that the reader must refuse.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/handoff_file.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

// F_GETFD changes nothing and fails on a number that is not open, so this can be asked before and
// after a read.
bool IsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

Handoff Sample() {
  Handoff h;
  // The explicit count carries the text past its nul: 5 + 1 + 8 = 14 bytes, where a plain literal
  // would stop at "block".
  h.block = std::string("block\0with nul", 14);
  h.keys = "\"9\" Enter F10 y";
  h.terminal = std::string(300, '\x7f');
  h.files = std::string("names\0of directories", 21);
  return h;
}

TEST(HandoffCarrier, IsAPrivateSealedMemoryFileThatLeavesNothingBehind) {
  const int fd = WriteHandoffCarrier(Sample());
  ASSERT_GE(fd, 3);
  // The descriptor is meant to survive the exec.
  EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  struct stat st {};
  ASSERT_EQ(::fstat(fd, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  // It has no name on any file system: its link is the kernel's memory-file name.
  char target[256] = {};
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  // readlink adds no closing nul; the zeroed array and the byte held back supply it.
  ASSERT_GT(::readlink(self.c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(std::string(target).rfind("/memfd:spc-handoff", 0), 0u) << target;
  // Nobody can change it once written.
  EXPECT_EQ(::pwrite(fd, "x", 1, 0), -1);
  EXPECT_EQ(::ftruncate(fd, 1), -1);

  std::string error;
  EXPECT_EQ(ReadHandoffCarrier(fd, error), Sample()) << error;
  EXPECT_FALSE(IsOpen(fd));  // read once, then gone
}

// A memory file made by hand: `seal` it or not, with `mode`.
int MemoryFile(const std::string& bytes, bool seal, mode_t mode) {
  // Without MFD_ALLOW_SEALING the later F_ADD_SEALS would fail, and the sealed cases would be
  // refused for the wrong reason.
  const int fd = ::memfd_create("hand-made", MFD_ALLOW_SEALING);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::fchmod(fd, mode);
  // Sealing comes last because F_SEAL_WRITE would block the write above.
  if (seal) ::fcntl(fd, F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE);
  return fd;
}

TEST(HandoffCarrier, RefusesWhatThePackageDidNotWrite) {
  const std::string dir = test::MakeScratchDir();
  const std::string disk_file = dir + "/IRX-LIB.A";
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // file is opened below.
  std::ofstream(disk_file) << EncodeHandoff(Sample());
  const std::string good = EncodeHandoff(Sample());
  struct Case {
    const char* what;
    int fd;
    bool left_open;  // not a carrier at all: another file the program was given
  };
  // Every descriptor is opened before the first read, so a number closed by one case is not handed
  // to a later one.
  const Case cases[] = {
      {"a file on disk", ::open(disk_file.c_str(), O_RDONLY), true},
      {"an unsealed memory file", MemoryFile(good, false, 0600), true},
      {"a carrier others can read", MemoryFile(good, true, 0644), false},
      {"a cut-short carrier", MemoryFile(good.substr(0, good.size() - 1), true, 0600), false},
      {"an empty carrier", MemoryFile("", true, 0600), false},
  };
  for (const Case& c : cases) {
    ASSERT_GE(c.fd, 0) << c.what;
    std::string error;
    EXPECT_FALSE(ReadHandoffCarrier(c.fd, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(IsOpen(c.fd), c.left_open) << c.what;
    if (IsOpen(c.fd)) ::close(c.fd);
  }
  // The file named by the descriptor is left as it was.
  EXPECT_TRUE(std::filesystem::exists(disk_file));
  std::filesystem::remove_all(dir);
}

TEST(HandoffCarrier, DecodingRefusesEveryCutAndEveryDamagedByte) {
  const std::string good = EncodeHandoff(Sample());
  std::string error;
  ASSERT_EQ(DecodeHandoff(good, error), Sample());
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(DecodeHandoff(good.substr(0, n), error)) << "cut to " << n;
    std::string damaged = good;
    // Flipping one bit guarantees a changed byte: 'b' (0x62) becomes 'B' (0x42).
    damaged[n] = static_cast<char>(damaged[n] ^ 0x20);
    EXPECT_FALSE(DecodeHandoff(damaged, error)) << "byte " << n;
  }
  EXPECT_FALSE(DecodeHandoff(good + "x", error));
}

TEST(HandoffCarrier, PartsMayBeAbsentOrEmpty) {
  // An absent part and an empty one compare unequal as optionals, so the encoding must keep them
  // apart.
  const Handoff cases[] = {
      {},
      {std::string(), std::nullopt, std::nullopt},
      {std::nullopt, std::string(200000, 'k'), std::nullopt},
      {std::nullopt, std::nullopt, std::string("t")},
  };
  for (const Handoff& h : cases) {
    std::string error;
    EXPECT_EQ(DecodeHandoff(EncodeHandoff(h), error), h) << error;
  }
}

TEST(HandoffCarrier, DescriptorNumbers) {
  // Numbers below 3 are the standard streams. The last text exceeds an int; cut to 32 bits it
  // would pass as 1215752191.
  const struct {
    const char* text;
    std::optional<int> fd;
  } cases[] = {{"3", 3},
               {"17", 17},
               {"0", std::nullopt},
               {"2", std::nullopt},
               {"", std::nullopt},
               {"-4", std::nullopt},
               {"4x", std::nullopt},
               {" 5", std::nullopt},
               {"99999999999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseCarrierFd(c.text), c.fd) << c.text;
}

}  // namespace
}  // namespace spc

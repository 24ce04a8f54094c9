// A file-size limit (ulimit -f) is a full disk to the programs: the write that meets it is
// undone and the disk-full prompt appears, where SIGXFSZ would kill the program with a
// record half written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "tests/support/program_process.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

TEST(FileSizeLimit, AWritePastTheLimitIsUndoneAndTheDiskIsFull) {
  // A first start of the data manager writes the ten 20-byte volume labels one by one.
  struct Case {
    const char* what;
    rlim_t limit;      // bytes a file may hold
    uintmax_t labels;  // bytes of VOL-LBL afterwards: whole labels only
  };
  const Case cases[] = {
      {"the limit in the third label", 50, 40},
      {"the limit in the first label", 1, 0},
      {"the limit at the end of the second label", 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = test::MakeScratchDir();
    std::ofstream(dir + "/SP.DAT") << "\r\nC\r\nC\r\nTEST PLANT\r\n";
    test::ProgramProcess run(dir, {"IRX-MAN", "--keys", ""}, [&] {
      const rlimit limit{c.limit, c.limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    const int status = run.Wait();
    EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3)  // waits for a key at the prompt
        << run.output();
    EXPECT_NE(run.output().find("DATA DISK IS FULL. <F10> TO CONTINUE"), std::string::npos)
        << run.output();
    EXPECT_EQ(std::filesystem::file_size(dir + "/IRXDATA/VOL-LBL"), c.labels);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace spc

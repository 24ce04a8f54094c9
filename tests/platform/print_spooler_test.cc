// The session's renderer: jobs go to one renderer in order, through program starts, each
// rendered once; a renderer that has gone is replaced; a program killed while printing leaves
// jobs whole or resumable, and the next job numbered and rendered as usual.
#include "platform/print_spooler.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/printer_host.h"
#include "tests/platform/printer_support.h"
#include "tests/support/test_machine.h"

namespace spc::test {
namespace {

TEST(SpoolJobs, AreTakenWholeHoweverTheStreamIsCut) {
  const std::vector<std::vector<std::string>> jobs = {
      {"PRINTS/PRINT-0001.PRN"},
      {"PRINTS/PRINT-0002.PRN", "--picture", "0", "PRINTS/PRINT-0002-1.PBM", "--queue"},
      {"/a b/PRINT-0003.PRN"},
  };
  std::string stream;
  for (const auto& job : jobs) stream += EncodeSpoolJob(job);
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    std::string buffer = stream.substr(0, cut);
    std::vector<std::vector<std::string>> got = TakeSpoolJobs(buffer);
    buffer += stream.substr(cut);
    for (auto& job : TakeSpoolJobs(buffer)) got.push_back(std::move(job));
    EXPECT_EQ(got, jobs) << "cut at " << cut;
    EXPECT_EQ(buffer, "") << "cut at " << cut;
  }
}

TEST(SpoolLink, IsAdoptedOnlyFromAStreamSocket) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  int datagrams[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM, 0, datagrams), 0);
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const int file = ::open("/dev/null", O_RDONLY);
  const std::string job = EncodeSpoolJob({"PRINTS/PRINT-0001.PRN"});
  const std::string stream = "stream";  // the descriptor of the stream socket, made at its turn
  struct Case {
    std::string fd;
    std::string rest;
    bool adopted;
  };
  const Case cases[] = {
      {stream, "\n", true},
      {stream, "\n" + job + job, true},                       // with jobs not yet finished
      {stream, "\n" + job.substr(0, job.size() - 1), false},  // a job cut short
      {stream, "", false},
      {stream, "x\n", false},
      {std::to_string(datagrams[0]), "\n", false},
      {std::to_string(pipe[1]), "\n", false},
      {std::to_string(file), "\n", false},
      {"2", "\n", false},
      {"", "", false},
      {"99999", "\n", false},
  };
  for (const Case& c : cases) {
    const std::string handed = (c.fd == stream ? std::to_string(pair[0]) : c.fd) + c.rest;
    PrintSpooler spooler(PrintRenderer());
    EXPECT_EQ(spooler.Adopt(handed), c.adopted) << handed;
    if (!c.adopted) continue;
    // Not inherited by what the program starts, except the program started next.
    EXPECT_EQ(::fcntl(pair[0], F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    EXPECT_EQ(spooler.HandOver(), handed);
    EXPECT_EQ(::fcntl(pair[0], F_GETFD) & FD_CLOEXEC, 0);
    ::fcntl(pair[0], F_SETFD, FD_CLOEXEC);
    pair[0] = ::dup(pair[0]);  // the spooler closes the one it took
  }
  for (int fd : {pair[0], pair[1], datagrams[0], datagrams[1], pipe[0], pipe[1], file}) ::close(fd);
}

// The handed text with a copy of its descriptor: an exec keeps the descriptor, while in one
// process the printer that handed it closes its own at its end.
std::string WithCopiedDescriptor(const std::string& handed) {
  const size_t end = handed.find('\n');
  return std::to_string(::dup(std::stoi(handed.substr(0, end)))) + handed.substr(end);
}

class SpoolerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeScratchDir();
    // A stand-in lp writes down each PDF it is given: one line a PDF rendered.
    const std::string bin = dir + "/bin";
    std::filesystem::create_directory(bin);
    std::ofstream(bin + "/lp") << "#!/bin/sh\nfor a; do last=$a; done\necho \"$last\" >> " << dir
                               << "/queued\n";
    std::filesystem::permissions(bin + "/lp", std::filesystem::perms::owner_all);
    path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", (bin + ":" + path).c_str(), 1);
    settings = dir + "/PRINTER";
    std::ofstream(settings) << "FOLDER=" << dir << "/PRINTS\nQUEUE=LP\n";
  }
  void TearDown() override {
    ::setenv("PATH", path.c_str(), 1);
    std::filesystem::remove_all(dir);
  }
  std::string Job(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "/PRINTS/PRINT-%04d", n);
    return dir + name;
  }
  std::string dir, path, settings;
};

TEST_F(SpoolerTest, JobsOfSeveralProgramsAreRenderedOnceEachInOrder) {
  std::optional<std::string> link;
  // Three programs one after another, each handing the renderer to the next; the last one is
  // an unattended run's end, which waits for every PDF.
  for (int program = 0; program < 3; ++program) {
    HostPrinter p(settings, PrintRenderer(), /*wait=*/false);
    if (link) {
      ASSERT_TRUE(p.AdoptRenderer(*link));
    }
    for (int job = 0; job < 2; ++job) {
      p.Write("PROGRAM " + std::to_string(program) + " JOB " + std::to_string(job) + "\r\n");
      p.EndJob();
    }
    if (program == 2) {
      p.WaitForRendererAtEnd();
    } else {
      link = p.HandOver();
      ASSERT_TRUE(link);
      link = WithCopiedDescriptor(*link);
    }
  }
  std::string expected;
  for (int n = 1; n <= 6; ++n) expected += Job(n) + ".PDF\n";
  EXPECT_EQ(ReadHostFile(dir + "/queued"), expected);
  EXPECT_EQ(PdfText(Job(6) + ".PDF"), "PROGRAM 2 JOB 1\n\f\n");
}

TEST_F(SpoolerTest, ARendererThatHasGoneIsReplaced) {
  int gone[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, gone), 0);
  ::close(gone[1]);
  {
    HostPrinter p(settings, PrintRenderer(), /*wait=*/false);
    ASSERT_TRUE(p.AdoptRenderer(std::to_string(gone[0]) + "\n"));
    p.WaitForRendererAtEnd();
    p.Write("AFTER THE RENDERER WENT\r\n");
    p.EndJob();
  }
  EXPECT_EQ(ReadHostFile(dir + "/queued"), Job(1) + ".PDF\n");
}

// A renderer that goes (killed) with jobs not finished: they go to the next one, in order,
// each once, whichever program notices.
TEST_F(SpoolerTest, JobsARendererLeftUnfinishedGoToTheNextOnceEach) {
  int renderer[2];  // the test plays the renderer that goes
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, renderer), 0);
  std::string handed;
  {
    HostPrinter p(settings, PrintRenderer(), /*wait=*/false);
    ASSERT_TRUE(p.AdoptRenderer(std::to_string(renderer[0]) + "\n"));
    for (int job = 1; job <= 3; ++job) {
      p.Write("JOB " + std::to_string(job) + "\r\n");
      p.EndJob();
    }
    handed = WithCopiedDescriptor(*p.HandOver());
  }
  // It takes the three jobs, finishes the first (no PDF: it only says so) and goes.
  std::string got;
  size_t taken = 0;
  while (taken < 3) {
    char buf[4096];
    const ssize_t n = ::read(renderer[1], buf, sizeof buf);
    ASSERT_GT(n, 0);
    got.append(buf, static_cast<size_t>(n));
    taken += TakeSpoolJobs(got).size();
  }
  ASSERT_EQ(::write(renderer[1], &kSpoolJobDone, 1), 1);
  ::close(renderer[1]);
  {
    // The next program sends its own job and finds the renderer gone.
    HostPrinter p(settings, PrintRenderer(), /*wait=*/false);
    ASSERT_TRUE(p.AdoptRenderer(handed));
    p.WaitForRendererAtEnd();
    p.Write("JOB 4\r\n");
    p.EndJob();
  }
  EXPECT_EQ(ReadHostFile(dir + "/queued"),
            Job(2) + ".PDF\n" + Job(3) + ".PDF\n" + Job(4) + ".PDF\n");
  EXPECT_FALSE(std::filesystem::exists(Job(1) + ".PDF"));
}

// A renderer ends when no job has come for a while; a job sent as it ends, or after, goes to
// a new one: each rendered once, in order.
TEST_F(SpoolerTest, AnIdleRendererEndsAndNoJobIsLostOnTheWay) {
  PrintSpooler spooler(PrintRenderer(), /*idle_seconds=*/0.01);
  std::string expected;
  for (int n = 1; n <= 12; ++n) {
    const std::string job = dir + "/JOB-" + std::to_string(n) + ".PRN";
    std::ofstream(job) << "JOB " << n << "\r\n";
    ASSERT_TRUE(spooler.Submit({job, "--queue"}));
    expected += dir + "/JOB-" + std::to_string(n) + ".PDF\n";
    // The gaps grow from less than a renderer's start to more than its start and idle time:
    // jobs come to a renderer starting, rendering, ending and gone.
    ::usleep(static_cast<useconds_t>(n) * 15000);
  }
  spooler.Finish();
  EXPECT_EQ(ReadHostFile(dir + "/queued"), expected);
}

// The report program killed at every step of the batch chart and its capability report, and at
// moments in between.
TEST_F(SpoolerTest, AProgramKilledWhilePrintingLeavesWholeOrResumableJobs) {
  const std::string chart_part = "\r\n\r\n";
  const std::vector<std::string> report = {"REPORT 1\r\n", "REPORT 2\r\n", "REPORT 3\r\n", "\x0c"};
  // What a job's byte file may hold: the sends so far, each whole.
  std::vector<std::string> prefixes = {"", chart_part};
  for (const std::string& line : report) prefixes.push_back(prefixes.back() + line);
  Bitmap screen(640, 200);
  for (int x = 0; x < 640; ++x) screen.set(x, 100, 1);

  struct Kill {
    int after_step;  // the program kills itself after this many printer calls, or
    int delay_us;    // (after_step 0) is killed this long after its start
  };
  std::vector<Kill> kills;
  for (int step = 1; step <= 18; ++step) kills.push_back({step, 0});
  for (int delay_us : {0, 300, 1000, 2500, 6000, 15000}) kills.push_back({0, delay_us});
  for (const Kill& kill : kills) {
    const std::string when = kill.after_step ? "after step " + std::to_string(kill.after_step)
                                             : "after " + std::to_string(kill.delay_us) + " us";
    std::filesystem::remove_all(dir + "/PRINTS");
    std::filesystem::create_directory(dir + "/PRINTS");
    std::filesystem::remove(dir + "/queued");
    // The session's renderer, shared with the program that is killed.
    PrintSpooler session(PrintRenderer());
    std::ofstream(dir + "/FIRST.PRN") << "FIRST\r\n";
    ASSERT_TRUE(session.Submit({dir + "/FIRST.PRN"}));
    const int link = std::stoi(*session.HandOver());
    ::fcntl(link, F_SETFD, FD_CLOEXEC);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      int steps = 0;
      auto step = [&] {
        if (++steps == kill.after_step) ::raise(SIGKILL);
      };
      for (;;) {
        {
          HostPrinter chart(settings, PrintRenderer(), /*wait=*/false);
          chart.AdoptRenderer(std::to_string(::dup(link)) + "\n");
          chart.PrintScreen(screen);
          step();
          chart.Write(chart_part);
          step();
          chart.KeepJobForNextProgram();
          chart.EndJob();
          step();
        }
        HostPrinter cap(settings, PrintRenderer(), /*wait=*/false);
        cap.AdoptRenderer(std::to_string(::dup(link)) + "\n");
        for (const std::string& line : report) {
          cap.Write(line);
          step();
        }
        cap.EndJob();
        step();
      }
    }
    if (!kill.after_step) {
      ::usleep(static_cast<useconds_t>(kill.delay_us));
      ::kill(program, SIGKILL);
    }
    int status = 0;
    ::waitpid(program, &status, 0);
    session.Finish();  // every job the program sent is rendered
    const bool held = std::filesystem::exists(dir + "/PRINTS/HELD-JOB");

    int last = 0;
    // A job's bytes file: PRINT-nnnn.PRN.
    auto job_number = [](const std::string& name) {
      if (name.size() != 14 || name.rfind("PRINT-", 0) != 0 || name.substr(10) != ".PRN") return 0;
      const std::string digits = name.substr(6, 4);
      if (digits.find_first_not_of("0123456789") != std::string::npos) return 0;
      return std::stoi(digits);
    };
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/PRINTS")) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".part"), std::string::npos) << name << ", " << when;
      const int number = job_number(name);
      if (number == 0) continue;
      last = std::max(last, number);
      const std::string bytes = ReadHostFile(entry.path().string());
      EXPECT_NE(std::find(prefixes.begin(), prefixes.end(), bytes), prefixes.end())
          << name << " holds a part of a send, " << when;
      const std::string pdf =
          entry.path().string().substr(0, entry.path().string().size() - 4) + ".PDF";
      if (std::filesystem::exists(pdf)) {
        EXPECT_EQ(bytes, prefixes.back()) << name << ": a PDF of a job not ended";
        EXPECT_EQ(PdfText(pdf), "\fREPORT 1\nREPORT 2\nREPORT 3\n\f\n") << name;
      }
    }
    std::string queued = ReadHostFile(dir + "/queued");
    std::string once;
    for (int n = 1; n <= last; ++n) {
      if (std::filesystem::exists(Job(n) + ".PDF")) once += Job(n) + ".PDF\n";
    }
    EXPECT_EQ(queued, once) << "each PDF made once, in order, " << when;

    // The next job: the held one goes on, or a new one takes the next number.
    HostPrinter next(settings, PrintRenderer(), /*wait=*/true);
    next.Write("NEXT\r\n");
    next.EndJob();
    const std::string job = next.last_job();
    if (held) {
      EXPECT_EQ(job, Job(last) + ".PRN") << when;
      EXPECT_EQ(ReadHostFile(job), chart_part + "NEXT\r\n") << when;
      EXPECT_EQ(PdfText(Job(last) + ".PDF"), "\fNEXT\n\f\n") << when;
    } else {
      EXPECT_EQ(job, Job(last + 1) + ".PRN") << when;
      EXPECT_EQ(ReadHostFile(job), "NEXT\r\n") << when;
      EXPECT_EQ(PdfText(Job(last + 1) + ".PDF"), "NEXT\n\f\n") << when;
    }
  }
}

}  // namespace
}  // namespace spc::test

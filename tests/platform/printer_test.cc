// The line printer: how a job lies on paper, the settings, and the host printer's files
// with the PDF that spc-print makes of them.
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/dos_error.h"
#include "platform/printer_host.h"
#include "platform/printer_pages.h"
#include "tests/platform/printer_support.h"
#include "tests/support/test_machine.h"

namespace spc::test {
namespace {

TEST(PrinterPages, JobsLieOnSheets) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<size_t> pictures;
    // A picture sheet as {"<picture k>", its heading's lines...}.
    std::vector<std::vector<std::string>> sheets;
    std::vector<bool> headed = {};
  };
  const std::string full_line(80, 'x');
  std::string many_lines;
  for (int i = 1; i <= 67; ++i) many_lines += "L" + std::to_string(i) + "\r\n";
  std::vector<std::string> first_sheet;
  for (int i = 1; i <= 66; ++i) first_sheet.push_back("L" + std::to_string(i));
  const Case cases[] = {
      {"lines and a form feed",
       "\x12"
       "AB\r\n\r\nC\r\n\x0c",
       {},
       {{"AB", "", "C"}}},
      {"form feeds part sheets",
       "A\x0c"
       "B\x0c",
       {},
       {{"A"}, {"B"}}},
      {"sheets without a mark are left out", "A\x0c\x0c\r\n\x0c", {}, {{"A"}}},
      {"nothing printed gives one blank sheet", "\r\n\r\n", {}, {{}}},
      {"a full sheet runs on", many_lines, {}, {first_sheet, {"L67"}}},
      {"a full line runs on", full_line + "yz\r\n", {}, {{full_line, "yz"}}},
      {"carriage return prints over", "ABC\rX\r\n", {}, {{"XBC"}}},
      {"line feed alone keeps the column", "AB\nC", {}, {{"AB", "  C"}}},
      {"tab to the next eighth column", "A\tB", {}, {{"A       B"}}},
      {"a picture takes a sheet of its own", "TOP\r\n", {5, 5}, {{"TOP"}, {"<0>"}, {"<1>"}}},
      {"text after a picture starts a new sheet", "A", {0}, {{"<0>"}, {"A"}}},
      {"a report picture takes its sheet's lines as its heading",
       "HEAD\r\nSUB\r\n",
       {11},
       {{"<0>", "HEAD", "SUB"}},
       {true}},
      {"a report picture after a form feed has no heading", "A\x0c", {2}, {{"A"}, {"<0>"}}, {true}},
      {"text after a report picture starts a new sheet",
       "H\r\nB",
       {3},
       {{"<0>", "H"}, {"B"}},
       {true}},
      {"only the report picture is headed",
       "A\r\nB\r\n",
       {3, 6},
       {{"A"}, {"<0>"}, {"<1>", "B"}},
       {false, true}},
  };
  for (const Case& c : cases) {
    const std::vector<PrintedPage> pages = LayOutJob(c.bytes, c.pictures, c.headed);
    std::vector<std::vector<std::string>> got;
    for (const PrintedPage& p : pages) {
      if (p.picture >= 0) {
        got.push_back({"<" + std::to_string(p.picture) + ">"});
        got.back().insert(got.back().end(), p.lines.begin(), p.lines.end());
      } else {
        got.push_back(p.lines);
      }
    }
    EXPECT_EQ(got, c.sheets) << c.name;
  }
}

TEST(PrinterSettingsFile, LinesNameWhereJobsGo) {
  struct Case {
    const char* text;
    const char* folder;
    bool queue;
    const char* destination;
    // The DOS error code that the STATE line stands for, or 0 when the printer is in order.
    int fault;
  };
  // Between them the cases show that key names match in either case, blanks around the equals sign
  // and a trailing CR do no harm, and # starts a comment. An empty FOLDER keeps the default
  // PRINTS, and a line without an equals sign is passed over.
  const Case cases[] = {
      {"", "PRINTS", false, "", 0},
      {"folder = /tmp/out\nqueue=lp\ndestination=Office_2\n", "/tmp/out", true, "Office_2", 0},
      {"QUEUE=NO  # keep them here\nSTATE=offline\n", "PRINTS", false, "", dos::kDeviceTimeout},
      {"STATE=NOPAPER\r\n", "PRINTS", false, "", dos::kOutOfPaper},
      {"STATE=FAULT\n", "PRINTS", false, "", dos::kDeviceFault},
      // A destination that could be taken for an option or holds odd characters is dropped.
      {"QUEUE=LP\nDESTINATION=-oraw\n", "PRINTS", true, "", 0},
      {"DESTINATION=a;rm -rf x\nFOLDER=\nnonsense\n", "PRINTS", false, "", 0},
  };
  for (const Case& c : cases) {
    const PrinterSettings s = ParsePrinterSettings(c.text);
    EXPECT_EQ(s.folder, c.folder) << c.text;
    EXPECT_EQ(s.queue, c.queue) << c.text;
    EXPECT_EQ(s.destination, c.destination) << c.text;
    EXPECT_EQ(s.fault, c.fault) << c.text;
  }
}

TEST(MemoryPrinterFaults, AFailedCallPrintsNothing) {
  MemoryPrinter p;
  // The next two calls fail and the third goes through, so the job must hold "B" alone, with no
  // trace of the two refused "A" writes.
  p.Fail(dos::kOutOfPaper, 2);
  for (int i = 0; i < 2; ++i) {
    try {
      p.Write("A");
      ADD_FAILURE() << "no fault";
    } catch (const DosError& e) {
      EXPECT_EQ(e.code(), dos::kOutOfPaper);
    }
  }
  p.Write("B");
  p.EndJob();
  ASSERT_EQ(p.jobs().size(), 1u);
  EXPECT_EQ(p.jobs()[0].bytes, "B");
  EXPECT_EQ(p.failures(), 2);
}

// Gives each test a scratch directory with a settings file in it. The printer is built by the test
// itself, so a test can change the settings before or after that.
class HostPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeScratchDir();
    settings = dir + "/PRINTER";
    // The PRINTS folder is only named here and not created; the printer has to make it when the
    // first job needs it.
    Settings("FOLDER=" + dir + "/PRINTS\n");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Replaces the whole file, so a text must repeat the FOLDER line to keep it. The temporary
  // stream closes at the end of the statement, which puts the text on disk before the printer's
  // next call.
  void Settings(const std::string& text) { std::ofstream(settings) << text; }
  std::string dir;
  std::string settings;
};

TEST_F(HostPrinterTest, JobKeepsItsBytesAndGetsAPdf) {
  // The test opens the PDF as soon as EndJob returns, so the printer has to wait for the helper.
  HostPrinter p(settings, PrintRenderer(), /*wait=*/true);
  const std::string bytes =
      "\x12"
      "FIRST \xC9\xCD\xBB LINE\r\nSECOND\r\n\x0c"
      "NEXT SHEET\r\n\x0c";
  // The first 10 bytes end right after the three box characters, in the middle of a line; both
  // writes must still land in one job, byte for byte.
  p.Write(bytes.substr(0, 10));
  p.Write(bytes.substr(10));
  p.EndJob();
  const std::string job = p.last_job();
  EXPECT_EQ(job, dir + "/PRINTS/PRINT-0001.PRN");
  EXPECT_EQ(ReadHostFile(job), bytes);
  // Cuts the 4 characters of ".PRN" to get the PDF's name. pdftotext ends every page with a form
  // feed, so the last one stands on a line of its own and shows as the closing "\f\n".
  const std::string text = PdfText(job.substr(0, job.size() - 4) + ".PDF");
  // The box characters come out as themselves; each form feed starts a sheet.
  EXPECT_EQ(text, "FIRST \u2554\u2550\u2557 LINE\nSECOND\n\fNEXT SHEET\n\f\n");

  // The next job takes the next number.
  p.Write("AGAIN\r\n");
  p.EndJob();
  EXPECT_EQ(p.last_job(), dir + "/PRINTS/PRINT-0002.PRN");
}

TEST_F(HostPrinterTest, ScreenPrintIsAPictureSheetWithAPng) {
  HostPrinter p(settings, PrintRenderer(), /*wait=*/true);
  Bitmap screen(640, 200);
  for (int x = 0; x < 640; ++x) screen.set(x, 100, 1);
  p.PrintScreen(screen);
  // The form feed right after the picture must not add a blank sheet. The picture sheet has no
  // text, so only its closing form feed is seen, in front of "AFTER".
  p.Write(
      "\x0c"
      "AFTER\r\n");
  p.EndJob();
  const std::string base = dir + "/PRINTS/PRINT-0001";
  EXPECT_TRUE(std::filesystem::exists(base + "-1.PNG"));
  EXPECT_FALSE(std::filesystem::exists(base + "-1.PBM")) << "the helper's input is removed";
  EXPECT_EQ(PdfText(base + ".PDF"), "\fAFTER\n\f\n") << "a picture sheet, then the text sheet";
}

TEST_F(HostPrinterTest, AJobKeptForTheNextProgramGoesOnThere) {
  Bitmap screen(640, 200);
  for (int x = 0; x < 640; ++x) screen.set(x, 50, 1);
  {
    // The report program's batch chart: the screen print and ten empty lines, then a start.
    HostPrinter chart(settings, PrintRenderer(), /*wait=*/true);
    chart.PrintScreen(screen);
    chart.Write("\r\n\r\n");
    // Called before EndJob, this makes EndJob put the job aside instead of finishing it, so
    // last_job() stays empty and the number 0001 remains in use.
    chart.KeepJobForNextProgram();
    chart.EndJob();
    EXPECT_EQ(chart.last_job(), "") << "no job ended";
  }
  // A second printer on the same folder stands for the next program. It must find the held job
  // there and add its own bytes to PRINT-0001, then remove the HELD-JOB entry so that a later job
  // does not join it too.
  HostPrinter report(settings, PrintRenderer(), /*wait=*/true);
  report.Write("REPORT\r\n\x0c");
  report.EndJob();
  const std::string base = dir + "/PRINTS/PRINT-0001";
  EXPECT_EQ(report.last_job(), base + ".PRN");
  EXPECT_EQ(ReadHostFile(base + ".PRN"), "\r\n\r\nREPORT\r\n\x0c");
  EXPECT_TRUE(std::filesystem::exists(base + "-1.PNG")) << "the chart's picture is in the job";
  EXPECT_EQ(PdfText(base + ".PDF"), "\fREPORT\n\f\n") << "the picture sheet, then the text";
  EXPECT_FALSE(std::filesystem::exists(dir + "/PRINTS/PRINT-0002.PRN"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/PRINTS/HELD-JOB"));

  // A held job whose file is gone is forgotten.
  HostPrinter held(settings, PrintRenderer(), /*wait=*/true);
  held.Write("X");
  held.KeepJobForNextProgram();
  held.EndJob();
  std::filesystem::remove(dir + "/PRINTS/PRINT-0002.PRN");
  HostPrinter next(settings, PrintRenderer(), /*wait=*/true);
  next.Write("Y");
  next.EndJob();
  EXPECT_EQ(ReadHostFile(next.last_job()), "Y");
}

TEST_F(HostPrinterTest, StateSettingReportsAFaultUntilPutRight) {
  HostPrinter p(settings, PrintRenderer(), /*wait=*/true);
  // The settings change after the printer was built, so this passes only if Write looks at the
  // file again; the same holds for putting the state right below.
  Settings("FOLDER=" + dir + "/PRINTS\nSTATE=OFFLINE\n");
  try {
    p.Write("A");
    ADD_FAILURE() << "an off-line printer took bytes";
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), dos::kDeviceTimeout);
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/PRINTS/PRINT-0001.PRN"));
  Settings("FOLDER=" + dir + "/PRINTS\n");
  p.Write("A");
  p.EndJob();
  EXPECT_EQ(ReadHostFile(p.last_job()), "A");
}

TEST_F(HostPrinterTest, QueueSettingHandsThePdfToLp) {
  // A stand-in lp on the PATH writes down what it was given.
  const std::string bin = dir + "/bin";
  std::filesystem::create_directory(bin);
  std::ofstream(bin + "/lp") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << dir << "/lp-args\n";
  std::filesystem::permissions(bin + "/lp", std::filesystem::perms::owner_all);
  // Copied into a string because setenv may invalidate the pointer that getenv gave. The old value
  // is put back after EndJob, as PATH is shared by all tests in this process.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", (bin + ":" + path).c_str(), 1);
  Settings("FOLDER=" + dir + "/PRINTS\nQUEUE=LP\nDESTINATION=Office_2\n");
  HostPrinter p(settings, PrintRenderer(), /*wait=*/true);
  p.Write("QUEUED\r\n\x0c");
  p.EndJob();
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(ReadHostFile(dir + "/lp-args"), "-d\nOffice_2\n" + dir + "/PRINTS/PRINT-0001.PDF\n");
}

TEST_F(HostPrinterTest, UnwritableFolderIsADeviceFault) {
  // A plain file where a parent folder is needed makes the creation fail even for root, whom
  // permission bits would not stop.
  std::ofstream(dir + "/BLOCKED") << "a file, not a folder";
  Settings("FOLDER=" + dir + "/BLOCKED/PRINTS\n");
  HostPrinter p(settings, PrintRenderer(), /*wait=*/true);
  try {
    p.Write("A");
    ADD_FAILURE() << "no fault";
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), dos::kDeviceFault);
  }
}

}  // namespace
}  // namespace spc::test

namespace spc::test {
namespace {

// A disk that fills up in the middle of a line: the part written goes again, so that the F10
// retry does not print the start of the line twice.
TEST_F(HostPrinterTest, ALineCutShortByAFullDiskIsTakenBack) {
  HostPrinter p(settings, PrintRenderer(), /*wait=*/false);
  p.WaitForRendererAtEnd();  // the folder goes when the test ends
  p.Write("FIRST LINE\r\n");
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 20;  // the job may grow by 8 bytes more
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int code = 0;
  try {
    p.Write("A LINE TOO LONG FOR THE DISK\r\n");
  } catch (const DosError& e) {
    code = e.code();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_NE(code, 0);
  p.Write("A LINE TOO LONG FOR THE DISK\r\n");  // the retry
  p.EndJob();
  EXPECT_EQ(ReadHostFile(p.last_job()), "FIRST LINE\r\nA LINE TOO LONG FOR THE DISK\r\n");
}

}  // namespace
}  // namespace spc::test

namespace spc::test {
namespace {

// The printer's own files stay inside its folder and are never reached through a link, and a
// settings or state file that is a named pipe fails at once.
class PrinterFilesTest : public HostPrinterTest {
 protected:
  std::string Prints() const { return dir + "/PRINTS"; }
  // A file outside the folder that a planted name points at.
  std::string Victim() {
    const std::string victim = dir + "/VICTIM";
    std::ofstream(victim) << "KEEP ME";
    return victim;
  }
  static Bitmap Screen() {
    Bitmap screen(640, 200);
    for (int x = 0; x < 640; ++x) screen.set(x, 20, 1);
    return screen;
  }
  // The batch chart's job: a screen print and lines, held, then the capability report;
  // `opened` runs once the job has its number, `held` before it is held.
  void ChartAndReport(const std::function<void()>& opened, const std::function<void()>& held) {
    {
      HostPrinter chart(settings, PrintRenderer(), /*wait=*/true);
      chart.Write("");
      opened();
      chart.PrintScreen(Screen());
      chart.Write("\r\n\r\n");
      held();
      chart.KeepJobForNextProgram();
      chart.EndJob();
    }
    HostPrinter report(settings, PrintRenderer(), /*wait=*/true);
    report.Write("REPORT\r\n\x0c");
    report.EndJob();
  }
};

TEST_F(PrinterFilesTest, AHeldJobNamesOnlyAJobOfTheFolder) {
  std::filesystem::create_directory(Prints());
  const std::string outside = dir + "/OUTSIDE.PRN";
  const std::string victim = Victim();
  struct Case {
    const char* what;
    std::string held;  // the text of HELD-JOB
  };
  const Case cases[] = {
      {"a path outside the folder", outside + "\n1\n0\n"},
      {"a way out of the folder", "../OUTSIDE.PRN\n1\n0\n"},
      {"a job name with a way out", "PRINT-0001.PRN/../../OUTSIDE.PRN\n1\n0\n"},
      {"a picture outside the folder",
       Prints() + "/PRINT-0001.PRN\n0\n1\n--picture\n0\n" + victim + "\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(Prints());
    std::filesystem::create_directory(Prints());
    std::ofstream(outside) << "X";
    std::ofstream(Prints() + "/PRINT-0001.PRN") << "";
    std::ofstream(Prints() + "/HELD-JOB") << c.held;
    HostPrinter p(settings, PrintRenderer(), /*wait=*/true);
    p.Write("Y\r\n");
    p.EndJob();
    EXPECT_EQ(ReadHostFile(outside), "X") << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir + "/OUTSIDE.PDF")) << c.what;
    EXPECT_TRUE(ReadHostFile(victim) == "KEEP ME") << c.what;
    EXPECT_EQ(p.last_job().substr(0, Prints().size()), Prints()) << c.what;
    EXPECT_EQ(PdfText(p.last_job().substr(0, p.last_job().size() - 4) + ".PDF"), "Y\n\f\n")
        << c.what;
    EXPECT_FALSE(std::filesystem::exists(Prints() + "/HELD-JOB")) << c.what;
  }
}

TEST_F(PrinterFilesTest, NoFileOfTheJobIsWrittenThroughALink) {
  enum When { kBeforeJob, kOpened, kHeld };
  struct Case {
    const char* name;  // in the folder, a link to the victim
    When when;         // planted before the job, once it has its number, or before the hold
  };
  const Case cases[] = {
      {"PRINT-0001-1.PBM", kOpened}, {"PRINT-0001-1.PNG", kHeld}, {"PRINT-0001.PDF.part", kHeld},
      {"PRINT-0001.PDF", kHeld},     {"HELD-JOB", kHeld},         {"LAST-JOB", kBeforeJob},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(Prints());
    std::filesystem::create_directory(Prints());
    const std::string victim = Victim();
    const std::string link = Prints() + "/" + c.name;
    auto plant = [&](When when) {
      return [&, when] {
        if (c.when == when) std::filesystem::create_symlink(victim, link);
      };
    };
    plant(kBeforeJob)();
    ChartAndReport(plant(kOpened), plant(kHeld));
    EXPECT_TRUE(ReadHostFile(victim) == "KEEP ME") << c.name;
    const std::string base = Prints() + "/PRINT-0001";
    EXPECT_EQ(ReadHostFile(base + ".PRN"), "\r\n\r\nREPORT\r\n\x0c") << c.name;
    EXPECT_EQ(PdfText(base + ".PDF"), "\fREPORT\n\f\n") << c.name;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(base + "-1.PNG")))
        << c.name;
  }
}

void NoteAlarm(int) {}

TEST_F(PrinterFilesTest, ANamedPipeAsSettingsOrHeldJobFailsAtOnce) {
  // Were the printer to wait on the pipe, the alarm ends the wait and the print goes on.
  struct sigaction alarm {};
  alarm.sa_handler = NoteAlarm;
  sigemptyset(&alarm.sa_mask);
  struct sigaction old {};
  ::sigaction(SIGALRM, &alarm, &old);
  const char* const kPipes[] = {"PRINTER", "PRINTS/HELD-JOB"};
  for (const char* pipe : kPipes) {
    std::filesystem::remove_all(Prints());
    std::filesystem::create_directory(Prints());
    std::filesystem::remove(settings);
    if (std::string(pipe) != "PRINTER") Settings("FOLDER=" + Prints() + "\n");
    ASSERT_EQ(::mkfifo((dir + "/" + pipe).c_str(), 0600), 0) << pipe;
    HostPrinter p(dir + "/PRINTER", PrintRenderer(), /*wait=*/true);
    int code = 0;
    ::alarm(2);
    try {
      p.Write("A\r\n");
    } catch (const DosError& e) {
      code = e.code();
    }
    ::alarm(0);
    EXPECT_EQ(code, dos::kDeviceFault) << pipe;
    std::filesystem::remove(dir + "/" + pipe);
  }
  ::sigaction(SIGALRM, &old, nullptr);
}

}  // namespace
}  // namespace spc::test

namespace spc::test {
namespace {

TEST_F(HostPrinterTest, TheNextNumberComesFromLastJobWhileItHolds) {
  struct Case {
    const char* what;
    std::vector<int> jobs;  // byte files in the folder
    const char* last_job;   // LAST-JOB's text, or nullptr for none
    int next;
  };
  const Case cases[] = {
      {"no number kept: the folder is read", {1, 2, 3}, nullptr, 4},
      {"the number kept", {1, 2, 3}, "0003\n", 4},
      {"a number kept before another session's job", {1, 2, 3}, "0002\n", 4},
      {"the job kept is gone", {1, 2, 3}, "0007\n", 4},
      {"garbled", {1, 2, 3}, "x7\n", 4},
      {"cut short", {1, 2, 3}, "0003", 4},
      // A job made by hand beyond the number kept is not looked for.
      {"the folder is not read", {1, 2, 3, 9}, "0003\n", 4},
  };
  for (const Case& c : cases) {
    const std::string prints = dir + "/PRINTS";
    std::filesystem::remove_all(prints);
    std::filesystem::create_directory(prints);
    for (int n : c.jobs) {
      char name[32];
      std::snprintf(name, sizeof name, "/PRINT-%04d.PRN", n);
      std::ofstream(prints + name) << "OLD";
    }
    if (c.last_job) std::ofstream(prints + "/LAST-JOB") << c.last_job;
    HostPrinter p(settings, PrintRenderer(), /*wait=*/true);
    p.Write("NEW\r\n");
    p.EndJob();
    char expected[32];
    std::snprintf(expected, sizeof expected, "/PRINT-%04d.PRN", c.next);
    EXPECT_EQ(p.last_job(), prints + expected) << c.what;
    EXPECT_EQ(ReadHostFile(p.last_job()), "NEW\r\n") << c.what;
    EXPECT_EQ(ReadHostFile(prints + "/LAST-JOB"), std::string(expected).substr(7, 4) + "\n")
        << c.what;
  }
}

}  // namespace
}  // namespace spc::test

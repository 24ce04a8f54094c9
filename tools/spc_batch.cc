// spc-batch [--volume A-J] DIR: batch reporting of the data set in DIR without a terminal.
// It runs the data manager headless in DIR on the key script a user would type (the volume
// changed if asked, product menu option 7, then out to the shell), follows the chain's jobs in
// the printer's folder, and lists the PDFs of the jobs it made once every one is there (the
// end of a headless run waits for the session's renderer). The cases the package would leave
// waiting on a screen (no data set, a session on it already, an empty volume, a printer that
// reports a fault) end it at once with one line on standard error.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "basic/list_input.h"
#include "manager/reporting/report_data.h"
#include "manager/state/current_records.h"
#include "manager/state/manager_state.h"
#include "platform/dos_files.h"
#include "platform/headless.h"
#include "platform/host_fs.h"
#include "platform/pc.h"
#include "platform/printer_host.h"
#include "platform/trap.h"
#include "store/file_names.h"
#include "tools/tool_options.h"

namespace spc {
namespace {

constexpr char kName[] = "spc-batch";
constexpr char kUsage[] =
    "usage: spc-batch [--volume A-J] DIR\n"
    "       spc-batch --help | --version\n"
    "\n"
    "spc-batch: batch reporting of the data set in DIR (the directory of SP.DAT) without a\n"
    "terminal: the chart and capability report of every characteristic of the volume, one\n"
    "print job each. Progress goes to standard error; the PDF of each job made is printed on\n"
    "standard output, one a line, once every one is there.\n"
    "\n"
    "  --volume A-J  the volume to report (default: A, the volume a session starts on)\n"
    "  --help        print this and exit\n"
    "  --version     print the package's version and exit\n"
    "\n"
    "Exit status: 0 when every job's PDF is there; 1 with a one-line reason (no SP.DAT, the\n"
    "data set in use by another session, a volume without products, a failed printer, a\n"
    "failed run); 2 for a bad command line.\n";

// Ends the tool with one line on standard error.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Any failure of the store code while the tool looks at the data set ends the tool.
class RefusingTrap : public ErrorTrap {
 public:
  TrapAction Handle(int place, int code) override {
    throw Refusal("cannot read the data set: DOS error " + std::to_string(code) + " at place " +
                  std::to_string(place));
  }
};

class NoPrograms : public ProgramHost {
 public:
  bool ProgramExists(const std::string&) override { return false; }
};

std::string SelfDir() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  return path.substr(0, path.find_last_of('/'));
}

// The data set as the data manager finds it in the current directory, read with its own
// store code and the same mapping of DOS names.
class DataSet {
 public:
  explicit DataSet(const std::string& volume)
      : files_(posix_, DriveMap::FromEnvironment()),
        pc_(front_end_, files_, host_, HostDate, std::nullopt, {}) {
    s_.trap = &trap_;
    s_.shared.family_code = "IRX";
    s_.shared.volume_letter = volume;
  }

  // SP.DAT's data root; a missing file is refused.
  void ReadSystemParameters() {
    if (!files_.Exists("SP.DAT")) throw Refusal("no SP.DAT here: not the directory of a data set");
    std::vector<std::string> items = ReadListItems(files_.ReadFile("SP.DAT"), 4);
    if (items.size() < 4) throw Refusal("SP.DAT is not whole (fewer than four items)");
    s_.shared.data_root = items[0];
  }

  // The session's lock on the data, taken here so that the programs started inherit it and
  // no other session can come between this check and their start.
  void Lock() {
    const Volume v = VolumeOf(s_.shared);
    if (!files_.Exists(FamilyDirName(v))) return;  // no data yet: nothing to keep apart
    const SessionLock lock = files_.LockSessionDir(FamilyDirName(v));
    if (lock.outcome == SessionLock::Outcome::kOtherSession)
      throw Refusal("the data set is in use by another session");
    if (lock.outcome == SessionLock::Outcome::kFailed)
      throw Refusal("cannot lock the data set: " + lock.reason);
  }

  int Products() {
    const std::string library = LibraryFileName(VolumeOf(s_.shared));
    if (!files_.Exists(library)) return 0;
    const size_t bytes = files_.ReadFile(library).size();
    return static_cast<int>((bytes + kProductRecordLength / 2) / kProductRecordLength);
  }

  // The characteristics the walk will report, for the progress: those of the latest study
  // not deleted of each product with at least two valid samples in the default range.
  int ReportsToMake(int products) {
    SharedBlock& b = s_.shared;
    b.product_count = static_cast<int16_t>(products);
    int reports = 0;
    OpenLibrary(pc_, s_);
    for (int p = 1; p <= products; ++p) {
      b.product_number = static_cast<int16_t>(p);
      ReadProduct(pc_, s_);
      b.study_number = b.study_count;
      while (b.study_count > 0 && IsDeletedStudy(pc_, s_, b.study_number)) {
        --b.study_count;
        b.study_number = b.study_count;
      }
      if (b.study_count <= 0) continue;
      OpenCharacteristicFile(pc_, s_);
      for (int k = 1; k <= b.characteristic_count; ++k) {
        b.characteristic_number = static_cast<int16_t>(k);
        ReadCharacteristic(pc_, s_);
        b.range_chosen = 0;
        DefaultSampleRange(pc_, s_);
        if (s_.sample_count > 0 && CountNonDeleted(pc_, s_) >= 2) ++reports;
      }
    }
    files_.CloseAll();
    return reports;
  }

 private:
  PosixFs posix_;
  DosFiles files_;
  HeadlessFrontEnd front_end_;
  NoPrograms host_;
  RefusingTrap trap_;
  Pc pc_;
  ManagerState s_;
};

// The printer's folder as the PRINTER settings name it, and the fault it reports, if any.
PrinterSettings ReadPrinterSettings() {
  std::FILE* f = std::fopen("PRINTER", "rb");
  if (!f) return {};
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  return ParsePrinterSettings(text);
}

// The number of a job's byte file name (PRINT-0042.PRN), or 0.
int JobNumber(const std::string& name) {
  if (name.size() < 14 || name.rfind("PRINT-", 0) != 0 || name.substr(name.size() - 4) != ".PRN")
    return 0;
  int n = 0;
  for (char c : name.substr(6, name.size() - 10)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The numbers of the jobs in the folder above `after`, in order.
std::vector<int> JobsAfter(const std::string& folder, int after) {
  std::vector<int> jobs;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const int n = JobNumber(entry.path().filename().string());
    if (n > after) jobs.push_back(n);
  }
  std::sort(jobs.begin(), jobs.end());
  return jobs;
}

std::string JobFile(const std::string& folder, int n, const char* ending) {
  char name[32];
  std::snprintf(name, sizeof name, "PRINT-%04d.%s", n, ending);
  return folder + "/" + name;
}

bool Exists(const std::string& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

// The progress on standard error: a bar with the count and the time left on a terminal, a
// plain line now and then elsewhere (a log).
class Progress {
 public:
  explicit Progress(int total)
      : total_(total), bar_(::isatty(2) != 0), start_(std::chrono::steady_clock::now()) {}

  void Show(int jobs, int pdfs, bool last = false) {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - start_).count();
    if (!last && jobs == shown_jobs_ && pdfs == shown_pdfs_) return;
    if (!bar_ && !last && seconds - shown_at_ < 2) return;
    shown_jobs_ = jobs;
    shown_pdfs_ = pdfs;
    shown_at_ = seconds;
    const int total = std::max({total_, jobs, 1});
    // Each report counts twice: its job made, then its PDF rendered.
    const double done = std::min(1.0, (jobs + pdfs) / (2.0 * total));
    std::string left = "--";
    if (done > 0 && !last)
      left = std::to_string(static_cast<int>(seconds * (1 - done) / done + 0.5)) + " s";
    if (last) left = "0 s";
    char line[160];
    if (bar_) {
      constexpr int kWidth = 30;
      const int filled = static_cast<int>(done * kWidth);
      std::string bar(static_cast<size_t>(filled), '#');
      bar.resize(kWidth, '.');
      std::snprintf(line, sizeof line, "\r%s [%s] %d/%d reports, %d PDFs, %s left ", kName,
                    bar.c_str(), jobs, total_, pdfs, left.c_str());
      std::fputs(line, stderr);
      if (last) std::fputs("\n", stderr);
    } else {
      std::snprintf(line, sizeof line, "%s: %d/%d reports, %d PDFs, %.0f s\n", kName, jobs, total_,
                    pdfs, seconds);
      std::fputs(line, stderr);
    }
    std::fflush(stderr);
  }

 private:
  int total_;
  bool bar_;
  std::chrono::steady_clock::time_point start_;
  int shown_jobs_ = -1;
  int shown_pdfs_ = -1;
  double shown_at_ = -100;
};

// A file that holds what the run writes on one of its outputs.
int ScratchFile() {
  char name[] = "/tmp/spc-batch-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) throw Refusal(std::string("cannot make a scratch file: ") + std::strerror(errno));
  ::unlink(name);
  return fd;
}

std::string ReadAll(int fd) {
  std::string text;
  char buf[8192];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  return text;
}

// Row `row` (from 1) of a screen dump, its trailing blanks cut.
std::string DumpRow(const std::string& dump, int row) {
  size_t at = 0;
  for (int r = 1; r < row && at != std::string::npos; ++r) {
    at = dump.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos || at >= dump.size()) return "";
  std::string line = dump.substr(at, dump.find('\n', at) - at);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(" \n"));
  text.erase(text.find_last_not_of(" \n") + 1);
  return text;
}

// Why a run that did not end at the shell stopped, from its last screen and its messages.
std::string ReasonOfFailedRun(int status, const std::string& screen, const std::string& errors) {
  const std::string bottom = DumpRow(screen, 25);
  if (bottom.find("DEVICE ERROR") != std::string::npos ||
      bottom.find("OUT OF PAPER") != std::string::npos)
    return "the printer failed: " + Trimmed(bottom);
  if (screen.find("NO PRODUCTS IN SELECTED VOLUME") != std::string::npos)
    return "the volume has no products";
  if (screen.find("IN USE BY ANOTHER SESSION") != std::string::npos)
    return "the data set is in use by another session";
  std::string last = Trimmed(errors);
  last = last.substr(last.find_last_of('\n') + 1);
  return "the batch ended with status " + std::to_string(status) +
         (last.empty() ? "" : ": " + last);
}

// The key script of the batch: the volume changed (its label kept), option 7, and once the
// walk is back at the product menu, out to the package menu and from there to the shell.
std::string BatchKeys(const std::optional<std::string>& volume) {
  std::string keys;
  if (volume) keys += "\"4\" Enter \"" + *volume + "\" Enter Enter ";
  return keys + "\"7\" Enter F10 Y 0";
}

int Run(const std::optional<std::string>& volume, const std::string& dir) {
  if (::chdir(dir.c_str()) != 0) throw Refusal(dir + ": " + std::strerror(errno));
  int products = 0;
  int reports = 0;
  {
    DataSet data(volume.value_or("A"));
    data.ReadSystemParameters();
    data.Lock();
    products = data.Products();
    if (products <= 0) throw Refusal("volume " + volume.value_or("A") + " has no products");
    reports = data.ReportsToMake(products);
  }
  const PrinterSettings printer = ReadPrinterSettings();
  if (printer.fault == 24) throw Refusal("the printer is off line (PRINTER: STATE=OFFLINE)");
  if (printer.fault == 27) throw Refusal("the printer is out of paper (PRINTER: STATE=NOPAPER)");
  if (printer.fault) throw Refusal("the printer reports a fault (PRINTER: STATE=FAULT)");
  std::error_code ec;
  const std::string folder = std::filesystem::absolute(printer.folder, ec).lexically_normal();
  const std::vector<int> before = JobsAfter(folder, 0);
  const int last_before = before.empty() ? 0 : before.back();

  const std::string manager = SelfDir() + "/IRX-MAN";
  const std::string keys = BatchKeys(volume);
  const int screen = ScratchFile();
  const int errors = ScratchFile();
  const pid_t child = ::fork();
  if (child < 0) throw Refusal(std::string("cannot start IRX-MAN: ") + std::strerror(errno));
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(screen, 1);
    ::dup2(errors, 2);
    // Headless all the way, whatever the caller's environment says of a terminal.
    ::unsetenv("SPC_GRAPHICS");
    std::vector<std::string> args = {manager, "--keys", keys, "--dump"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::fprintf(stderr, "%s: cannot start %s: %s\n", kName, manager.c_str(), std::strerror(errno));
    ::_exit(127);
  }

  // The chain runs in one process (each program starts the next in its place); the jobs it
  // makes and their PDFs are followed in the printer's folder meanwhile.
  Progress progress(reports);
  int status = 0;
  size_t rendered = 0;  // the renderer takes the jobs in order: the PDFs before are there
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) break;
    const std::vector<int> jobs = JobsAfter(folder, last_before);
    while (rendered < jobs.size() && Exists(JobFile(folder, jobs[rendered], "PDF"))) ++rendered;
    progress.Show(static_cast<int>(jobs.size()), static_cast<int>(rendered));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  const std::string screen_text = ReadAll(screen);
  const std::string error_text = ReadAll(errors);
  ::close(screen);
  ::close(errors);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const std::vector<int> jobs = JobsAfter(folder, last_before);
  int pdfs = 0;
  for (int n : jobs) pdfs += Exists(JobFile(folder, n, "PDF")) ? 1 : 0;
  progress.Show(static_cast<int>(jobs.size()), pdfs, true);
  if (code != 0) throw Refusal(ReasonOfFailedRun(code, screen_text, error_text));
  for (int n : jobs) {
    if (!Exists(JobFile(folder, n, "PDF")))
      throw Refusal("the printer failed: no PDF for " + JobFile(folder, n, "PRN"));
  }
  for (int n : jobs) std::printf("%s\n", JobFile(folder, n, "PDF").c_str());
  return 0;
}

bool IsVolumeLetter(const std::string& v) {
  return v.size() == 1 && ((v[0] >= 'A' && v[0] <= 'J') || (v[0] >= 'a' && v[0] <= 'j'));
}

}  // namespace
}  // namespace spc

int main(int argc, char** argv) {
  using namespace spc;
  // --volume and its letter are this tool's own; the standard options see the rest.
  std::optional<std::string> volume;
  std::vector<std::string> plain;
  std::vector<char*> others = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--volume") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: --volume needs a letter A to J\n%s", kName, kUsage);
        return 2;
      }
      volume = argv[++i];
      continue;
    }
    others.push_back(argv[i]);
    if (a.empty() || a[0] != '-') plain.push_back(a);
  }
  if (std::optional<int> status =
          ToolOptions(static_cast<int>(others.size()), others.data(), kName, kUsage)) {
    return *status;
  }
  if (volume && !IsVolumeLetter(*volume)) {
    std::fprintf(stderr, "%s: --volume takes a letter A to J, not '%s'\n%s", kName, volume->c_str(),
                 kUsage);
    return 2;
  }
  if (plain.size() != 1) {
    std::fprintf(stderr, "%s: one directory, the data set's, is needed\n%s", kName, kUsage);
    return 2;
  }
  if (volume)
    (*volume)[0] = static_cast<char>(std::toupper(static_cast<unsigned char>((*volume)[0])));
  // A reader of the list that goes away does not stop the run before its PDFs are there.
  ::signal(SIGPIPE, SIG_IGN);
  try {
    return Run(volume, plain[0]);
  } catch (const Refusal& e) {
    std::fprintf(stderr, "%s: %s\n", kName, e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", kName, e.what());
    return 1;
  }
}

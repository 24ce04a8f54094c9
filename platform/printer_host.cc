/*
 * Stores a print job as a byte file in a folder and starts a helper program on it once the job
 * ends. Write and PrintScreen read the settings afresh, throw if a fault is set there, and open or
 * resume a job only when none is open. Text goes to the .PRN file through Append; pictures become
 * PBM files beside it, recorded with the byte count reached. EndJob closes the file, then either
 * runs the helper through Spawn or saves the job's state for the next OpenJob on that folder.
 */
#include "platform/printer_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/dos_error.h"

namespace spc {
namespace {

constexpr char kJobPrefix[] = "PRINT-";
constexpr char kBytesSuffix[] = ".PRN";
constexpr char kHeldJob[] = "HELD-JOB";  // a job that goes on in the next program

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string Strip(std::string_view text) {
  // The carriage return counts as blank because getline leaves it at the end of a line from a CR
  // LF file.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

bool IsQueueName(std::string_view name) {
  // The name is passed on as an argument of its own, where a leading '-' could be read as an
  // option.
  if (name.empty() || name.size() > 127 || name[0] == '-') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// A host failure as the printer reports it: no room left is paper run out, a failed
// transfer an input/output error, anything else a device fault.
[[noreturn]] void Fail(int err, const std::string& what) {
  int code = dos::kDeviceFault;
  if (err == ENOSPC || err == EDQUOT) code = dos::kOutOfPaper;
  if (err == EIO) code = dos::kDeviceIo;
  throw DosError(code, "printer: " + what);
}

// The highest job number in the folder.
int LastJobNumber(const std::string& folder) {
  int last = 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    const size_t prefix = sizeof kJobPrefix - 1;
    if (name.size() <= prefix || name.compare(0, prefix, kJobPrefix) != 0) continue;
    // Digits are read up to the first other character, so PRINT-0007.PRN and PRINT-0007-2.PBM both
    // count as 7. The bound on n stops the loop before int can overflow: the largest result is
    // 999999999.
    int n = 0;
    size_t i = prefix;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && n < 100000000)
      n = n * 10 + (name[i++] - '0');
    if (i > prefix && n > last) last = n;
  }
  ::closedir(dir);
  return last;
}

std::string JobName(const std::string& folder, int n) {
  char num[16];
  std::snprintf(num, sizeof num, "%04d", n);
  return folder + "/" + kJobPrefix + num;
}

// Runs argv without a shell, its standard streams on /dev/null. wait: until it ends;
// otherwise it runs on by itself (a grandchild, so that no zombie is left behind).
void Spawn(const std::vector<std::string>& args, bool wait) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto exec = [&] {
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  };
  const pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    // When waiting, the direct child becomes the helper and waitpid lasts as long as it runs.
    // Otherwise the child only forks again and exits, so waitpid returns at once and the helper
    // runs on outside this program's session.
    if (wait) exec();
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0) exec();
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

PrinterSettings ParsePrinterSettings(std::string_view text) {
  PrinterSettings s;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    const size_t hash = line.find('#');
    // The comment is cut off before '=' is looked for: "queue = lp # office" turns the queue on,
    // "# QUEUE=LP" sets nothing.
    if (hash != std::string::npos) line.erase(hash);
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = Upper(Strip(line.substr(0, eq)));
    const std::string value = Strip(line.substr(eq + 1));
    if (name == "FOLDER" && !value.empty()) {
      s.folder = value;
    } else if (name == "QUEUE") {
      s.queue = Upper(value) == "LP";
    } else if (name == "DESTINATION") {
      s.destination = IsQueueName(value) ? value : "";
    } else if (name == "STATE") {
      const std::string state = Upper(value);
      s.fault = state == "OFFLINE"   ? dos::kDeviceTimeout
                : state == "FAULT"   ? dos::kDeviceFault
                : state == "NOPAPER" ? dos::kOutOfPaper
                                     : 0;
    }
  }
  return s;
}

bool WritePbm(const std::string& path, const Bitmap& picture) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << "P4\n" << picture.width << " " << picture.height << "\n";
  // Rows are padded to whole bytes, the leftmost pixel in the highest bit: at width 10 a row takes
  // 2 bytes, and pixel 9 is bit 0x40 of the second. Pixels are only OR-ed in, so the row is
  // cleared before each use.
  const int row_bytes = (picture.width + 7) / 8;
  std::string row(static_cast<size_t>(row_bytes), '\0');
  for (int y = 0; y < picture.height; ++y) {
    std::fill(row.begin(), row.end(), '\0');
    for (int x = 0; x < picture.width; ++x) {
      if (picture.at(x, y)) row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    }
    out.write(row.data(), row_bytes);
  }
  return static_cast<bool>(out.flush());
}

HostPrinter::HostPrinter(std::string settings_file, std::string renderer, bool wait)
    : settings_file_(std::move(settings_file)), renderer_(std::move(renderer)), wait_(wait) {}

HostPrinter::~HostPrinter() {
  EndJob();
}

PrinterSettings HostPrinter::Settings() const {
  std::ifstream in(settings_file_, std::ios::binary);
  if (!in) return PrinterSettings{};
  std::ostringstream text;
  text << in.rdbuf();
  return ParsePrinterSettings(text.str());
}

void HostPrinter::OpenJob(const PrinterSettings& settings) {
  if (::mkdir(settings.folder.c_str(), 0777) != 0 && errno != EEXIST)
    Fail(errno, "cannot make " + settings.folder);
  if (ResumeHeldJob(settings)) return;
  for (int n = LastJobNumber(settings.folder) + 1;; ++n) {
    const std::string base = JobName(settings.folder, n);
    const std::string path = base + kBytesSuffix;
    // O_EXCL makes taking a number atomic: if another program creates the file first, open fails
    // with EEXIST and the loop tries the next number. The job counts as open only after this
    // succeeds, so a throw leaves none open.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      job_ = path;
      break;
    }
    if (errno != EEXIST) Fail(errno, "cannot write " + path);
  }
  job_settings_ = settings;
  written_ = 0;
  pictures_ = 0;
  picture_args_.clear();
  open_ = true;
}

// HELD-JOB holds, a line each: the job's byte file, the bytes written, the pictures, then
// each picture's offset and file.
void HostPrinter::HoldJob() {
  std::ostringstream state;
  state << job_ << '\n' << written_ << '\n' << pictures_ << '\n';
  // A picture takes three lines, its --picture flag included, so that ResumeHeldJob can put them
  // back into picture_args_ unchanged.
  for (const std::string& a : picture_args_) state << a << '\n';
  const std::string held = job_settings_.folder + "/" + kHeldJob;
  std::ofstream(held, std::ios::binary | std::ios::trunc) << state.str();
}

bool HostPrinter::ResumeHeldJob(const PrinterSettings& settings) {
  const std::string held = settings.folder + "/" + kHeldJob;
  std::ifstream in(held, std::ios::binary);
  if (!in) return false;
  std::string job, written, pictures, line;
  std::getline(in, job);
  std::getline(in, written);
  std::getline(in, pictures);
  std::vector<std::string> args;
  while (std::getline(in, line)) args.push_back(line);
  // Once read, HELD-JOB is removed, so that a later printer does not take up the same job again.
  in.close();
  ::unlink(held.c_str());
  // A held job whose byte file is gone is forgotten: the next job is numbered as usual.
  fd_ = ::open(job.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd_ < 0) return false;
  job_ = job;
  // The queue and destination read by the resuming program apply from here on, not those of the
  // program that held the job.
  job_settings_ = settings;
  written_ = static_cast<size_t>(std::strtoull(written.c_str(), nullptr, 10));
  pictures_ = std::atoi(pictures.c_str());
  picture_args_ = std::move(args);
  open_ = true;
  return true;
}

void HostPrinter::Append(std::string_view bytes) {
  // A line goes into the job whole or not at all: the retry after a fault sends it again.
  const size_t before = written_;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      // Takes a partly written line back: with 1000 bytes before and 30 of 80 written, the file
      // returns to 1000. In a newly created job the seek matters too, as truncation leaves the
      // position at 1030 and the next write would leave a gap of zeros. If truncation fails,
      // written_ still counts what stayed in the file.
      if (written_ != before && ::ftruncate(fd_, static_cast<off_t>(before)) == 0) {
        ::lseek(fd_, static_cast<off_t>(before), SEEK_SET);
        written_ = before;
      }
      Fail(err, "cannot write " + job_);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    written_ += static_cast<size_t>(n);
  }
}

void HostPrinter::Write(std::string_view bytes) {
  // A changed STATE counts from the next call on, while folder and queue stay as read when the job
  // was opened or resumed.
  const PrinterSettings settings = Settings();
  if (settings.fault) throw DosError(settings.fault, "printer");
  if (!open_) OpenJob(settings);
  Append(bytes);
}

void HostPrinter::PrintScreen(const Bitmap& screen) {
  const PrinterSettings settings = Settings();
  if (settings.fault) throw DosError(settings.fault, "printer");
  if (!open_) OpenJob(settings);
  const std::string base = job_.substr(0, job_.size() - (sizeof kBytesSuffix - 1));
  // For PRINTS/PRINT-0007.PRN the second picture is PRINTS/PRINT-0007-2.PBM. pictures_ goes up
  // only after the file is written, so a retry uses the same name.
  const std::string picture = base + "-" + std::to_string(pictures_ + 1) + ".PBM";
  if (!WritePbm(picture, screen)) Fail(errno, "cannot write " + picture);
  ++pictures_;
  picture_args_.insert(picture_args_.end(), {"--picture", std::to_string(written_), picture});
}

void HostPrinter::EndJob() {
  if (!open_) return;
  // Cleared first, so that a second call, such as the destructor's, does nothing.
  open_ = false;
  ::close(fd_);
  fd_ = -1;
  if (keep_) {
    keep_ = false;
    HoldJob();
    return;
  }
  last_job_ = job_;
  std::vector<std::string> args = {renderer_, job_};
  args.insert(args.end(), picture_args_.begin(), picture_args_.end());
  if (job_settings_.queue) {
    args.push_back("--queue");
    if (!job_settings_.destination.empty()) {
      args.push_back("--destination");
      args.push_back(job_settings_.destination);
    }
  }
  Spawn(args, wait_);
}

std::unique_ptr<Printer> MakeHostPrinter(const std::string& program_dir) {
  return std::make_unique<HostPrinter>("PRINTER", program_dir + "/spc-print", false);
}

}  // namespace spc

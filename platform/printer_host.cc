#include "platform/printer_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/dos_error.h"

namespace spc {
namespace {

constexpr char kJobPrefix[] = "PRINT-";
constexpr char kBytesSuffix[] = ".PRN";
constexpr char kHeldJob[] = "HELD-JOB";      // a job that goes on in the next program
constexpr char kLastJob[] = "LAST-JOB";      // the number of the last job made
constexpr size_t kMostStateBytes = 1 << 16;  // HELD-JOB, LAST-JOB and PRINTER are small
constexpr int kMostPictures = 1000;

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

// A small file the printer keeps or is given: none when there is no such file, or (not_a_file)
// when it is no regular file (a named pipe, a device, or a link where links are not followed),
// which is not waited on.
std::optional<std::string> ReadStateFile(const std::string& path, bool follow_links,
                                         bool& not_a_file) {
  not_a_file = false;
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    not_a_file = errno == ELOOP || errno == ENXIO;
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    not_a_file = true;
    return std::nullopt;
  }
  std::string text(std::min(static_cast<size_t>(st.st_size), kMostStateBytes), '\0');
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(done);
  return text;
}

// As above, and a file that is no regular file is a device fault at once.
std::optional<std::string> ReadStateFileOrFail(const std::string& path, bool follow_links) {
  bool not_a_file = false;
  std::optional<std::string> text = ReadStateFile(path, follow_links, not_a_file);
  if (not_a_file) Fail(EINVAL, path + " is not a file");
  return text;
}

// Makes a new file of the printer: never through a link, never over a file there (a name
// already taken is removed first, which removes a link itself and not what it points at).
int CreateFresh(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  }
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Replaces a state file whole: a new file renamed over the old, so that a program killed on
// the way leaves the old state or the new one, never half of it.
bool ReplaceFile(const std::string& path, std::string_view text) {
  const std::string fresh = path + ".NEW";
  const int fd = CreateFresh(fresh);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, text);
  const int err = errno;
  ::close(fd);
  if (!written || ::rename(fresh.c_str(), path.c_str()) != 0) {
    const int rename_err = errno;
    ::unlink(fresh.c_str());
    errno = written ? rename_err : err;
    return false;
  }
  return true;
}

// Writes a small state file of the printer in one write at its start, with no directory
// change where the file is there already (a job a characteristic); for a file whose loss
// costs nothing but a look at the folder (LAST-JOB): a program killed on the way leaves the
// old text or the new, or (made just then) an empty file, which the reader takes as none. A
// link or anything but a regular file in its place is removed first (the link itself, not
// what it points at).
bool WriteStateFile(const std::string& path, std::string_view text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) {
    fd = CreateFresh(path);
    st.st_size = 0;
  }
  if (fd < 0) return false;
  bool written = ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
  if (written && static_cast<size_t>(st.st_size) > text.size()) {
    written = ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
  }
  const int err = errno;
  ::close(fd);
  errno = err;
  return written;
}

// The number of a job's byte file name "PRINT-nnnn.PRN"; none for any other name.
std::optional<int> JobNumberOf(std::string_view name) {
  const size_t prefix = sizeof kJobPrefix - 1;
  const size_t suffix = sizeof kBytesSuffix - 1;
  if (name.size() < prefix + 4 + suffix || name.size() > prefix + 8 + suffix ||
      name.substr(0, prefix) != kJobPrefix || name.substr(name.size() - suffix) != kBytesSuffix) {
    return std::nullopt;
  }
  int n = 0;
  for (char c : name.substr(prefix, name.size() - prefix - suffix)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n > 0 ? std::optional<int>(n) : std::nullopt;
}

// The highest job number in the folder, read from its listing.
int LastJobNumberListed(const std::string& folder) {
  int last = 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    const size_t prefix = sizeof kJobPrefix - 1;
    if (name.size() <= prefix || name.compare(0, prefix, kJobPrefix) != 0) continue;
    int n = 0;
    size_t i = prefix;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && n < 100000000)
      n = n * 10 + (name[i++] - '0');
    if (i > prefix && n > last) last = n;
  }
  ::closedir(dir);
  return last;
}

std::string JobFileName(int n) {
  char num[16];
  std::snprintf(num, sizeof num, "%04d", n);
  return std::string(kJobPrefix) + num + kBytesSuffix;
}

// The picture file of a job's k-th screen print (from 1): the job's name with "-k.PBM".
std::string PictureFile(const std::string& job, int k) {
  return job.substr(0, job.size() - (sizeof kBytesSuffix - 1)) + "-" + std::to_string(k) + ".PBM";
}

// The last job number LAST-JOB keeps, while that job's byte file is there; none when the
// file is missing, garbled or stale, and the folder must be read.
std::optional<int> LastJobNumberKept(const std::string& folder) {
  bool not_a_file = false;
  std::optional<std::string> text = ReadStateFile(folder + "/" + kLastJob, false, not_a_file);
  if (!text || text->empty() || text->size() > 10 || text->back() != '\n') return std::nullopt;
  text->pop_back();
  std::optional<int> n = JobNumberOf(std::string(kJobPrefix) + *text + kBytesSuffix);
  struct stat st {};
  if (!n || ::lstat((folder + "/" + JobFileName(*n)).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  return n;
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
  std::string out =
      "P4\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n";
  const size_t row_bytes = static_cast<size_t>(picture.width + 7) / 8;
  const size_t header = out.size();
  out.resize(header + row_bytes * static_cast<size_t>(picture.height), '\0');
  const size_t width = static_cast<size_t>(picture.width);
  for (int y = 0; y < picture.height; ++y) {
    char* row = out.data() + header + row_bytes * static_cast<size_t>(y);
    const uint8_t* from = picture.pixels.data() + width * static_cast<size_t>(y);
    for (size_t byte = 0; byte < row_bytes; ++byte) {
      const size_t end = std::min(width, byte * 8 + 8);
      unsigned bits = 0;
      for (size_t x = byte * 8; x < end; ++x) bits = bits << 1 | (from[x] != 0);
      row[byte] = static_cast<char>(bits << (8 - (end - byte * 8)));
    }
  }
  const int fd = CreateFresh(path);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, out);
  const int err = errno;
  ::close(fd);
  if (!written) {
    ::unlink(path.c_str());
    errno = err;
  }
  return written;
}

HostPrinter::HostPrinter(std::string settings_file, std::string renderer, bool wait)
    : settings_file_(std::move(settings_file)),
      renderer_(std::move(renderer)),
      wait_(wait),
      spooler_(renderer_) {}

HostPrinter::~HostPrinter() {
  EndJob();
  if (wait_at_end_) spooler_.Finish();
}

PrinterSettings HostPrinter::Settings() const {
  // A link as PRINTER is the user's own choice of settings; a pipe would hold the printer up.
  std::optional<std::string> text = ReadStateFileOrFail(settings_file_, true);
  return text ? ParsePrinterSettings(*text) : PrinterSettings{};
}

void HostPrinter::OpenJob(const PrinterSettings& settings) {
  if (::mkdir(settings.folder.c_str(), 0777) != 0 && errno != EEXIST)
    Fail(errno, "cannot make " + settings.folder);
  if (ResumeHeldJob(settings)) return;
  // The next number after the last one kept, without reading the folder; the folder is read
  // only when the number kept is missing or stale (a job of that number or the next is not
  // where it should be).
  std::optional<int> kept = LastJobNumberKept(settings.folder);
  bool listed = !kept;
  int n = (kept ? *kept : LastJobNumberListed(settings.folder)) + 1;
  for (;; ++n) {
    const std::string path = settings.folder + "/" + JobFileName(n);
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      job_ = path;
      break;
    }
    if (errno != EEXIST) Fail(errno, "cannot write " + path);
    if (!listed) {
      listed = true;
      n = std::max(n, LastJobNumberListed(settings.folder));
    }
  }
  char num[16];
  std::snprintf(num, sizeof num, "%04d\n", n);
  // Only a shortcut: a number not kept is found again from the folder.
  WriteStateFile(settings.folder + "/" + kLastJob, num);
  job_settings_ = settings;
  written_ = 0;
  picture_offsets_.clear();
  picture_headed_.clear();
  open_ = true;
}

// HELD-JOB holds, a line each: the job's byte file name in the folder, the number of screen
// prints, and the bytes of the job sent before each (followed by " H" for a report picture).
// The pictures' files follow from the job's name, so that the file names nothing outside
// the folder.
bool HostPrinter::HoldJob() {
  std::string state = job_.substr(job_.find_last_of('/') + 1) + "\n";
  state += std::to_string(picture_offsets_.size()) + "\n";
  for (size_t k = 0; k < picture_offsets_.size(); ++k)
    state += std::to_string(picture_offsets_[k]) + (picture_headed_[k] ? " H\n" : "\n");
  const std::string held = job_settings_.folder + "/" + kHeldJob;
  return ReplaceFile(held, state);
}

bool HostPrinter::ResumeHeldJob(const PrinterSettings& settings) {
  const std::string held = settings.folder + "/" + kHeldJob;
  std::optional<std::string> text = ReadStateFileOrFail(held, false);
  if (!text) return false;
  ::unlink(held.c_str());
  // A held job that is not whole, names anything but a job of the folder or whose byte file
  // is gone is forgotten: the next job is numbered as usual.
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t nl; (nl = text->find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(text->substr(at, nl - at));
  if (lines.size() < 2 || at != text->size() || !JobNumberOf(lines[0])) return false;
  char* end = nullptr;
  const long pictures = std::strtol(lines[1].c_str(), &end, 10);
  if (*end != '\0' || lines[1].empty() || pictures < 0 || pictures > kMostPictures ||
      lines.size() != static_cast<size_t>(pictures) + 2) {
    return false;
  }
  const std::string job = settings.folder + "/" + lines[0];
  const int fd = ::open(job.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::vector<size_t> offsets;
  std::vector<bool> headed;
  for (size_t i = 2; i < lines.size(); ++i) {
    const unsigned long long offset = std::strtoull(lines[i].c_str(), &end, 10);
    headed.push_back(std::string_view(end) == " H");
    if ((*end != '\0' && !headed.back()) || lines[i].empty() ||
        offset > static_cast<unsigned long long>(st.st_size) ||
        (!offsets.empty() && offset < offsets.back())) {
      ::close(fd);
      return false;
    }
    offsets.push_back(static_cast<size_t>(offset));
  }
  ::fcntl(fd, F_SETFL, O_APPEND);
  fd_ = fd;
  job_ = job;
  job_settings_ = settings;
  written_ = static_cast<size_t>(st.st_size);
  picture_offsets_ = std::move(offsets);
  picture_headed_ = std::move(headed);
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

void HostPrinter::AddPicture(const Bitmap& screen, bool headed) {
  const PrinterSettings settings = Settings();
  if (settings.fault) throw DosError(settings.fault, "printer");
  if (!open_) OpenJob(settings);
  const std::string picture = PictureFile(job_, static_cast<int>(picture_offsets_.size()) + 1);
  if (!WritePbm(picture, screen)) Fail(errno, "cannot write " + picture);
  picture_offsets_.push_back(written_);
  picture_headed_.push_back(headed);
}

void HostPrinter::PrintScreen(const Bitmap& screen) {
  AddPicture(screen, false);
}

void HostPrinter::PrintReportPicture(const Bitmap& picture) {
  AddPicture(picture, true);
}

void HostPrinter::EndJob() {
  if (!open_) return;
  open_ = false;
  ::close(fd_);
  fd_ = -1;
  // A job that cannot be held is ended here rather than lost.
  if (keep_) {
    keep_ = false;
    if (HoldJob()) return;
  }
  last_job_ = job_;
  std::vector<std::string> args = {job_};
  for (size_t k = 0; k < picture_offsets_.size(); ++k) {
    args.insert(args.end(),
                {picture_headed_[k] ? "--report-picture" : "--picture",
                 std::to_string(picture_offsets_[k]), PictureFile(job_, static_cast<int>(k) + 1)});
  }
  if (job_settings_.queue) {
    args.push_back("--queue");
    if (!job_settings_.destination.empty()) {
      args.push_back("--destination");
      args.push_back(job_settings_.destination);
    }
  }
  if (!wait_ && spooler_.Submit(args)) return;
  // A helper of its own: the tests' printer, or no session renderer could be started.
  args.insert(args.begin(), renderer_);
  Spawn(args, wait_);
}

void HostPrinter::EndHeldJob() {
  // Taken up as the next printing would take it up; a state file that cannot be read leaves
  // nothing to end.
  if (!open_) {
    try {
      ResumeHeldJob(Settings());
    } catch (const DosError&) {
    }
  }
  EndJob();
}

std::unique_ptr<Printer> MakeHostPrinter(const std::string& program_dir,
                                         const std::optional<std::string>& handed,
                                         bool unattended) {
  auto printer = std::make_unique<HostPrinter>("PRINTER", program_dir + "/spc-print", false);
  if (handed) printer->AdoptRenderer(*handed);
  if (unattended) printer->WaitForRendererAtEnd();
  return printer;
}

}  // namespace spc

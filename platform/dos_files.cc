#include "platform/dos_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace spc {
namespace {

// Directory stamps can be as coarse as this (FAT keeps modification times in 2 seconds).
constexpr int64_t kStampGranularityNs = int64_t{3} * 1000000000;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The name as the directory holds it, of names by their upper-case form; name itself when
// the directory holds none of its forms.
std::string Lookup(const std::map<std::string, std::string>& by_upper, const std::string& name) {
  auto found = by_upper.find(Upper(name));
  return found != by_upper.end() ? found->second : name;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string ParentOf(const std::string& host_path) {
  auto slash = host_path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host_path.substr(0, slash);
}

}  // namespace

std::string DriveMap::RootOf(char drive) const {
  auto it = roots.find(static_cast<char>(std::toupper(static_cast<unsigned char>(drive))));
  return it != roots.end() ? it->second : default_root;
}

DriveMap DriveMap::FromEnvironment() {
  DriveMap map;
  for (char d = 'A'; d <= 'Z'; ++d) {
    std::string var = std::string("SPC_DRIVE_") + d;
    if (const char* v = std::getenv(var.c_str()); v && *v) map.roots[d] = v;
  }
  return map;
}

DosFiles::DosFiles(HostFs& fs, DriveMap drives) : fs_(fs), drives_(std::move(drives)) {}

DosFiles::~DosFiles() {
  for (auto& [n, f] : open_) fs_.Close(f.handle);
}

std::map<std::string, std::string> DosFiles::NamesByUpper(const std::string& dir) const {
  std::map<std::string, std::string> by_upper;
  std::vector<std::string> names;
  fs_.List(dir, names);
  for (const std::string& n : names) {
    // Of names that differ only in case, the first in byte order is the one found.
    auto [it, added] = by_upper.emplace(Upper(n), n);
    if (!added && n < it->second) it->second = n;
  }
  return by_upper;
}

DosFiles::DirNames& DosFiles::ListNames(const std::string& dir, int64_t stamp) const {
  DirNames& entry = names_[dir];
  entry.by_upper = NamesByUpper(dir);
  entry.stamp = stamp;
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  entry.settled = now - stamp > kStampGranularityNs;
  return entry;
}

std::string DosFiles::ResolveComponent(const std::string& dir, const std::string& name) const {
  auto cached = names_.find(dir);
  int64_t stamp = 0;
  if (cached == names_.end()) {
    // A directory whose names all came as asked is never listed.
    if (fs_.Exists(Join(dir, name))) return name;
    // Without a stamp the listing cannot be kept.
    if (fs_.DirStamp(dir, stamp) != 0) return Lookup(NamesByUpper(dir), name);
    return Lookup(ListNames(dir, stamp).by_upper, name);
  }
  if (fs_.DirStamp(dir, stamp) != 0) {
    names_.erase(cached);
    return ResolveComponent(dir, name);
  }
  DirNames* entry = &cached->second;
  if (entry->stamp != stamp) entry = &ListNames(dir, stamp);
  const std::string wanted = Upper(name);
  auto found = entry->by_upper.find(wanted);
  if (found == entry->by_upper.end() && !entry->settled) {
    entry = &ListNames(dir, stamp);
    found = entry->by_upper.find(wanted);
  }
  return found != entry->by_upper.end() ? found->second : name;
}

DosFiles::DirNames* DosFiles::KeptNamesOf(const std::string& host_path, std::string& name) const {
  const std::string dir = ParentOf(host_path);
  auto it = names_.find(dir);
  if (it == names_.end()) return nullptr;
  int64_t stamp = 0;
  if (fs_.DirStamp(dir, stamp) != 0) {
    names_.erase(it);
    return nullptr;
  }
  const auto slash = host_path.find_last_of('/');
  name = slash == std::string::npos ? host_path : host_path.substr(slash + 1);
  // The stamp is this change's; another process's change in the same tick is caught by a
  // miss listing again.
  it->second.stamp = stamp;
  it->second.settled = false;
  return &it->second;
}

void DosFiles::NameAdded(const std::string& host_path) const {
  std::string name;
  if (DirNames* kept = KeptNamesOf(host_path, name)) kept->by_upper.emplace(Upper(name), name);
}

void DosFiles::NameRemoved(const std::string& host_path) const {
  std::string name;
  if (DirNames* kept = KeptNamesOf(host_path, name)) {
    auto found = kept->by_upper.find(Upper(name));
    if (found != kept->by_upper.end() && found->second == name) kept->by_upper.erase(found);
  }
  // A directory removed takes its own list with it.
  names_.erase(host_path);
}

std::string DosFiles::HostPath(std::string_view dos_path) const {
  for (char c : dos_path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) throw DosError(dos::kBadFileName, "bad file name");
  }
  std::string p(dos_path);
  // Trailing blanks are not part of a DOS name.
  while (!p.empty() && p.back() == ' ') p.pop_back();
  char drive = 'C';
  bool has_drive = p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
  if (has_drive) {
    drive = p[0];
    p = p.substr(2);
  }
  std::string base;
  bool rooted = !p.empty() && (p[0] == '\\' || p[0] == '/');
  // A drive-relative name ("C:NAME") counts from the drive's current directory, which is its
  // root here; a plain relative name counts from the working directory.
  if (has_drive || rooted) {
    base = drives_.RootOf(drive);
  } else {
    base = drives_.working_dir;
  }
  std::vector<std::string> parts;
  std::string cur;
  auto flush = [&] {
    // DOS pads names with blanks, so "CAL " and "CAL" name the same directory.
    while (!cur.empty() && cur.back() == ' ') cur.pop_back();
    if (cur.empty() || cur == ".") {
    } else if (cur == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(cur);
    }
    cur.clear();
  };
  for (char c : p) {
    if (c == '\\' || c == '/') {
      flush();
    } else {
      cur += c;
    }
  }
  flush();
  std::string host = base;
  for (const std::string& part : parts) host = Join(host, ResolveComponent(host, part));
  if (host.size() > 2 && host.compare(0, 2, "./") == 0) host = host.substr(2);
  return host;
}

void DosFiles::Fail(int err, DosOp op, const std::string& host_path,
                    std::string_view dos_path) const {
  bool parent_missing = err == ENOENT && !fs_.IsDir(ParentOf(host_path));
  throw DosError(DosCodeFromErrno(err, op, parent_missing), std::string(dos_path));
}

DosFiles::OpenFile& DosFiles::Find(int number) {
  auto it = open_.find(number);
  // DOS answers a number that is not open with "bad file mode"; the system never does this.
  if (it == open_.end()) throw DosError(52, "file #" + std::to_string(number) + " not open");
  return it->second;
}

void DosFiles::OpenRandom(int number, std::string_view path, int record_length) {
  Close(number);
  std::string host = HostPath(path);
  int handle = -1;
  if (int err = fs_.Open(host, true, handle)) Fail(err, DosOp::kOpenFile, host, path);
  NameAdded(host);
  open_[number] = OpenFile{handle, std::max(record_length, 1), host};
}

std::string DosFiles::Get(int number, int64_t record) {
  return GetRecords(number, record, 1);
}

std::string DosFiles::GetRecords(int number, int64_t first, int64_t count) {
  OpenFile& f = Find(number);
  if (first < 1 || count < 0) throw DosError(63, "bad record number");
  std::string out;
  const int64_t offset = (first - 1) * f.record_length;
  const auto size = static_cast<size_t>(count * f.record_length);
  if (int err = fs_.ReadAt(f.handle, offset, size, out))
    Fail(err, DosOp::kReadWrite, f.host_path, f.host_path);
  out.resize(size, '\0');
  return out;
}

void DosFiles::Put(int number, int64_t record, std::string_view bytes) {
  OpenFile& f = Find(number);
  std::string rec(bytes.substr(0, f.record_length));
  rec.resize(f.record_length, '\0');
  PutRecords(number, record, rec);
}

void DosFiles::PutRecords(int number, int64_t first, std::string_view bytes) {
  OpenFile& f = Find(number);
  if (first < 1) throw DosError(63, "bad record number");
  const size_t length = static_cast<size_t>(f.record_length);
  std::string recs(bytes);
  recs.resize((recs.size() + length - 1) / length * length, '\0');
  const int64_t offset = (first - 1) * f.record_length;
  // Records are written whole or not at all: what a failed write left is undone before the
  // failure is reported, so that no half record remains (a full disk cuts writes short).
  int64_t old_size = 0;
  if (fs_.Size(f.handle, old_size) != 0) old_size = -1;
  std::string old;
  if (old_size > offset) fs_.ReadAt(f.handle, offset, recs.size(), old);
  if (int err = fs_.WriteAt(f.handle, offset, recs)) {
    if (!old.empty()) fs_.WriteAt(f.handle, offset, old);
    int64_t now = 0;
    if (old_size >= 0 && fs_.Size(f.handle, now) == 0 && now > old_size)
      fs_.Truncate(f.handle, old_size);
    Fail(err, DosOp::kReadWrite, f.host_path, f.host_path);
  }
}

int64_t DosFiles::Lof(int number) {
  OpenFile& f = Find(number);
  int64_t size = 0;
  if (int err = fs_.Size(f.handle, size)) Fail(err, DosOp::kReadWrite, f.host_path, f.host_path);
  return size;
}

int DosFiles::record_length(int number) const {
  auto it = open_.find(number);
  return it == open_.end() ? 0 : it->second.record_length;
}

void DosFiles::Close(int number) {
  auto it = open_.find(number);
  if (it == open_.end()) return;
  fs_.Close(it->second.handle);
  open_.erase(it);
}

void DosFiles::CloseAll() {
  for (auto& [n, f] : open_) fs_.Close(f.handle);
  open_.clear();
}

std::string DosFiles::ReadFile(std::string_view path) {
  std::string host = HostPath(path);
  int handle = -1;
  if (int err = fs_.OpenReadOnly(host, handle)) Fail(err, DosOp::kOpenFile, host, path);
  int64_t size = 0;
  std::string out;
  int err = fs_.Size(handle, size);
  if (err == 0) err = fs_.ReadAt(handle, 0, static_cast<size_t>(size), out);
  fs_.Close(handle);
  if (err) Fail(err, DosOp::kReadWrite, host, path);
  return out;
}

void DosFiles::WriteFile(std::string_view path, std::string_view bytes) {
  std::string host = HostPath(path);
  int handle = -1;
  if (int err = fs_.Open(host, true, handle)) Fail(err, DosOp::kOpenFile, host, path);
  NameAdded(host);
  int err = fs_.Truncate(handle, 0);
  if (err == 0) err = fs_.WriteAt(handle, 0, std::string(bytes));
  fs_.Close(handle);
  if (err) Fail(err, DosOp::kReadWrite, host, path);
}

void DosFiles::TestOpen(std::string_view path) {
  std::string host = HostPath(path);
  int handle = -1;
  if (int err = fs_.OpenReadOnly(host, handle)) Fail(err, DosOp::kOpenFile, host, path);
  fs_.Close(handle);
}

void DosFiles::MakeDir(std::string_view path) {
  std::string host = HostPath(path);
  if (int err = fs_.MakeDir(host)) Fail(err, DosOp::kMakeDir, host, path);
  NameAdded(host);
}

void DosFiles::RemoveDir(std::string_view path) {
  std::string host = HostPath(path);
  if (int err = fs_.RemoveDir(host)) Fail(err, DosOp::kRemoveDir, host, path);
  NameRemoved(host);
}

void DosFiles::Delete(std::string_view path) {
  std::string host = HostPath(path);
  if (int err = fs_.Remove(host)) Fail(err, DosOp::kDelete, host, path);
  NameRemoved(host);
}

void DosFiles::Rename(std::string_view from, std::string_view to) {
  std::string a = HostPath(from);
  std::string b = HostPath(to);
  if (int err = fs_.Rename(a, b)) Fail(err, DosOp::kRename, a, from);
  NameRemoved(a);
  NameAdded(b);
  // A directory renamed is listed anew under its new name.
  for (auto it = names_.lower_bound(a + "/");
       it != names_.end() && it->first.rfind(a + "/", 0) == 0;) {
    it = names_.erase(it);
  }
}

void DosFiles::Flush(int number) {
  OpenFile& f = Find(number);
  if (int err = fs_.Sync(f.handle)) Fail(err, DosOp::kReadWrite, f.host_path, f.host_path);
}

void DosFiles::Replace(std::string_view from, std::string_view to) {
  std::string a = HostPath(from);
  std::string b = HostPath(to);
  if (int err = fs_.Replace(a, b)) Fail(err, DosOp::kRename, a, from);
  NameRemoved(a);
  NameAdded(b);
}

void DosFiles::Copy(std::string_view from, std::string_view to) {
  std::string bytes = ReadFile(from);
  WriteFile(to, bytes);
}

bool DosFiles::Exists(std::string_view path) const {
  try {
    return fs_.Exists(HostPath(path));
  } catch (const DosError&) {
    return false;  // a name DOS could not hold names nothing
  }
}

SessionLock DosFiles::LockSessionDir(std::string_view path) {
  SessionLock lock;
  std::string host;
  int err = 0;
  try {
    host = HostPath(path);
    err = fs_.LockSessionDir(host);
  } catch (const DosError& e) {
    lock.outcome = SessionLock::Outcome::kFailed;
    lock.code = e.code();
    lock.reason = "bad file name";
    return lock;
  }
  if (err == 0) return lock;
  if (err == EWOULDBLOCK) {
    lock.outcome = SessionLock::Outcome::kOtherSession;
    return lock;
  }
  lock.outcome = SessionLock::Outcome::kFailed;
  lock.code = DosCodeFromErrno(err, DosOp::kOther, err == ENOENT && !fs_.IsDir(ParentOf(host)));
  lock.reason = std::strerror(err);
  return lock;
}

}  // namespace spc

/*
 * Turns DOS paths into host paths and runs numbered random-access files, whole-file operations and
 * directory changes through a HostFs, throwing a DosError where the host reports an errno. A path
 * goes through HostPath, which finds each part whatever its letter case through ResolveComponent
 * and the directory lists kept in names_. Those lists are checked against directory stamps,
 * patched after this object's own changes, and can be handed to another program with HandOver and
 * TakeOver. Record operations use the handles in open_, so a number must be opened with OpenRandom
 * first.
 */
#include "platform/dos_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/little_endian.h"

namespace spc {
namespace {

// The cast to unsigned char matters: std::toupper is undefined for the negative values a plain
// char may have with bytes above 127.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

using NamesByForm = std::vector<std::pair<std::string, std::string>>;

// Where the names of the form upper are, or would be, in a sorted list.
template <typename Names>
auto PlaceOf(Names& names, const std::string& upper) {
  // Binary search, so the list must be sorted by form. When the form is absent this gives the
  // place to insert it, which NameAdded uses.
  return std::lower_bound(names.begin(), names.end(), upper,
                          [](const auto& entry, const std::string& u) { return entry.first < u; });
}

// The name of the form upper in a sorted list; null when it holds none.
const std::string* NameOfForm(const NamesByForm& names, const std::string& upper) {
  // The search stops at the first form not below upper, so equality still has to be tested. The
  // pointer goes into the list and is good only until the list changes.
  auto at = PlaceOf(names, upper);
  return at != names.end() && at->first == upper ? &at->second : nullptr;
}

// The name as the directory holds it; name itself when it holds none of its forms.
std::string Lookup(const NamesByForm& names, const std::string& name) {
  const std::string* found = NameOfForm(names, Upper(name));
  return found ? *found : name;
}

// The hand-over of kept names: the working directory, then each directory's path, stamp,
// whether settled, and its names in their order, numbers little-endian.
void PutText(std::string& out, const std::string& text) {
  PutLittleEndian(out, text.size(), 4);
  out += text;
}

// Reads the hand-over front to back; any read past its end leaves it failed.
struct HandOverReader {
  std::string_view in;
  // Once set it stays set, so a caller may do several reads and test it once afterwards, even if a
  // shorter read succeeds after a failed one.
  bool failed = false;
  uint64_t Number(int bytes) {
    if (in.size() < static_cast<size_t>(bytes)) {
      failed = true;
      return 0;
    }
    const uint64_t v = GetLittleEndian(in, 0, bytes);
    in.remove_prefix(static_cast<size_t>(bytes));
    return v;
  }
  std::string_view Text(int length_bytes) {
    const uint64_t size = Number(length_bytes);
    // The length comes from the input, so it is checked against what is left; remove_prefix past
    // the end would be undefined. The text returned is a view into the input, not a copy.
    if (failed || size > in.size()) {
      failed = true;
      return {};
    }
    std::string_view text = in.substr(0, size);
    in.remove_prefix(size);
    return text;
  }
};

// The largest list handed on: a directory of more names is listed again by the next program.
constexpr size_t kMaxHandedNames = 100000;

// With the error code overload a failure gives an empty string instead of an exception.
std::string WorkingDirectory() {
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// "A/B.DAT" gives "A", "/B.DAT" gives "/", and a name without a slash gives ".", the directory it
// is relative to.
std::string ParentOf(const std::string& host_path) {
  auto slash = host_path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host_path.substr(0, slash);
}

}  // namespace

// Drive letters are looked up in upper case, the form FromEnvironment stores; a drive without an
// entry gets default_root.
std::string DriveMap::RootOf(char drive) const {
  auto it = roots.find(static_cast<char>(std::toupper(static_cast<unsigned char>(drive))));
  return it != roots.end() ? it->second : default_root;
}

DriveMap DriveMap::FromEnvironment() {
  DriveMap map;
  for (char d = 'A'; d <= 'Z'; ++d) {
    std::string var = std::string("SPC_DRIVE_") + d;
    // A variable set to the empty string counts as unset, so that drive falls back to
    // default_root.
    if (const char* v = std::getenv(var.c_str()); v && *v) map.roots[d] = v;
  }
  return map;
}

DosFiles::DosFiles(HostFs& fs, DriveMap drives) : fs_(fs), drives_(std::move(drives)) {}

DosFiles::~DosFiles() {
  for (auto& [n, f] : open_) fs_.Close(f.handle);
}

DosFiles::NamesByForm DosFiles::NamesByUpper(const std::string& dir) const {
  std::vector<std::string> names;
  fs_.List(dir, names);
  NamesByForm by_upper;
  by_upper.reserve(names.size());
  // Upper works on its own copy of n, and n is moved from only when the pair is built, so both
  // halves come out whole.
  for (std::string& n : names) by_upper.emplace_back(Upper(n), std::move(n));
  // Of names that differ only in case, the first in byte order is the one found.
  std::sort(by_upper.begin(), by_upper.end());
  // Sorting put equal forms side by side with the lowest name first, and unique keeps the first:
  // of "CAL" and "cal", "CAL" stays. The result has one entry a form, as PlaceOf and TakeOver
  // expect.
  by_upper.erase(std::unique(by_upper.begin(), by_upper.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 by_upper.end());
  return by_upper;
}

// The caller reads stamp before this lists the directory. A change in between then leaves the
// older stamp on the newer list, and the next comparison lists again instead of trusting a stale
// list.
DosFiles::DirNames& DosFiles::ListNames(const std::string& dir, int64_t stamp) const {
  DirNames& entry = names_[dir];
  entry.by_upper = NamesByUpper(dir);
  entry.stamp = stamp;
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // A list is settled when the directory's last change is more than one tick old, since a later
  // change must then get a different stamp. With a tick of 10 ms, a change 4 ms ago leaves it
  // unsettled: another change could still carry the same stamp.
  entry.settled = now - stamp > fs_.StampGranularityNs(dir);
  return entry;
}

// Gives the directory's own spelling of name, or name as asked when there is no match, so a new
// file is created in the spelling the caller used.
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
    // Recurses at most once, because with the entry erased the call takes the branch for a
    // directory without a list.
    return ResolveComponent(dir, name);
  }
  DirNames* entry = &cached->second;
  if (entry->stamp != stamp) entry = &ListNames(dir, stamp);
  const std::string wanted = Upper(name);
  const std::string* found = NameOfForm(entry->by_upper, wanted);
  // A miss in an unsettled list proves nothing, as a name may have been added within the same
  // tick. Listing again replaces the entries, so the name has to be looked up again too.
  if (!found && !entry->settled) {
    entry = &ListNames(dir, stamp);
    found = NameOfForm(entry->by_upper, wanted);
  }
  return found ? *found : name;
}

// Prepares a kept list to be patched after a change made here, setting name to the last part of
// the path. Call it after the host operation, so that the stamp read is the one that change left;
// null means there is no list to patch.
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
  if (DirNames* kept = KeptNamesOf(host_path, name)) {
    const std::string upper = Upper(name);
    auto at = PlaceOf(kept->by_upper, upper);
    // A form already present keeps its entry. That is the usual case when OpenRandom or WriteFile
    // opens a file that existed before.
    if (at == kept->by_upper.end() || at->first != upper) kept->by_upper.emplace(at, upper, name);
  }
}

void DosFiles::NameRemoved(const std::string& host_path) const {
  std::string name;
  if (DirNames* kept = KeptNamesOf(host_path, name)) {
    auto at = PlaceOf(kept->by_upper, Upper(name));
    // The exact spelling must match, so removing one name does not drop the entry of another that
    // differs only in case.
    if (at != kept->by_upper.end() && at->second == name) kept->by_upper.erase(at);
  }
  // A directory removed takes its own list with it.
  names_.erase(host_path);
}

std::optional<std::string> DosFiles::HandOver() const {
  if (names_.empty()) return std::nullopt;
  std::string out;
  PutText(out, WorkingDirectory());
  for (const auto& [dir, kept] : names_) {
    // Skipping keeps the output within what TakeOver accepts, since it refuses everything if one
    // count is larger.
    if (kept.by_upper.size() > kMaxHandedNames) continue;
    PutText(out, dir);
    PutLittleEndian(out, static_cast<uint64_t>(kept.stamp), 8);
    out += static_cast<char>(kept.settled ? 1 : 0);
    PutLittleEndian(out, kept.by_upper.size(), 4);
    // Just the directory's spelling is written; TakeOver works the forms out again with Upper.
    for (const auto& entry : kept.by_upper) {
      PutLittleEndian(out, entry.second.size(), 2);
      out += entry.second;
    }
  }
  return out;
}

// Takes all or nothing: names_ is replaced only after the whole input has been read and checked,
// and false leaves it as it was. The stamps come along, so a directory changed since is listed
// again by ResolveComponent.
bool DosFiles::TakeOver(std::string_view handed) {
  HandOverReader in{handed};
  // Paths of the lists may be relative, so they mean the same only in the same working directory.
  // The failed test is needed as well, because a failed read gives an empty text, which would
  // equal a working directory that could not be found.
  if (in.Text(4) != WorkingDirectory() || in.failed) return false;
  std::map<std::string, DirNames> taken;
  while (!in.in.empty() && !in.failed) {
    const std::string dir(in.Text(4));
    DirNames kept;
    kept.stamp = static_cast<int64_t>(in.Number(8));
    const uint64_t settled = in.Number(1);
    const uint64_t count = in.Number(4);
    // Checked before the reserve below, so a damaged count cannot ask for a huge allocation.
    if (in.failed || settled > 1 || count > kMaxHandedNames) return false;
    kept.settled = settled == 1;
    kept.by_upper.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
      const std::string_view name = in.Text(2);
      // Each is one name of the directory, in order of its form and one a form.
      if (in.failed || name.empty() || name == "." || name == ".." ||
          name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
        return false;
      }
      std::string upper = Upper(std::string(name));
      // Forms must rise strictly; a list out of order would make the binary search in PlaceOf miss
      // names.
      if (!kept.by_upper.empty() && !(kept.by_upper.back().first < upper)) return false;
      kept.by_upper.emplace_back(std::move(upper), name);
    }
    taken[dir] = std::move(kept);
  }
  if (in.failed) return false;
  names_ = std::move(taken);
  return true;
}

// Builds the host path in three steps: choose a base directory, split the rest into parts, then
// resolve the parts from left to right. For example "C:\DATA\..\CAL \X.DAT" becomes the root of C
// followed by CAL and X.DAT, each in the directory's own spelling.
std::string DosFiles::HostPath(std::string_view dos_path) const {
  for (char c : dos_path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) throw DosError(dos::kBadFileName, "bad file name");
  }
  std::string p(dos_path);
  // Trailing blanks are not part of a DOS name.
  while (!p.empty() && p.back() == ' ') p.pop_back();
  // A rooted path without a drive letter, such as "\CAL", counts as being on C.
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
    // Empty parts come from doubled or trailing separators and are skipped like ".".
    if (cur.empty() || cur == ".") {
    } else if (cur == "..") {
      // With no part left to drop, ".." does nothing, so "\..\A" is the same as "\A".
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
  // The last part has no separator after it, so it is still in cur here.
  flush();
  std::string host = base;
  // The order matters: each part is looked up in the directory found so far, whose spelling is
  // already the host's.
  for (const std::string& part : parts) host = Join(host, ResolveComponent(host, part));
  // A base of "." yields "./NAME"; the prefix is dropped to give plain "NAME".
  if (host.size() > 2 && host.compare(0, 2, "./") == 0) host = host.substr(2);
  return host;
}

// Always throws, so callers need no return after it. The parent is looked at only for ENOENT,
// where DOS tells a missing file from a missing directory.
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
  // The number is released before the path is examined, so a failed open leaves it closed rather
  // than on its former file.
  Close(number);
  std::string host = HostPath(path);
  int handle = -1;
  if (int err = fs_.Open(host, true, handle)) Fail(err, DosOp::kOpenFile, host, path);
  NameAdded(host);
  // A record length of at least 1 keeps PutRecords from dividing by zero.
  open_[number] = OpenFile{handle, std::max(record_length, 1), host};
}

std::string DosFiles::Get(int number, int64_t record) {
  return GetRecords(number, record, 1);
}

std::string DosFiles::GetRecords(int number, int64_t first, int64_t count) {
  OpenFile& f = Find(number);
  if (first < 1 || count < 0) throw DosError(63, "bad record number");
  std::string out;
  // Records count from 1: with 128-byte records, record 3 starts at offset 256.
  const int64_t offset = (first - 1) * f.record_length;
  const auto size = static_cast<size_t>(count * f.record_length);
  if (int err = fs_.ReadAt(f.handle, offset, size, out))
    Fail(err, DosOp::kReadWrite, f.host_path, f.host_path);
  // Whatever the read did not deliver, as past the end of the file, is filled with zero bytes, so
  // the caller gets exactly count records.
  out.resize(size, '\0');
  return out;
}

void DosFiles::Put(int number, int64_t record, std::string_view bytes) {
  OpenFile& f = Find(number);
  // Exactly one record is written: longer input is cut, shorter input padded with zeros. Without
  // the cut, PutRecords would run on into the next record.
  std::string rec(bytes.substr(0, f.record_length));
  rec.resize(f.record_length, '\0');
  PutRecords(number, record, rec);
}

void DosFiles::PutRecords(int number, int64_t first, std::string_view bytes) {
  OpenFile& f = Find(number);
  if (first < 1) throw DosError(63, "bad record number");
  const size_t length = static_cast<size_t>(f.record_length);
  std::string recs(bytes);
  // Rounds up to whole records: 130 bytes with 128-byte records become (130 + 127) / 128 * 128 =
  // 256, the rest zeros.
  recs.resize((recs.size() + length - 1) / length * length, '\0');
  const int64_t offset = (first - 1) * f.record_length;
  // Records are written whole or not at all: what a failed write left is undone before the
  // failure is reported, so that no half record remains (a full disk cuts writes short).
  int64_t old_size = 0;
  // -1 marks an unknown size and turns off both the saving of old bytes and the truncation below.
  if (fs_.Size(f.handle, old_size) != 0) old_size = -1;
  std::string old;
  // Saves what the write will cover, which may be less than its length. Say records of 128, a
  // 256-byte file and two records written from record 2: the 128 bytes from offset 128 are saved.
  // If the write stops after 200 bytes the file has grown to 328; the saved bytes go back and it
  // is cut to 256.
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

// Unlike Find, gives 0 for a number that is not open instead of throwing.
int DosFiles::record_length(int number) const {
  auto it = open_.find(number);
  return it == open_.end() ? 0 : it->second.record_length;
}

// Closing a number that is not open does nothing, which OpenRandom relies on.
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
  // The error is kept and reported only after the close, so a failed read leaves no handle open.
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
  // Emptied first, so that content shorter than the old leaves no tail of it behind.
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

// Both names are resolved before the rename, while the directories still hold the old state.
void DosFiles::Rename(std::string_view from, std::string_view to) {
  std::string a = HostPath(from);
  std::string b = HostPath(to);
  if (int err = fs_.Rename(a, b)) Fail(err, DosOp::kRename, a, from);
  // Removed before added: if both paths are the same, the other order would find the name present
  // and then erase it.
  NameRemoved(a);
  NameAdded(b);
  // A directory renamed is listed anew under its new name.
  for (auto it = names_.lower_bound(a + "/");
       it != names_.end() && it->first.rfind(a + "/", 0) == 0;) {
    // The map is sorted, so paths beginning with a + "/" stand together and the loop can stop at
    // the first other one. The list of a itself went in NameRemoved.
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
  // The source is read whole before the target is opened, so a failed read leaves the target as it
  // was.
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

// Reports failures in the result instead of throwing DosError: a bad name and a host error both
// give kFailed with a DOS code.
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
  // EWOULDBLOCK is the one error taken to mean that another session holds the lock, so it gets its
  // own outcome without a code or reason.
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

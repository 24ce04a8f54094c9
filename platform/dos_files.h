// DOS file services: paths with drives and backslashes, random-access files of fixed-length
// records under file numbers, whole text files, directories. Every failure is thrown as a
// DosError with the code DOS gave for it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_error.h"
#include "platform/host_fs.h"

namespace spc {

// Where each drive letter lives on the host (see docs/dos-paths.md). A drive without an
// entry lives in default_root.
struct DriveMap {
  std::string working_dir = ".";  // where names without a drive or root backslash live
  std::string default_root = ".";
  std::map<char, std::string> roots;
  std::string RootOf(char drive) const;
  // SPC_DRIVE_A .. SPC_DRIVE_Z override the default root, which is the working directory.
  static DriveMap FromEnvironment();
};

// What taking the package session's lock on a data directory came to.
struct SessionLock {
  enum class Outcome {
    kHeld,          // this session holds it, now or from a program before
    kOtherSession,  // another session holds it: its data is not this session's to touch
    kFailed,        // it cannot be taken at all; code and reason say why
  };
  Outcome outcome = Outcome::kHeld;
  int code = 0;        // kFailed: the DOS code of the failure
  std::string reason;  // kFailed: the host's words for it
};

class DosFiles {
 public:
  DosFiles(HostFs& fs, DriveMap drives);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // The host path of a DOS path: drive root, components joined with '/', each existing
  // component found whatever its case, new ones named as given; ".." stops at the root. A
  // name with a control character (NUL included) is refused with error 64 before the host
  // is asked anything.
  std::string HostPath(std::string_view dos_path) const;

  // Random access. Opening a number first closes what it held; a missing file is created.
  void OpenRandom(int number, std::string_view path, int record_length);
  // Record `record` (from 1); past the end of the file the record reads as zero bytes.
  std::string Get(int number, int64_t record);
  // `count` consecutive records from `first` in one read, zero bytes past the end.
  std::string GetRecords(int number, int64_t first, int64_t count);
  // Writes record `record`, cut or zero-padded to the record length.
  void Put(int number, int64_t record, std::string_view bytes);
  // Writes consecutive records from `first` in one write, all of them or none (the last one
  // zero-padded to the record length).
  void PutRecords(int number, int64_t first, std::string_view bytes);
  // Length of the open file in bytes.
  int64_t Lof(int number);
  int record_length(int number) const;
  bool IsOpen(int number) const { return open_.count(number) != 0; }
  void Close(int number);
  void CloseAll();

  // Whole files: the bytes of a file (53 when missing), and a file written anew.
  std::string ReadFile(std::string_view path);
  void WriteFile(std::string_view path, std::string_view bytes);
  // Opens for reading and closes again: 53 when missing.
  void TestOpen(std::string_view path);

  void MakeDir(std::string_view path);
  void RemoveDir(std::string_view path);
  void Delete(std::string_view path);
  void Rename(std::string_view from, std::string_view to);
  // Writes what open file `number` holds through to the disk.
  void Flush(int number);
  // Renames from to to in one step, replacing to when it exists (DOS's Rename never does):
  // at no moment is there no file under the name to.
  void Replace(std::string_view from, std::string_view to);
  void Copy(std::string_view from, std::string_view to);
  bool Exists(std::string_view path) const;
  // Takes the package session's lock on a data directory (see SessionLock).
  SessionLock LockSessionDir(std::string_view path);

  HostFs& host() { return fs_; }

  // The names of directories this program has listed, for the program started next, so that
  // a name looked up in every program of a session (one that is missing, or in another case)
  // costs one listing a session instead of one a program. None when nothing was listed.
  std::optional<std::string> HandOver() const;
  // Takes the names the program before handed over; each list is used only while its
  // directory's stamp stays, as this program's own. False, and nothing taken, when the text is
  // not such a hand-over or was made in another working directory.
  bool TakeOver(std::string_view handed);

 private:
  struct OpenFile {
    int handle;
    int record_length;
    std::string host_path;
  };
  [[noreturn]] void Fail(int err, DosOp op, const std::string& host_path,
                         std::string_view dos_path) const;
  OpenFile& Find(int number);
  std::string ResolveComponent(const std::string& dir, const std::string& name) const;

  // A directory's names by their upper-case form, sorted by it, one name a form.
  using NamesByForm = std::vector<std::pair<std::string, std::string>>;
  // The names of a directory, kept while the directory's stamp stays. A list younger than the
  // stamp's granularity may miss a name another process made in the same tick, so a miss in
  // it lists again.
  struct DirNames {
    int64_t stamp = 0;
    bool settled = false;
    NamesByForm by_upper;
  };
  // The directory's names; none when it cannot be listed.
  NamesByForm NamesByUpper(const std::string& dir) const;
  DirNames& ListNames(const std::string& dir, int64_t stamp) const;
  // Keeps a directory's list right after this program added or removed a name in it.
  // The names kept for the directory of host_path (none when not kept), restamped for a
  // change this program makes in it; name gets the last component.
  DirNames* KeptNamesOf(const std::string& host_path, std::string& name) const;
  void NameAdded(const std::string& host_path) const;
  void NameRemoved(const std::string& host_path) const;

  HostFs& fs_;
  DriveMap drives_;
  std::map<int, OpenFile> open_;
  mutable std::map<std::string, DirNames> names_;
};

}  // namespace spc

// The host file operations the DOS layer needs, behind an interface so that tests can put a
// fault-injecting layer in between. Every call returns 0 or an errno value.
#pragma once

#include <cerrno>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace spc {

class HostFs {
 public:
  virtual ~HostFs() = default;
  // Opens a regular file for reading and writing, never through a symbolic link (EACCES);
  // creates it when create is set. Anything but a regular file is refused (EISDIR for a
  // directory, EACCES for the rest) without waiting on it.
  virtual int Open(const std::string& path, bool create, int& handle) = 0;
  // Opens a regular file for reading; refuses the rest as Open does.
  virtual int OpenReadOnly(const std::string& path, int& handle) = 0;
  virtual int Close(int handle) = 0;
  virtual int ReadAt(int handle, int64_t offset, size_t size, std::string& out) = 0;
  virtual int WriteAt(int handle, int64_t offset, const std::string& bytes) = 0;
  virtual int Size(int handle, int64_t& size) = 0;
  virtual int Truncate(int handle, int64_t size) = 0;
  virtual int MakeDir(const std::string& path) = 0;
  virtual int RemoveDir(const std::string& path) = 0;
  virtual int Remove(const std::string& path) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Writes what the file holds through to the disk.
  virtual int Sync(int handle) = 0;
  // Renames from to to in one step, replacing a file to that exists; the directory entry is
  // on the disk when it returns.
  virtual int Replace(const std::string& from, const std::string& to) = 0;
  // Names in a directory (without . and ..).
  virtual int List(const std::string& dir, std::vector<std::string>& names) = 0;
  virtual bool IsDir(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // A stamp of a directory's last change of names (its modification time in nanoseconds), so
  // that a list of its names can be trusted while the stamp stays. ENOSYS where the layer
  // has none: the names are then listed whenever needed.
  virtual int DirStamp(const std::string& dir, int64_t& stamp) {
    (void)dir;
    (void)stamp;
    return ENOSYS;
  }
  // How far apart two changes of a directory's names can be and still give it the same stamp:
  // a list of its names taken less than this after its stamp may miss a change made since.
  // Unknown file systems (FAT keeps times in 2 seconds; a network share has the server's
  // clock) count 3 seconds.
  virtual int64_t StampGranularityNs(const std::string& dir) {
    (void)dir;
    return kCoarseStampNs;
  }
  static constexpr int64_t kCoarseStampNs = int64_t{3} * 1000000000;
  // Takes the package session's lock on a directory: 0 held by this session, EWOULDBLOCK
  // held by another, another errno value when it cannot be taken. Layers without other
  // sessions always hold it.
  virtual int LockSessionDir(const std::string&) { return 0; }
};

// The real file system.
class PosixFs : public HostFs {
 public:
  int Open(const std::string& path, bool create, int& handle) override;
  int OpenReadOnly(const std::string& path, int& handle) override;
  int Close(int handle) override;
  int ReadAt(int handle, int64_t offset, size_t size, std::string& out) override;
  int WriteAt(int handle, int64_t offset, const std::string& bytes) override;
  int Size(int handle, int64_t& size) override;
  int Truncate(int handle, int64_t size) override;
  int MakeDir(const std::string& path) override;
  int RemoveDir(const std::string& path) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Sync(int handle) override;
  int Replace(const std::string& from, const std::string& to) override;
  int List(const std::string& dir, std::vector<std::string>& names) override;
  bool IsDir(const std::string& path) override;
  bool Exists(const std::string& path) override;
  int DirStamp(const std::string& dir, int64_t& stamp) override;
  // A local Linux file system stamps a change with the kernel's clock tick (a few
  // milliseconds): 100 ms; any other the coarse default.
  int64_t StampGranularityNs(const std::string& dir) override;
  int LockSessionDir(const std::string& path) override;
};

// Passes every call to another layer, failing those that match a planted fault.
class FaultyFs : public HostFs {
 public:
  // Sync counts as a write, Replace as a rename; kLock is the session's lock.
  enum class Op { kOpen, kRead, kWrite, kMakeDir, kRemoveDir, kRemove, kRename, kLock, kAny };
  explicit FaultyFs(HostFs& inner) : inner_(inner) {}

  // The next `times` calls of op on a path containing path_part fail with err
  // (times < 0: every call until Clear), after `pass` such calls have gone through.
  void Fail(Op op, const std::string& path_part, int err, int times = 1, int pass = 0);
  // The next write to such a path puts its first `written` bytes on disk and then fails with
  // err, as a disk that fills up part-way does.
  void FailPartWay(const std::string& path_part, int err, size_t written, int pass = 0);
  // A process killed after `mutations` more changes to the disk: from then on every write,
  // truncation, creation, removal and rename fails with EIO, as if nothing reached the disk.
  void KillAfter(int mutations) {
    kill_after_ = mutations;
    killed_ = false;
  }
  // Whether the planted kill has stopped a change.
  bool killed() const { return killed_; }
  void Clear() {
    faults_.clear();
    kill_after_ = -1;
  }
  // How many calls a fault has failed so far, by its order of planting.
  int hits(size_t fault) const { return fault < faults_.size() ? faults_[fault].hits : 0; }

  int Open(const std::string& path, bool create, int& handle) override;
  int OpenReadOnly(const std::string& path, int& handle) override;
  int Close(int handle) override;
  int ReadAt(int handle, int64_t offset, size_t size, std::string& out) override;
  int WriteAt(int handle, int64_t offset, const std::string& bytes) override;
  int Size(int handle, int64_t& size) override;
  int Truncate(int handle, int64_t size) override;
  int MakeDir(const std::string& path) override;
  int RemoveDir(const std::string& path) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Sync(int handle) override;
  int Replace(const std::string& from, const std::string& to) override;
  int List(const std::string& dir, std::vector<std::string>& names) override;
  bool IsDir(const std::string& path) override { return inner_.IsDir(path); }
  bool Exists(const std::string& path) override { return inner_.Exists(path); }
  int64_t StampGranularityNs(const std::string& dir) override {
    return inner_.StampGranularityNs(dir);
  }
  int DirStamp(const std::string& dir, int64_t& stamp) override {
    return inner_.DirStamp(dir, stamp);
  }
  int LockSessionDir(const std::string& path) override;

 private:
  struct Fault {
    Op op;
    std::string path_part;
    int err;
    int times;
    int pass;
    int hits = 0;
    size_t written = 0;
  };
  int Check(Op op, const std::string& path, size_t* written = nullptr);
  // EIO once the planted kill has happened; counts the change otherwise.
  int Mutate();
  int kill_after_ = -1;
  bool killed_ = false;
  HostFs& inner_;
  std::vector<Fault> faults_;
  std::map<int, std::string> handle_paths_;
};

}  // namespace spc

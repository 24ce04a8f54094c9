/*
 * Carries out the DOS layer's file operations with Linux system calls, and offers a second layer
 * that makes chosen calls fail. PosixFs hands out plain file descriptors as handles and keeps no
 * state between calls. FaultyFs sits on top of another HostFs: it records the path of each handle
 * it opens, so that later calls by handle can be matched against faults planted by path, and it
 * counts changes to the disk towards a planted kill. A call that neither stops goes on to the
 * inner layer.
 */
#include "platform/host_fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/session_lock.h"

namespace spc {

namespace {

// Opens a regular file: never a directory (which DOS cannot open as a file), nor a named
// pipe or a device, which could hold the program up. O_NONBLOCK keeps the open itself from
// waiting on a pipe; reads and writes of a regular file block as usual.
int OpenFile(const std::string& path, int flags, int& handle) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
  // With O_NOFOLLOW a symbolic link as the last name gives ELOOP, which callers see as EACCES.
  if (fd < 0) return errno == ELOOP ? EACCES : errno;
  struct stat st {};
  int err = 0;
  // The type is read from the open descriptor, not from the path, so the file examined is the very
  // one handed out even if the name changes meanwhile.
  if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (S_ISDIR(st.st_mode)) {
    // Reached by read-only opens; for O_RDWR open itself already refuses a directory with this
    // code.
    err = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    err = EACCES;
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    err = errno;
  }
  if (err != 0) {
    ::close(fd);
    return err;
  }
  handle = fd;
  return 0;
}

}  // namespace

int PosixFs::Open(const std::string& path, bool create, int& handle) {
  // A file the program writes is never reached through a symbolic link.
  return OpenFile(path, O_RDWR | O_NOFOLLOW | (create ? O_CREAT : 0), handle);
}

int PosixFs::OpenReadOnly(const std::string& path, int& handle) {
  // No O_NOFOLLOW here: a file that is only read may be reached through a link.
  return OpenFile(path, O_RDONLY, handle);
}

int PosixFs::Close(int handle) {
  return ::close(handle) == 0 ? 0 : errno;
}

// Repeats short reads until size bytes are in or the file ends. The end is no error: 100 bytes
// asked at offset 950 of a 1000-byte file give 0 and an out of 50 bytes. After an error out keeps
// its full size, so look at the result first.
int PosixFs::ReadAt(int handle, int64_t offset, size_t size, std::string& out) {
  out.assign(size, '\0');
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(handle, out.data() + done, size - done, offset + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  return 0;
}

// Goes on after a short write from where it stopped. An error part-way leaves the bytes written
// before it in the file.
int PosixFs::WriteAt(int handle, int64_t offset, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(handle, bytes.data() + done, bytes.size() - done, offset + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

int PosixFs::Size(int handle, int64_t& size) {
  struct stat st {};
  if (::fstat(handle, &st) != 0) return errno;
  size = st.st_size;
  return 0;
}

// Works both ways: a larger size extends the file with zero bytes.
int PosixFs::Truncate(int handle, int64_t size) {
  return ::ftruncate(handle, size) == 0 ? 0 : errno;
}

int PosixFs::MakeDir(const std::string& path) {
  return ::mkdir(path.c_str(), 0755) == 0 ? 0 : errno;
}
int PosixFs::RemoveDir(const std::string& path) {
  return ::rmdir(path.c_str()) == 0 ? 0 : errno;
}

int PosixFs::Remove(const std::string& path) {
  if (IsDir(path)) return EACCES;  // DOS cannot delete a directory as a file
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int PosixFs::Rename(const std::string& from, const std::string& to) {
  struct stat st {};
  // lstat looks at the name itself, so even a link that points nowhere counts as taken.
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;  // DOS renames never replace a file
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFs::Sync(int handle) {
  return ::fsync(handle) == 0 ? 0 : errno;
}

// Only the directory is synced here; the contents of from need a Sync before this call if they are
// to outlast a crash.
int PosixFs::Replace(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  // The rename lasts only once the directory that holds both names is on the disk.
  const size_t slash = to.rfind('/');
  // The slash is kept so that "/x.dat" gives "/" and not an empty name; "a/b/x.dat" gives "a/b/".
  const std::string dir = slash == std::string::npos ? "." : to.substr(0, slash + 1);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;  // renamed; the entry reaches the disk with the next sync
  ::fsync(fd);
  ::close(fd);
  return 0;
}

int PosixFs::List(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return errno;
  while (struct dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  return 0;
}

bool PosixFs::IsDir(const std::string& path) {
  struct stat st {};
  return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PosixFs::Exists(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link that points nowhere does not exist here, although Rename sees
  // its name as taken.
  return ::stat(path.c_str(), &st) == 0;
}

int PosixFs::DirStamp(const std::string& dir, int64_t& stamp) {
  struct stat st {};
  if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  // Widened before multiplying, as seconds times 1000000000 need 64 bits: 1 s and 5 ns give
  // 1000000005.
  stamp = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  return 0;
}

int64_t PosixFs::StampGranularityNs(const std::string& dir) {
  // The file systems whose times come from the local clock to the nanosecond field.
  constexpr unsigned long kFine[] = {
      0xEF53,      // ext2, ext3, ext4
      0x58465342,  // xfs
      0x9123683E,  // btrfs
      0x01021994,  // tmpfs
      0xF2F52010,  // f2fs
      0x794C7630,  // overlayfs (its upper layer's times)
      0x2FC12FC1,  // zfs
  };
  struct statfs fs {};
  if (::statfs(dir.empty() ? "." : dir.c_str(), &fs) != 0) return kCoarseStampNs;
  for (unsigned long magic : kFine) {
    // f_type is signed; the cast brings both sides to one unsigned type, or a number with its top
    // bit set might not match where long has 32 bits.
    if (static_cast<unsigned long>(fs.f_type) == magic) return int64_t{100} * 1000000;
  }
  return kCoarseStampNs;
}

int PosixFs::LockSessionDir(const std::string& path) {
  // The qualifier is needed: without it the name would find this member and call itself for ever.
  return spc::LockSessionDir(path);
}

void FaultyFs::Fail(Op op, const std::string& path_part, int err, int times, int pass) {
  faults_.push_back(Fault{op, path_part, err, times, pass});
}

void FaultyFs::FailPartWay(const std::string& path_part, int err, size_t written, int pass) {
  faults_.push_back(Fault{Op::kWrite, path_part, err, 1, pass, 0, written});
}

// Tries the faults in order of planting, and the first one due decides. With times 2 and pass 1,
// the first matching call goes through, the next two fail and the fourth goes through again. A
// call let through by pass is still shown to later faults; one that fails is not. Negative times
// are never counted down, so such a fault stays.
int FaultyFs::Check(Op op, const std::string& path, size_t* written) {
  for (Fault& f : faults_) {
    if (f.times == 0) continue;
    if (f.op != Op::kAny && f.op != op) continue;
    if (path.find(f.path_part) == std::string::npos) continue;
    if (f.pass > 0) {
      --f.pass;
      continue;
    }
    if (f.times > 0) --f.times;
    ++f.hits;
    if (written) *written = f.written;
    return f.err;
  }
  return 0;
}

int FaultyFs::Mutate() {
  if (kill_after_ < 0) return 0;
  // The count stays at 0, so later changes fail too. After KillAfter(2) two changes succeed and
  // the third gets EIO.
  if (kill_after_ == 0) {
    killed_ = true;
    return EIO;
  }
  --kill_after_;
  return 0;
}

int FaultyFs::Open(const std::string& path, bool create, int& handle) {
  if (int e = Check(Op::kOpen, path)) return e;
  // Opening a file that is already there changes nothing on the disk; only a creation counts
  // towards the kill.
  if (create && !inner_.Exists(path)) {
    if (int e = Mutate()) return e;
  }
  int rc = inner_.Open(path, create, handle);
  if (rc == 0) handle_paths_[handle] = path;
  return rc;
}

int FaultyFs::OpenReadOnly(const std::string& path, int& handle) {
  if (int e = Check(Op::kOpen, path)) return e;
  int rc = inner_.OpenReadOnly(path, handle);
  if (rc == 0) handle_paths_[handle] = path;
  return rc;
}

int FaultyFs::Close(int handle) {
  // The system may give the same number to the next file opened, so the old path must not stay
  // with it.
  handle_paths_.erase(handle);
  return inner_.Close(handle);
}

int FaultyFs::ReadAt(int handle, int64_t offset, size_t size, std::string& out) {
  if (int e = Check(Op::kRead, handle_paths_[handle])) return e;
  return inner_.ReadAt(handle, offset, size, out);
}

int FaultyFs::WriteAt(int handle, int64_t offset, const std::string& bytes) {
  // Counted before the faults are tried, so a write that a planted fault then fails has still used
  // up one of the changes allowed.
  if (int e = Mutate()) return e;
  size_t written = 0;
  if (int e = Check(Op::kWrite, handle_paths_[handle], &written)) {
    // The front part really lands in the file, but err is what the caller gets: with written 3,
    // "abcdef" leaves "abc" behind.
    if (written > 0) inner_.WriteAt(handle, offset, bytes.substr(0, written));
    return e;
  }
  return inner_.WriteAt(handle, offset, bytes);
}

int FaultyFs::Size(int handle, int64_t& size) {
  return inner_.Size(handle, size);
}

int FaultyFs::Truncate(int handle, int64_t size) {
  if (int e = Mutate()) return e;
  // Matches write faults, so a truncation can use up one meant for a write; a part-way fault then
  // fails it with nothing written.
  if (int e = Check(Op::kWrite, handle_paths_[handle])) return e;
  return inner_.Truncate(handle, size);
}

int FaultyFs::MakeDir(const std::string& path) {
  if (int e = Mutate()) return e;
  if (int e = Check(Op::kMakeDir, path)) return e;
  return inner_.MakeDir(path);
}

int FaultyFs::RemoveDir(const std::string& path) {
  if (int e = Mutate()) return e;
  if (int e = Check(Op::kRemoveDir, path)) return e;
  return inner_.RemoveDir(path);
}

int FaultyFs::Remove(const std::string& path) {
  if (int e = Mutate()) return e;
  if (int e = Check(Op::kRemove, path)) return e;
  return inner_.Remove(path);
}

int FaultyFs::Rename(const std::string& from, const std::string& to) {
  if (int e = Mutate()) return e;
  // Matched against the old name only; a fault planted on the new name does not fire.
  if (int e = Check(Op::kRename, from)) return e;
  return inner_.Rename(from, to);
}

int FaultyFs::Sync(int handle) {
  if (int e = Check(Op::kWrite, handle_paths_[handle])) return e;
  return inner_.Sync(handle);
}

int FaultyFs::Replace(const std::string& from, const std::string& to) {
  if (int e = Check(Op::kRename, from)) return e;
  return inner_.Replace(from, to);
}

int FaultyFs::LockSessionDir(const std::string& path) {
  if (int e = Check(Op::kLock, path)) return e;
  return inner_.LockSessionDir(path);
}

int FaultyFs::List(const std::string& dir, std::vector<std::string>& names) {
  // Passed on without a look at the faults, so not even kAny makes a listing fail.
  return inner_.List(dir, names);
}

}  // namespace spc

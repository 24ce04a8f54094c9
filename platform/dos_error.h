// DOS error codes and the exception that carries them out of a failed platform call.
#pragma once

#include <stdexcept>
#include <string>

namespace spc {

namespace dos {
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kCommBufferOverflow = 69;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace dos

// A DOS service failed; code() is one of the codes above.
class DosError : public std::runtime_error {
 public:
  DosError(int code, const std::string& what);
  int code() const { return code_; }

 private:
  int code_;
};

// What kind of operation failed, because DOS reports some host errors differently per kind.
enum class DosOp { kOpenFile, kReadWrite, kMakeDir, kRemoveDir, kDelete, kRename, kOther };

// Maps a host errno to the DOS code the same failure had under DOS.
// parent_missing tells a missing file (53) from a missing directory on its path (76).
int DosCodeFromErrno(int err, DosOp op, bool parent_missing);

}  // namespace spc

/*
 * Translates host errno values into DOS error codes and builds the exception that carries such a
 * code with its message. An errno without a case of its own becomes a device I/O error.
 */
#include "platform/dos_error.h"

#include <cerrno>

namespace spc {

DosError::DosError(int code, const std::string& what)
    : std::runtime_error(what + " (DOS error " + std::to_string(code) + ")"), code_(code) {}

int DosCodeFromErrno(int err, DosOp op, bool parent_missing) {
  switch (err) {
    case ENOENT:
      // For making or removing a directory the answer is 76 whatever parent_missing says; for
      // other operations a missing file in an existing directory gives 53.
      if (op == DosOp::kMakeDir || op == DosOp::kRemoveDir) return dos::kPathNotFound;
      return parent_missing ? dos::kPathNotFound : dos::kFileNotFound;
    case ENOTDIR:
      return dos::kPathNotFound;
    case EEXIST:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
      return dos::kPathFileAccess;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos::kDiskFull;
    case EMFILE:
    case ENFILE:
      return dos::kTooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
      return dos::kPermissionDenied;
    case EIO:
      return dos::kDeviceIo;
    case ENXIO:
    case ENODEV:
      return dos::kDeviceUnavailable;
    case ETIMEDOUT:
      return dos::kDeviceTimeout;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return dos::kBadFileName;
    case ENOMEDIUM:
      return dos::kDiskNotReady;
    default:
      return dos::kDeviceIo;
  }
}

}  // namespace spc

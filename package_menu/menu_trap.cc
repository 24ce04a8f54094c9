/*
 * Turns the code and place of the latest failure into words for a message. The trap holds one
 * failure at a time, so Words must be taken before another guarded step can fail and overwrite it.
 */
#include "package_menu/menu_trap.h"

#include "platform/dos_error.h"

namespace spc {

std::string DosErrorWords(int code) {
  switch (code) {
    case dos::kFileNotFound:
      return "FILE NOT FOUND";
    case dos::kDiskFull:
      return "THE DISK IS FULL";
    case dos::kBadFileName:
      return "A NAME THE DISK CANNOT TAKE";
    case dos::kTooManyFiles:
      return "TOO MANY FILES OPEN";
    case dos::kPermissionDenied:
      return "PERMISSION DENIED";
    case dos::kDiskNotReady:
      return "THE DISK IS NOT READY";
    case dos::kPathFileAccess:
      return "A FILE OR FOLDER OF THAT NAME IS IN THE WAY";
    case dos::kPathNotFound:
      return "PATH NOT FOUND";
    case dos::kDeviceIo:
    case dos::kDiskMediaError:
      return "THE DISK CANNOT BE READ OR WRITTEN";
    // A code without words of its own is shown by number, so a message never comes out empty.
    default:
      return "DOS ERROR " + std::to_string(code);
  }
}

std::string MenuTrap::Words() const {
  return DosErrorWords(code_) + " (ERROR " + std::to_string(code_) + " AT " +
         std::to_string(place_) + ")";
}

}  // namespace spc

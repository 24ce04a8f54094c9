// Everything GAGE-LIB keeps while it runs, and the screens it moves between.
#pragma once

#include <cstdint>
#include <string>

#include "gage_library/library_frame.h"
#include "gage_library/library_trap.h"
#include "store/gage_files.h"

namespace spc {

// A new gage is refused beyond this: CALX-999 is the last transfer file name a DOS disk holds
// (8 characters), and CALXFER reads a gage number of 3 digits.
inline constexpr int kMaxGages = 999;

// Where the main loop goes next; each screen returns one.
enum class LibraryScreen {
  kDirectory,     // the directory of the calibration data base
  kGageList,      // the gages of CALGAGES, a page at a time
  kGage,          // one gage: change, delete, or on to its transfers
  kNewGage,       // the fields of a gage to append
  kTransferList,  // the transfers of the gage, a page at a time
  kTransfer,      // one transfer as its three records hold it
  kLeave,         // back to the package menu
};

// What a file of fixed-length records holds: whole records, and the bytes of a part record
// after them, which the program leaves as they are.
struct FileShape {
  bool exists = false;
  int64_t length = 0;
  int64_t unit = 1;  // bytes of one record (CALGAGES) or one group (CALX-n)
  int64_t whole() const { return length / unit; }
  int64_t part_bytes() const { return length % unit; }
};

struct LibraryState {
  LibraryColours colours;
  LibraryTrap* trap = nullptr;
  std::string directory;  // where CALGAGES and the CALX-n files are
  std::string separator;  // "" when the directory ends in a backslash, else "\"
  int page_first = 1;     // first gage of the list's page
  int gage = 0;           // the gage of the gage screen and of the transfers
  int transfer_page_first = 1;
  int transfer = 0;     // the transfer shown whole
  std::string message;  // said on row 25 of the next screen drawn
};

}  // namespace spc

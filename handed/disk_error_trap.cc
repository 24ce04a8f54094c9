/*
 * Puts a disk failure's code and place on row 25, then holds the program in a key loop until F10
 * or F2 settles which action the trap returns; other keys are ignored.
 */
#include "handed/disk_error_trap.h"

#include <string>

#include "basic/number_text.h"
#include "platform/keys.h"
#include "ui/edit_field.h"

namespace spc {

TrapAction DiskErrorTrap::Handle(int place, int code) {
  TextDisplay& d = pc_.display();
  d.PrintAt(25, 3,
            "DISK ERROR # " + PrintNumber(code) + " AT LINE # " + PrintNumber(place) +
                " <F10> RETRY  <F2> EXIT");
  for (;;) {
    const Key k = GetKey(pc_);
    if (k == key::Extended(key::kF10)) {
      d.PrintAt(25, 3, std::string(45, '\xCD'));
      return TrapAction::kRetry;
    }
    if (k == key::Extended(key::kF2)) return TrapAction::kEnd;
  }
}

}  // namespace spc

// PK-MAN's error trap: a failure is noted and the operation given up; the screen that ran it
// says in words what could not be done, and the menu stays.
#pragma once

#include <string>

#include "platform/trap.h"

namespace spc {

class MenuTrap : public ErrorTrap {
 public:
  TrapAction Handle(int place, int code) override {
    place_ = place;
    code_ = code;
    return TrapAction::kGoOn;
  }
  // The last failure: what it was, in words, with its code and place for support staff
  // ("PERMISSION DENIED (ERROR 70 AT 962)").
  std::string Words() const;
  int code() const { return code_; }

 private:
  int place_ = 0;
  int code_ = 0;
};

// What a DOS error code means, in the words of the screens: 70 "PERMISSION DENIED".
std::string DosErrorWords(int code);

}  // namespace spc

// The data manager's error trap: a table of rules decides, by the failing place and the DOS
// error code, whether to go on, prompt for a retry, prompt that the disk is full, or end with
// a message. Its screens write on row 25 from column 3 of the visible page.
#pragma once

#include <span>

#include "manager/state/manager_state.h"
#include "platform/pc.h"
#include "platform/trap.h"

namespace spc {

// What a rule of the data manager's trap does.
enum ManagerTrapBehaviour : int {
  kTrapGoOn = 0,
  kTrapDiskFull,        // "DATA DISK IS FULL. <F10> TO CONTINUE", then back to the dispatcher
  kTrapDeviceError,     // class word and "CORRECT AND PRESS <F10>  RETRY  or <F2> EXIT"
  kTrapModuleNotFound,  // "UNABLE TO FIND MODULE SELECTION PROGRAM." and end
  kTrapSystemError,     // "SYSTEM ERROR # ... AT LINE # ..." and end
};

// The rules in order; the first that matches wins, and a failure no rule matches is a system
// error.
std::span<const TrapRule> ManagerTrapRules();

class ManagerTrap : public ErrorTrap {
 public:
  // Reads the display type and attributes from s whenever it shows a screen, so it can be
  // armed before the system parameters are read.
  ManagerTrap(Pc& pc, const ManagerState& s) : pc_(pc), s_(s) {}
  TrapAction Handle(int place, int code) override;

 private:
  TrapAction DeviceErrorPrompt(int code);
  TrapAction DiskFullPrompt();
  TrapAction SystemErrorMessage(int place, int code);
  TrapAction ModuleNotFound();
  void RestoreBottomLine();

  Pc& pc_;
  const ManagerState& s_;
};

}  // namespace spc

// The error trap of the gage-study programs. On the screen every failure asks on row 25:
// F10 tries the operation again, F2 gives it up and goes back to the menu. Unattended, a
// failure gives the operation up at once and is kept for the message the program ends with.
#pragma once

#include <string>

#include "platform/pc.h"
#include "platform/trap.h"

namespace spc {

class GageTrap : public ErrorTrap {
 public:
  explicit GageTrap(Pc& pc, bool unattended = false) : pc_(pc), unattended_(unattended) {}
  TrapAction Handle(int place, int code) override;
  // The last failure as words: "DEVICE ERROR, DOS ERROR 24 AT LINE # 970".
  const std::string& last_failure() const { return last_failure_; }

 private:
  Pc& pc_;
  bool unattended_;
  std::string last_failure_;
};

}  // namespace spc

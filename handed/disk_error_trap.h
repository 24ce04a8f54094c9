// The trap of the programs the data manager starts with a study (PK-ENT, PK-BASE): every
// failure shows its code and place on the bottom line; F10 tries again, F2 gives up: the
// program ends (handing the block back to the data manager), or, where a caller wraps the
// trap (PK-ENT's import), just the operation.
#pragma once

#include "platform/pc.h"
#include "platform/trap.h"

namespace spc {

class DiskErrorTrap : public ErrorTrap {
 public:
  explicit DiskErrorTrap(Pc& pc) : pc_(pc) {}
  TrapAction Handle(int place, int code) override;

 private:
  Pc& pc_;
};

}  // namespace spc

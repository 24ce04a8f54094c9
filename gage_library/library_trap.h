// GAGE-LIB's error trap. A few failures are answers at their place (the directory is there,
// there is no CALGAGES or CALX-n yet); every other one is shown on row 25 with its code and
// place, and the user retries it (F10) or gives the operation up (Esc), which leads back to
// the first screen with nothing half written.
#pragma once

#include <span>
#include <string>

#include "gage_library/library_frame.h"
#include "platform/pc.h"
#include "platform/trap.h"

namespace spc {

enum LibraryTrapBehaviour : int {
  kLibraryGoOn = 1,           // the caller reads the failure as an answer (see the rules)
  kLibraryRetryOrGiveUp = 2,  // row 25: F10 retries, Esc abandons the operation
};

std::span<const TrapRule> LibraryTrapRules();

// The row-25 line of a failure: "DISK FULL, DOS ERROR # 61 AT LINE # 914 . <F10> RETRY
// <Esc> GIVE UP", the class word left out for a code that has none.
std::string LibraryFailureLine(int place, int code);

class LibraryTrap : public ErrorTrap {
 public:
  LibraryTrap(Pc& pc, const LibraryColours& colours) : pc_(pc), colours_(colours) {}
  TrapAction Handle(int place, int code) override;
  // The code of the last failure the trap answered with go on; 0 before any.
  int last_code() const { return last_code_; }

 private:
  Pc& pc_;
  const LibraryColours& colours_;
  int last_code_ = 0;
};

}  // namespace spc

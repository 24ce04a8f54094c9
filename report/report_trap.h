// The report program's error trap. Device errors prompt on row 25 for F10 (retry) or F2
// (give up the operation and go back to the report menu); a missing PLOTDRV.EXE at its
// presence test goes back to the menu with the printout-unavailable note; a missing
// corrective action or sample file is no error; anything else is a system error that ends
// the program.
#pragma once

#include <span>

#include "platform/pc.h"
#include "platform/trap.h"
#include "report/report_state.h"

namespace spc {

enum ReportTrapBehaviour : int {
  kReportGoOn = 0,
  kReportDeviceError,     // class word and "CORRECT AND PRESS <F10>  or <F2> MENU"
  kReportPlotDriverGone,  // back to the report menu, the printout-unavailable flag kept
  kReportSystemError,     // "SYSTEM ERROR # ... AT LINE # ..." and end
};

std::span<const TrapRule> ReportTrapRules();

class ReportTrap : public ErrorTrap {
 public:
  // The prompts change no attribute, so the trap needs nothing of the program's state.
  explicit ReportTrap(Pc& pc) : pc_(pc) {}
  TrapAction Handle(int place, int code) override;

 private:
  TrapAction DeviceErrorPrompt(int code);
  TrapAction SystemErrorMessage(int place, int code);
  Pc& pc_;
};

// The enhanced printout's presence test of "PLOTDRV.EXE" in the current directory: sets the
// printout-unavailable flag, tests, clears it. When the file is missing the trap leaves the
// flag set and abandons to the report menu, which shows the note once.
void TestPlotDriver(Pc& pc, ReportState& r);

}  // namespace spc

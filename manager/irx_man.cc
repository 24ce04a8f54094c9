// The data manager IRX-MAN: start-up, then one loop that drives the menu levels by the
// destination each returns, so that the stack stays flat however long a user works.
#include "manager/irx_man.h"

#include <string>

#include "manager/handoff.h"
#include "manager/manager_trap.h"
#include "manager/product_menu.h"
#include "manager/reporting.h"
#include "manager/start_up.h"
#include "manager/state/manager_state.h"
#include "manager/studies/samples_menu.h"
#include "manager/studies/study_menu.h"
#include "platform/pc.h"
#include "store/shared_block.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

// A damaged block is never read: the program says so and ends.
[[noreturn]] void RefuseDamagedBlock(Pc& pc, const std::string& reason) {
  ShowRefusal(pc, "IRX-MAN: the shared block handed over is damaged:", reason,
              "PRESS ANY KEY TO EXIT.");
  pc.display().Cls();
  pc.EndProgram(1);
}

Destination Step(Pc& pc, ManagerState& s, Destination where) {
  switch (where) {
    case Destination::kDispatcher:
      return DispatchHandOff(pc, s);
    case Destination::kProductMenu:
      return RunProductMenu(pc, s);
    case Destination::kStudyMenu:
      return RunStudyMenu(pc, s);
    case Destination::kExitConfirmation:
      return RunExitConfirmation(pc, s);
    case Destination::kSamplesMenu:
      return RunSamplesMenu(pc, s);
    case Destination::kReporting:
      // Back at the samples menu when the two-sample rule refused the report.
      StartReportProgram(pc, s);
      return Destination::kSamplesMenu;
    case Destination::kDataEntry:
      StartDataEntry(pc, s);
      return Destination::kSamplesMenu;
    case Destination::kTranslation:
      StartTranslation(pc, s);
      return Destination::kSamplesMenu;
    case Destination::kNextCharacteristic:
      return RunNextCharacteristic(pc, s);
    case Destination::kBatch:
      return RunBatchReporting(pc, s);
  }
  return Destination::kProductMenu;
}

}  // namespace

void IrxManMain(Pc& pc) {
  ManagerState s;
  if (pc.handoff()) {
    std::string error;
    if (!DecodeSharedBlock(*pc.handoff(), s.shared, error)) RefuseDamagedBlock(pc, error);
    // The report program's own fields do not pass through the data manager.
    s.shared.plot_parameter1 = 0;
    s.shared.plot_parameter2 = 0;
    s.shared.cell_setup_text.clear();
  }
  ManagerTrap trap(pc, s);
  s.trap = &trap;
  Destination where = Destination::kDispatcher;
  try {
    StartUp(pc, s);
  } catch (const AbandonOperation&) {
    // The disk-full prompt gave up a start-up step: on to the dispatcher all the same.
  }
  for (;;) {
    try {
      where = Step(pc, s, where);
    } catch (const AbandonOperation&) {
      where = Destination::kDispatcher;
    }
  }
}

}  // namespace spc

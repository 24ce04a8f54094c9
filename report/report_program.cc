// The report program IRX-REPA: start-up from the shared block, then the report menu, or the
// unattended batch chart when the data manager walks a volume.
#include "report/report_program.h"

#include <string>

#include "report/batch_print.h"
#include "report/report_menu.h"
#include "report/report_screen.h"
#include "report/report_trap.h"
#include "store/shared_block.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

// Without a readable shared block there is nothing to report on.
[[noreturn]] void RefuseBlock(Pc& pc, const std::string& headline, const std::string& reason) {
  ShowRefusal(pc, "IRX-REPA: " + headline, reason, "PRESS ANY KEY TO EXIT.");
  pc.display().Cls();
  pc.EndProgram(1);
}

// An operation given up at a prompt: what was printed so far is a job of its own, and the
// report menu comes back in text mode.
void AfterAbandon(Pc& pc, ReportState& r) {
  pc.printer().EndJob();
  LeaveChartMode(pc, r);
}

}  // namespace

void IrxRepaMain(Pc& pc) {
  if (!pc.handoff()) RefuseBlock(pc, "started without the shared block of the data manager.", "");
  std::string error;
  std::optional<SharedBlock> block = DecodeSharedBlock(*pc.handoff(), error);
  if (!block) RefuseBlock(pc, "the shared block handed over is damaged:", error);
  ReportState r;
  r.shared = std::move(*block);
  ReportTrap trap(pc);
  StartReportProgram(pc, r);
  r.trap = &trap;
  if (r.shared.handoff_code == handoff::kBatch) {
    try {
      RunBatchChart(pc, r);
    } catch (const AbandonOperation&) {
      AfterAbandon(pc, r);
    }
  }
  for (;;) {
    try {
      RunReportMenu(pc, r);
    } catch (const AbandonOperation&) {
      AfterAbandon(pc, r);
    }
  }
}

}  // namespace spc

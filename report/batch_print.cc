/*
 * Prints the control chart, then hands over to PK-CAP for the capability report. RunMenuBatch
 * waits for Enter first, while RunBatchChart goes ahead without asking; both compute the default
 * cells, draw, print and keep the printer job open before starting the next program.
 */
#include "report/batch_print.h"

#include <string>

#include "platform/trap.h"
#include "report/cell_setup.h"
#include "report/control_chart.h"
#include "report/report_screen.h"
#include "store/places.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

constexpr int kEmptyLinesAfterChart = 10;

// The chart as it stands on the screen, then ten empty lines (no form feed): the capability
// report follows on the same paper.
void PrintChart(Pc& pc, ReportState& r) {
  Guarded(*r.trap, PlaceNumber(Place::kReportBatchPrintScreen),
          [&] { pc.printer().PrintScreen(pc.graphics().frame()); });
  Guarded(*r.trap, PlaceNumber(Place::kReportBatchEmptyLines), [&] {
    std::string lines;
    for (int i = 0; i < kEmptyLinesAfterChart; ++i) lines += "\r\n";
    pc.printer().Write(lines);
  });
}

}  // namespace

// False, after F2, is the only value returned; the other way out is the start of PK-CAP.
bool RunMenuBatch(Pc& pc, ReportState& r) {
  TextDisplay& d = pc.display();
  d.PrintAt(17, 49, "MAKE SURE PRINTER IS ON.");
  d.PrintAt(18, 49, "PRESS RETURN TO CONTINUE.");
  for (;;) {
    const Key k = pc.WaitKey();
    if (key::ExtendedCode(k) == key::kF2) return false;
    if (k.size() == 1 && k[0] == key::kEnter) break;
  }
  r.shared.handoff_code = handoff::kReportBatchChart;
  ComputeDefaultCells(r);
  d.Cls();
  ShowPleaseWait(pc);
  DrawControlChart(pc, r);
  // Printing takes the graphics frame, so it has to come before the screen is cleared.
  PrintChart(pc, r);
  d.Cls();
  ShowPleaseWait(pc);
  d.PrintAt(12, 20, " Loading Capability Reporting Module");
  pc.printer().KeepJobForNextProgram();  // the capability report follows in the same job
  StartWithSharedBlock(pc, r, "PK-CAP", PlaceNumber(Place::kReportBatchStartCapability));
}

void RunBatchChart(Pc& pc, ReportState& r) {
  // With a count below 2 no chart is wanted and control goes to IRX-MAN. There is no return here,
  // so the code relies on that start not coming back.
  if (r.shared.non_deleted_count < 2)
    StartWithSharedBlock(pc, r, "IRX-MAN", PlaceNumber(Place::kReportBatchStartManager));
  ComputeDefaultCells(r);
  DrawControlChart(pc, r);
  PrintChart(pc, r);
  pc.printer().KeepJobForNextProgram();
  StartWithSharedBlock(pc, r, "PK-CAP", PlaceNumber(Place::kReportBatchStartCapability));
}

}  // namespace spc

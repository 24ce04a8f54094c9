#include "report/after_chart.h"

#include "platform/trap.h"
#include "store/places.h"
#include "store/shared_block.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

constexpr int kMenuCol = 30;
constexpr int kMenuRow = 9;

// The screen to the report menu: the text mode again on the colour display.
void LeaveChart(Pc& pc, ReportState& r) {
  if (r.shared.display_type == "C") {
    pc.graphics().SetMode(ScreenMode::kText);
    pc.display().SetCursorVisible(false);
  }
}

// Whether the pen-plotter driver is there: open for reading and closed again. A missing
// file leaves the printout-unavailable flag set for the report menu's note.
bool PlotDriverPresent(Pc& pc, ReportState& r) {
  r.printout_unavailable = true;
  bool present = Guarded(*r.trap, PlaceNumber(Place::kChartTestPlotDriver),
                         [&] { pc.files().TestOpen("PLOTDRV.EXE"); });
  if (present) r.printout_unavailable = false;
  return present;
}

}  // namespace

Key ShowPrintMenu(Pc& pc, int cw, int ch) {
  const int left = (kMenuCol - 1) * cw - 20, right = (kMenuCol + 23) * cw + 20;
  const int top = kMenuRow * ch - 20, bottom = (kMenuRow + 7) * ch + 20;
  Graphics& g = pc.graphics();
  const Bitmap saved = g.GetRect(left, top, right, bottom);
  g.ClearRect(left, top, right, bottom);
  g.Box(left + 10, top + 10, right - 10, bottom - 10);
  TextDisplay& d = pc.display();
  d.PrintAt(kMenuRow + 1, kMenuCol + 10, "MENU");
  d.PrintAt(kMenuRow + 3, kMenuCol, "<N>   Normal Printout");
  d.PrintAt(kMenuRow + 4, kMenuCol, "<E>   Enhanced Printout");
  d.PrintAt(kMenuRow + 6, kMenuCol, "<F2>  Exit");
  Key k = UpperCase(pc.WaitKey());
  g.ClearRect(left, top, right, bottom);
  g.PutRect(left, top, saved);
  return k;
}

void PrintScreen(Pc& pc, ReportState& r) {
  Guarded(*r.trap, PlaceNumber(Place::kChartPrintScreen),
          [&] { pc.printer().PrintScreen(pc.graphics().frame()); });
}

void RunAfterChartKeys(Pc& pc, ReportState& r) {
  for (;;) {
    const Key first = pc.WaitKey();
    // The key text may change through the print menu; the extended code stays the first's.
    const uint8_t code = key::ExtendedCode(first);
    Key text = UpperCase(first);
    if (text == "P")
      text = ShowPrintMenu(pc, pc.graphics().cell_width(), pc.graphics().cell_height());
    if (text == "N") {
      PrintScreen(pc, r);
      Guarded(*r.trap, PlaceNumber(Place::kChartFormFeed), [&] { pc.printer().Write("\f"); });
      pc.printer().EndJob();
      break;
    }
    if (text == "E") {
      if (!PlotDriverPresent(pc, r)) break;
      r.shared.handoff_code = handoff::kReportEnhanced;
      pc.display().Cls();
      pc.display().PrintAt(14, 34, "PLEASE WAIT");
      Guarded(*r.trap, PlaceNumber(Place::kChartStartPlotter),
              [&] { pc.StartProgram("CHARTPLT", EncodeSharedBlock(r.shared)); });
      break;
    }
    if (code == key::kF2) break;
  }
  LeaveChart(pc, r);
}

}  // namespace spc

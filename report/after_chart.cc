#include "report/after_chart.h"

#include <algorithm>
#include <vector>

#include "basic/number_text.h"
#include "platform/trap.h"
#include "report/control_chart.h"
#include "report/report_screen.h"
#include "report/report_trap.h"
#include "report/signals_view.h"
#include "store/places.h"
#include "store/shared_block.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

constexpr int kMenuCol = 30;
constexpr int kMenuRow = 9;
// Right of the moving-range chart's labels, under the right-hand panel.
constexpr int kLegendCol = 57;
constexpr int kLegendRow = 24;

}  // namespace

void ShowSignalsKey(Pc& pc) {
  pc.display().PrintAt(kLegendRow, kLegendCol, "S  TO SEE SIGNALS");
}

void ShowMarkedChart(Pc& pc, ReportState& r) {
  std::vector<ChartMark> marks;
  for (const Signal& s : ChartSignals(r, r.signal_rules)) {
    const ChartMark m{s.sample + 1, s.part};
    const bool seen = std::any_of(marks.begin(), marks.end(), [&](const ChartMark& o) {
      return o.row == m.row && o.part == m.part;
    });
    if (!seen) marks.push_back(m);
  }
  DrawControlChart(pc, r, marks);
  const int n = static_cast<int>(marks.size());
  TextDisplay& d = pc.display();
  d.PrintAt(kLegendRow - 2, kLegendCol,
            n == 0   ? "NO POINT MARKED BY"
            : n == 1 ? "1 POINT MARKED BY"
                     : NumText(n) + " POINTS MARKED BY");
  d.PrintAt(kLegendRow - 1, kLegendCol, RuleSetName(r.signal_rules));
  ShowSignalsKey(pc);
}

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
    WaitKey(pc, r);
    // The print menu's key replaces the key text; the scan code stays that of the key on
    // the chart, so F2 in the menu only restores the chart.
    Key text = UpperCase(r.key);
    if (text == "P")
      text = ShowPrintMenu(pc, pc.graphics().cell_width(), pc.graphics().cell_height());
    if (text == "S") {
      ShowSignals(pc, r);
      ShowMarkedChart(pc, r);
      // The view's F2 only came back to the chart.
      continue;
    }
    if (text == "N") {
      PrintScreen(pc, r);
      Guarded(*r.trap, PlaceNumber(Place::kChartFormFeed), [&] { pc.printer().Write("\f"); });
      pc.printer().EndJob();
      break;
    }
    if (text == "E") {
      // A missing driver leaves through the trap to the report menu with the note.
      TestPlotDriver(pc, r);
      r.shared.handoff_code = handoff::kReportEnhanced;
      pc.display().Cls();
      ShowPleaseWait(pc);
      StartWithSharedBlock(pc, r, "CHARTPLT", PlaceNumber(Place::kChartStartPlotter));
    }
    if (r.scan_code == key::kF2) break;
  }
  LeaveChartMode(pc, r);
}

}  // namespace spc

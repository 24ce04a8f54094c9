/*
 * Draws the parts common to the report screens, records key presses in ReportState, switches back
 * to text mode and starts other programs. The key waits return nothing: callers test r.key and
 * r.scan_code afterwards. The functions that start a program dereference r.trap, so it must be set
 * before they are called.
 */
#include "report/report_screen.h"

#include "basic/print_using.h"
#include "platform/trap.h"
#include "store/places.h"
#include "ui/screen.h"

namespace spc {

ScreenContext ReportScreenOf(const ReportState& r) {
  ScreenContext ctx;
  ctx.display = r.shared.display();
  ctx.colour_set = r.shared.colour_set;
  ctx.family_code = r.shared.family_code;
  ctx.attrs = r.attrs;
  ctx.volume_letter = r.shared.volume_letter;
  return ctx;
}

void DrawReportFrame(Pc& pc, const ReportState& r, std::string_view title) {
  DrawFrame(pc, ReportScreenOf(r), title);
  ShowHeaderBlock(pc, r);
}

void ShowHeaderBlock(Pc& pc, const ReportState& r) {
  TextDisplay& d = pc.display();
  const SharedBlock& b = r.shared;
  constexpr int kColumn = 49;
  d.PrintAt(3, kColumn, "PRODUCT : " + b.product_name);
  d.PrintAt(4, kColumn, "IDENTIFICATION: " + b.product_id);
  d.PrintAt(5, kColumn, PrintUsing("STUDY NO. : ###", {static_cast<int>(b.study_number)}));
  // Each pair of backslashes with the eight blanks between them is a field of ten characters:
  // longer text is cut and shorter text padded.
  d.PrintAt(
      6, kColumn,
      PrintUsing("\\        \\:  \\        \\", {b.product_user_field1, b.study_user_field1}));
  d.PrintAt(7, kColumn,
            PrintUsing("CHARACTERISTIC  NO. ##", {static_cast<int>(b.characteristic_number)}));
  d.PrintAt(8, kColumn, PrintUsing("CHAR. MEAS. : &", {b.characteristic_name}));
  d.PrintAt(9, kColumn,
            PrintUsing("SAMPLES ##### TO #####",
                       {static_cast<int>(b.range_from), static_cast<int>(b.range_to)}));
  d.PrintAt(10, kColumn, PrintUsing("& TO &", {b.range_start_date, b.range_end_date}));
}

void ShowPleaseWait(Pc& pc) {
  pc.display().PrintAt(14, 34, "PLEASE WAIT");
}

void WaitKey(Pc& pc, ReportState& r) {
  r.key = pc.WaitKey();
  // Set on each key, so an ordinary key resets it to 0 and no earlier function key lingers for the
  // caller's test.
  r.scan_code = key::ExtendedCode(r.key);
}

void WaitExtendedKey(Pc& pc, ReportState& r) {
  do {
    WaitKey(pc, r);
  } while (!key::IsExtended(r.key));
}

void SetReportNormalAttributes(Pc& pc, const ReportState& r) {
  if (r.shared.display() == DisplayType::kMonochromeGraphics) return;
  pc.display().Color(r.attrs.normal_fg, r.attrs.normal_bg);
}

void SelectTextMode(Pc& pc) {
  pc.graphics().SetMode(ScreenMode::kText);
  pc.display().SetActivePage(0);
  pc.display().SetVisiblePage(0);
}

void LeaveChartMode(Pc& pc, const ReportState& r) {
  if (r.shared.display() != DisplayType::kColour) return;
  SelectTextMode(pc);
  pc.display().SetCursorVisible(false);
}

void StartWithSharedBlock(Pc& pc, ReportState& r, const std::string& program, int place) {
  // The block is encoded here, at the start itself, so the hand-off code, report type and plot
  // parameters must be in r.shared before the call.
  Guarded(*r.trap, place, [&] { pc.StartProgram(program, EncodeSharedBlock(r.shared)); });
  // The trap never goes on after a failed start; should a rule say so, the program ends.
  throw ProgramEnd{1};
}

void StartPackageMenu(Pc& pc, ReportState& r) {
  // No block goes along, so nothing set in r.shared reaches the package menu.
  Guarded(*r.trap, PlaceNumber(Place::kReportStartPackageMenu),
          [&] { pc.StartProgram("PK-MAN", std::nullopt); });
  throw ProgramEnd{1};
}

void LeaveToDataManager(Pc& pc, ReportState& r) {
  TextDisplay& d = pc.display();
  d.Cls();
  ShowPleaseWait(pc);
  d.PrintAt(12, 20, "          LOADING MAIN PROGRAM");
  StartWithSharedBlock(pc, r, "IRX-MAN", PlaceNumber(Place::kReportStartManager));
}

}  // namespace spc

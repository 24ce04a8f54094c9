// ZONEMULT, the zone analysis and multi chart program.
#include "zone/zone_mult.h"

#include <algorithm>
#include <string>

#include "basic/trim.h"
#include "handed/handed_block.h"
#include "handed/retry_trap.h"
#include "platform/keys.h"
#include "platform/trap.h"
#include "store/file_names.h"
#include "store/places.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"
#include "zone/multi_charts.h"
#include "zone/zone_chart.h"
#include "zone/zone_data.h"

namespace spc {
namespace {

// State shared by the menu and both charts. The block is the program's own copy and the one
// HandBack encodes for the next program; `pc` is a reference and must outlive this object.
struct ZoneProgram {
  Pc& pc;
  SharedBlock b;
  RetryTrap trap;
  ScreenContext ctx;
  ZoneProgram(Pc& p, SharedBlock block) : pc(p), b(std::move(block)), trap(p, {}) {}
};

void DrawMenu(ZoneProgram& z) {
  Pc& pc = z.pc;
  const SharedBlock& b = z.b;
  TextDisplay& d = pc.display();
  pc.graphics().SetMode(ScreenMode::kText);
  DrawFrame(pc, z.ctx, "ZONE ANALYSIS / MULTI CHARTS");
  ShowProductHeader(pc, z.ctx, b.product_name, b.product_id);
  ShowStudyHeaderIfAny(pc, z.ctx, b.study_number, b.product_user_field1, b.study_user_field1);
  if (b.characteristic_number > 0)
    ShowCharacteristicHeader(pc, z.ctx, b.characteristic_number, b.characteristic_name);
  d.PrintAt(4, 2, "1. ZONE CHART");
  d.PrintAt(5, 2, "2. MULTI CHARTS");
  d.PrintAt(8, 2, "ZONE CHART: THE SAMPLES OF THE STUDY AND");
  d.PrintAt(9, 2, "CHARACTERISTIC IN MEMORY, EACH SCORED BY ITS");
  d.PrintAt(10, 2, "ZONE OF ONE SIGMA ABOUT THE CENTRE LINE.");
  d.PrintAt(12, 2, "MULTI CHARTS: THE INDIVIDUALS CHART OF EVERY");
  d.PrintAt(13, 2, "CHARACTERISTIC OF THE PRODUCT'S LATEST STUDY.");
  d.PrintAt(15, 2, "BOTH SHOW THE LAST SAMPLES OF THE STUDY, AS");
  d.PrintAt(16, 2, "MANY AS THE ROLLOVER POINT SAYS.");
  ShowOptionPrompt(pc);
  d.PrintAt(24, 49, "<F2> EXIT TO THE DATA MANAGER");
}

// A message in the panel, wrapped over rows 15 to 17, until a key.
void Notice(ZoneProgram& z, const std::string& text) {
  TextDisplay& d = z.pc.display();
  int row = 15;
  for (const std::string& line : WrapText(text, 30)) {
    // Rows 15 to 17 hold three lines of 30 characters; a fourth is dropped so that row 18 stays
    // free for the key prompt.
    if (row > 17) break;
    d.PrintAt(row++, 49, line);
  }
  d.PrintAt(18, 49, "ANY KEY TO CONTINUE.");
  GetKey(z.pc);
  for (int r = 15; r <= 18; ++r) BlankPanelRow(z.pc, r);
}

// The store lives only for this one reading. AbandonOperation is not caught here: it passes
// through the chart routine to the loop in ZoneMultMain, whose next DrawMenu redraws the panel.
StudyCharts Read(ZoneProgram& z, int study) {
  z.pc.display().PrintAt(15, 49, "READING THE SAMPLES ...");
  DataStore store(z.pc, z.trap, VolumeOf(z.b), ZonePlaces());
  StudyCharts c = ReadStudyCharts(store, z.b.product_number, study);
  BlankPanelRow(z.pc, 15);
  return c;
}

// The screen as it stands, then `table` (if any), as one printer job. The key legend is left
// off the paper.
void Print(ZoneProgram& z, const std::string& table) {
  Pc& pc = z.pc;
  Graphics& g = pc.graphics();
  // This wipes the legend from the live screen, not from a copy, so callers must redraw the chart
  // after printing.
  for (int col = 1; col <= kScreenCols; ++col) g.DrawChar(24, col, ' ');
  z.trap.SetGiveUpText("STOP PRINTING");
  try {
    Guarded(z.trap, PlaceNumber(Place::kZonePrintScreen),
            [&] { pc.printer().PrintScreen(g.frame()); });
    // Ends the page of the screen picture, so the table starts on a fresh one.
    Guarded(z.trap, PlaceNumber(Place::kZonePrint), [&] { pc.printer().Write("\f"); });
    if (!table.empty())
      Guarded(z.trap, PlaceNumber(Place::kZonePrint), [&] { pc.printer().Write(table); });
    Guarded(z.trap, PlaceNumber(Place::kZonePrint), [&] { pc.printer().EndJob(); });
  } catch (const AbandonOperation&) {
    // What was printed before the fault is a job of its own.
    try {
      // Called without Guarded, so a second fault is dropped here instead of going back through
      // the trap.
      pc.printer().EndJob();
    } catch (const DosError&) {
    }
  }
  // Reached after an abandoned job too, because the exception ends in the handler above; later
  // readings again offer the menu.
  z.trap.SetGiveUpText("MENU");
}

// F2, Esc or Enter leaves a chart for the menu.
bool IsLeaveKey(const Key& k) {
  return key::ExtendedCode(k) == key::kF2 || k == "\x1b" || k == "\r";
}

void RunZoneChart(ZoneProgram& z) {
  // This test must come before the reading: 0 is also kLatestStudy, so passing it on would chart
  // the latest study instead of saying that none is in memory.
  if (z.b.study_number <= 0) {
    Notice(z, "NO STUDY IN MEMORY.");
    return;
  }
  const StudyCharts c = Read(z, z.b.study_number);
  if (!c.problem.empty()) {
    Notice(z, c.problem);
    return;
  }
  const int count = static_cast<int>(c.characteristics.size());
  // The number in memory may not fit this product: with 5 characteristics, 0 gives index 0 and 9
  // gives index 4. `count` is at least 1 here, as clamp needs, because ReadProduct refuses a
  // record naming none.
  int index = std::clamp<int>(z.b.characteristic_number, 1, count) - 1;
  // The outer loop draws and the inner one waits for a key. A break means the screen has to be
  // drawn again; other keys, and PgUp or PgDn at either end, leave it untouched. Paging moves only
  // the local index, so the characteristic in the block stays as it was.
  for (;;) {
    const ChartData& d = c.characteristics[static_cast<size_t>(index)];
    DrawZoneChart(z.pc, z.b, c, d);
    for (;;) {
      const Key k = GetKey(z.pc);
      const uint8_t code = key::ExtendedCode(k);
      if (IsLeaveKey(k)) return;
      if (k == "P") {
        // Without a record or enough valid samples there is no table, and Print puts out the
        // screen alone.
        Print(z, d.figures.enough() && d.has_record ? ZoneTablePrintout(c, d) : "");
        break;
      }
      if (code == key::kPgDn && index + 1 < count) {
        ++index;
        break;
      }
      if (code == key::kPgUp && index > 0) {
        --index;
        break;
      }
    }
  }
}

void RunMultiCharts(ZoneProgram& z) {
  // Ignores the study in memory and takes the latest one not deleted, so this chart also works
  // with no study loaded.
  const StudyCharts c = Read(z, kLatestStudy);
  if (!c.problem.empty()) {
    Notice(z, c.problem);
    return;
  }
  for (;;) {
    DrawMultiCharts(z.pc, z.b, c);
    for (;;) {
      const Key k = GetKey(z.pc);
      if (IsLeaveKey(k)) return;
      if (k == "P") {
        Print(z, "");
        break;
      }
    }
  }
}

// Back to the data manager with code 400: it opens the product menu with characteristic 1.
[[noreturn]] void HandBack(ZoneProgram& z) {
  z.pc.graphics().SetMode(ScreenMode::kText);
  z.b.handoff_code = handoff::kZone;
  z.trap.SetGiveUpText("EXIT");
  try {
    for (;;) {
      Guarded(z.trap, PlaceNumber(Place::kZoneStartManager),
              [&] { z.pc.StartProgram("IRX-MAN", EncodeSharedBlock(z.b)); });
    }
  } catch (const AbandonOperation&) {
    z.pc.EndProgram(1);
  }
}

}  // namespace

void ZoneMultMain(Pc& pc) {
  ZoneProgram z(pc, HandedBlockOrPackageMenu(pc, "ZONEMULT"));
  SharedBlock& b = z.b;
  // Set before the volume label is read, the first guarded operation in this function.
  z.trap.SetGiveUpText("MENU");
  z.ctx = ScreenContext{b.display(),     b.colour_set,
                        b.family_code,   SetDisplayAttributes(pc, b.display(), b.colour_set),
                        b.volume_letter, ""};
  try {
    z.ctx.volume_label = HandedVolumeLabel(pc, z.trap, b, Place::kZoneReadVolumeLabel);
  } catch (const AbandonOperation&) {
    // The label is only shown: the frame goes without it.
  }
  for (;;) {
    DrawMenu(z);
    // Empty again on each pass, so an earlier choice can't run twice. Anything but 1 or 2 just
    // redraws the menu.
    std::string option;
    const Key k =
        EditField(pc, FieldSpec{13, 63, 1, CharClass::kNumeric, {key::kF2}, z.ctx.display}, option);
    // Checked before the option, so F2 leaves even when a digit has been typed.
    if (key::ExtendedCode(k) == key::kF2) HandBack(z);
    try {
      if (option == "1") RunZoneChart(z);
      if (option == "2") RunMultiCharts(z);
    } catch (const AbandonOperation&) {
      // F2 at a failed reading: back to the menu.
    }
  }
}

}  // namespace spc

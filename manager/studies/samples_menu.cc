/*
 * Runs the samples menu for the study in memory as one loop that checks the state, draws, asks and
 * acts. A pass first settles the study: no study, or a deleted one not pending re-use, leads back
 * to the study menu, a pending one is emptied, and a characteristic is made current if none is. An
 * option then either returns the next Destination or runs its screen and starts a new pass. On a
 * colour display the menu keeps its own page, and page_drawn tells whether that page can be shown
 * again without drawing.
 */
#include "manager/studies/samples_menu.h"

#include <string>

#include "manager/reporting/control_limits.h"
#include "manager/reporting/report_parameters.h"
#include "manager/state/current_records.h"
#include "manager/studies/purge.h"
#include "manager/studies/sample_selection.h"
#include "platform/keys.h"
#include "store/purge_files.h"
#include "store/sample_file.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

constexpr int kSamplesLevel = 3;

// The digit in each text must match its case in RunSamplesMenu, which acts on the typed digit and
// not on the position here.
constexpr const char* kMenuLines[] = {
    "1. ENTER/EDIT/DELETE SAMPLES",
    "2. PURGE SAMPLES FROM DATABASE",
    "3. CHANGE SAMPLE RANGE",
    "4. CHANGE CHARACTERISTIC",
    "5. REPORT PARAMETERS",
    "6. SET CONTROL LIMITS",
    "7. dBASE/Lotus TRANSLATION ROUTINES",
};

void DrawSamplesMenu(Pc& pc, const ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  TextDisplay& d = pc.display();
  DrawFrame(pc, ctx, "SAMPLES MENU");
  SetNormalColours(pc, ctx);
  int row = 4;
  // Seven lines fill rows 4 to 10; an eighth would still fit at row 11, a ninth would meet the
  // PgDn line on row 12.
  for (const char* line : kMenuLines) d.PrintAt(row++, 2, line);
  d.PrintAt(12, 2, "<PgDn> REPORTS");
  ShowExitQuickExitLegend(pc);
  ShowOptionPrompt(pc);
  ShowProductHeader(pc, ctx, HeaderOf(s));
  ShowStudyHeaderIfAny(pc, ctx, HeaderOf(s));
  ShowCharacteristicHeader(pc, ctx, s.shared.characteristic_number, s.shared.characteristic_name);
}

// A deleted study waiting for re-use becomes an empty study under its own number.
void EmptyPendingStudy(Pc& pc, ManagerState& s) {
  s.pending_reuse = false;
  s.marker_text.clear();
  // The old files go before CreateEmptyStudy, or the removal would take the new empty study with
  // them.
  RemoveSampleFile(pc, s);
  RemoveCorrectiveFiles(pc, s);
  CreateEmptyStudy(pc, s);
  for (std::string& f : s.study_screen_fields) f.clear();
  // A range chosen for the removed samples means nothing in the empty study.
  s.shared.range_chosen = 0;
  // The drawn page may still show the old study's lines, so the next draw check must fail.
  s.page_drawn[kSamplesMenuPage] = false;
}

// Option 4: the characteristic list on the work page; the range stays as it is.
void ChangeCharacteristic(Pc& pc, ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  UseWorkPage(pc, ctx, kSamplesMenuPage);
  DrawStudyFrame(pc, ctx, "CHARACTERISTIC SELECTION", HeaderOf(s));
  ShowExitLegend(pc);
  // The result is not needed: after F2 the current characteristic is unchanged, and the two calls
  // below just read its record again.
  ChooseCharacteristic(pc, s, 3);
  OpenCharacteristicFile(pc, s);
  ReadCharacteristic(pc, s);
  // The menu page is not drawn again on a colour display, so its characteristic line is replaced
  // here, and the active page is then put back. Otherwise the next pass draws the whole menu
  // anyway.
  if (ctx.colour()) {
    TextDisplay& d = pc.display();
    const int active = d.active_page();
    d.SetActivePage(kSamplesMenuPage);
    ShowCharacteristicHeader(pc, ctx, s.shared.characteristic_number, s.shared.characteristic_name);
    d.SetActivePage(active);
  }
}

}  // namespace

Destination RunSamplesMenu(Pc& pc, ManagerState& s) {
  for (;;) {
    s.menu_level = kSamplesLevel;
    s.product_status = s.shared.family_code;
    const ScreenContext ctx = ScreenOf(s);
    if (s.shared.study_number == 0) {
      s.message_code = 2;
      ShowStateMessage(pc, ctx, s.message_code);
      return Destination::kStudyMenu;
    }
    // This comes before the test for the deleted mark because emptying clears marker_text. The
    // other way round, a study just deleted or retrieved for re-use would be refused with message
    // 4.
    if (s.pending_reuse) EmptyPendingStudy(pc, s);
    if (IsDeletedStudyMark(s.marker_text)) {
      s.message_code = 4;
      ShowStateMessage(pc, ctx, s.message_code);
      return Destination::kStudyMenu;
    }
    // A purge cut off in this study is finished or undone before anything reads its samples.
    RecoverInterruptedPurge(pc, s);
    // With no characteristic chosen yet the first becomes current, so that the menu heading and
    // the options have a record to work with.
    if (s.shared.characteristic_number == 0) {
      OpenSampleFile(pc, s);
      ReadStudyHeader(pc, s);
      OpenCharacteristicFile(pc, s);
      s.shared.characteristic_number = 1;
      ReadCharacteristic(pc, s);
    }

    bool draw = true;
    if (ctx.colour()) {
      ShowMenuPage(pc, ctx, kSamplesLevel);
      SetNormalColours(pc, ctx);
      // Without colour, draw stays true and every pass draws the menu anew.
      draw = !s.page_drawn[kSamplesMenuPage];
      s.page_drawn[kSamplesMenuPage] = true;
    }
    if (draw) DrawSamplesMenu(pc, s);

    std::string option;
    for (;;) {
      option.clear();
      Key last;
      last = EditField(pc,
                       FieldSpec{13,
                                 63,
                                 1,
                                 CharClass::kNumeric,
                                 {key::kF2, key::kPgDn, key::kF10},
                                 s.shared.display()},
                       option);
      const uint8_t code = key::ExtendedCode(last);
      if (code == key::kF2) return Destination::kStudyMenu;
      if (code == key::kPgDn) {
        s.shared.handoff_code = handoff::kOrdinary;
        return Destination::kReporting;
      }
      if (code == key::kF10) return Destination::kExitConfirmation;
      // Only a single digit ended by an ordinary key gets through, so option[0] below exists. An
      // empty entry asks again.
      if (code == 0 && option.size() == 1) break;
    }

    switch (option[0]) {
      case '1':
        return Destination::kDataEntry;
      case '2':
        RunPurge(pc, s);
        break;
      case '3':
        SelectSampleRange(pc, s);
        break;
      case '4':
        ChangeCharacteristic(pc, s);
        break;
      case '5':
        RunReportParameters(pc, s);
        break;
      case '6':
        RunControlLimits(pc, s);
        break;
      case '7':
        return Destination::kTranslation;
      // Digits without an option, such as 9, fall through to a new pass.
      default:
        break;
    }
    if (s.message_code > 0) ShowStateMessage(pc, ScreenOf(s), s.message_code);
    ClearMessageRows(pc);
  }
}

}  // namespace spc

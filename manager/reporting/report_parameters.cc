/*
 * Lets the user edit four settings of a product on one screen and stores them together. The
 * entries start from the product record and stay text in a local array while the user moves
 * between items. Three items are a choice between two marked lines and one is a typed number; a
 * single loop edits the current item, then acts on the key that ended the edit. Saving passes
 * through validation, writes the record first and changes memory only after the write succeeded.
 */
#include "manager/reporting/report_parameters.h"

#include <algorithm>
#include <cstdint>

#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "basic/rounding.h"
#include "manager/state/current_records.h"
#include "platform/keys.h"
#include "platform/trap.h"
#include "store/coding.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/product_record.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

constexpr int kMarkerColumn = 4;
constexpr int kRolloverItem = 3;
constexpr int kRolloverRow = 12;
constexpr int kRolloverColumn = 22;
constexpr int kRolloverWidth = 3;
constexpr int kItems = 4;
constexpr ExitKeys kItemKeys{key::kCtrlLeft, key::kCtrlRight, key::kUp,
                             key::kDown,     key::kF1,        key::kF2};

// The two option lines of items 1, 2 and 4 and the value each stands for.
struct OptionItem {
  int first_row;
  const char* first_value;
  int second_row;
  const char* second_value;
};
// The third entry only keeps the index in step, so that item 4 finds its own lines; the rollover
// item has no option lines and must not be looked up here.
constexpr OptionItem kOptions[kItems] = {
    {5, "A", 6, "E"}, {9, "T", 10, "F"}, {0, "", 0, ""}, {15, " ", 16, "N"}};

// Items count from 1 and the table from 0; there is no range check, so callers pass 1, 2 or 4.
const OptionItem& Option(int item) {
  return kOptions[item - 1];
}

void DrawParametersScreen(Pc& pc, const ManagerState& s, const ReportEntries& e) {
  const ScreenContext ctx = ScreenOf(s);
  TextDisplay& d = pc.display();
  DrawStudyFrame(pc, ctx, "REPORT PARAMETERS", HeaderOf(s));
  d.PrintAt(4, 2, "1. Cpk, CAP.RATIO, Cp Index CALCS");
  d.PrintAt(5, 6, "==>Based on Actual Sigma");
  d.PrintAt(6, 6, "==>Based on Estimated Sigma (RB/d2)");
  d.PrintAt(8, 2, "2. DELETED SAMPLES DISPLAY");
  d.PrintAt(9, 6, "==>Shown");
  d.PrintAt(10, 6, "==>Not Shown");
  d.PrintAt(12, 2, "3. ROLLOVER POINT:");
  std::string rollover = e[kRolloverItem - 1].substr(0, kRolloverWidth);
  // Pads to the full field width: "25" becomes 25 and one pad mark.
  rollover.resize(kRolloverWidth, kPadMark);
  d.PrintAt(kRolloverRow, kRolloverColumn, rollover);
  d.PrintAt(14, 2, "4. CORRECTIVE ACTION CODES DISPLAY");
  d.PrintAt(15, 6, "==>Shown");
  d.PrintAt(16, 6, "===>Not Shown");
  for (int item : {1, 2, 4}) {
    const OptionItem& o = Option(item);
    const std::string& value = e[static_cast<size_t>(item - 1)];
    // A stored value that matches neither option leaves both lines without a star.
    d.PrintAt(o.first_row, kMarkerColumn, value == o.first_value ? "*" : " ");
    d.PrintAt(o.second_row, kMarkerColumn, value == o.second_value ? "*" : " ");
  }
  d.PrintAt(15, 49, std::string("\x18/\x19 Switch Entry"));
  d.PrintAt(22, 49, "<F1> Save Changes");
  ShowFieldKeysLegend(pc);
  ShowExitLegend(pc);
}

bool OneOf(const std::string& value, const OptionItem& o) {
  return value == o.first_value || value == o.second_value;
}

}  // namespace

// Checks all four entries into a local copy and assigns it only at the end, so a refused set
// leaves the caller's settings untouched.
bool ValidateReportParameters(const ReportEntries& e, ReportSettings& out) {
  ReportSettings settings;
  bool valid = true;
  if (OneOf(e[0], Option(1)))
    settings.sigma_basis = e[0];
  else
    valid = false;
  if (OneOf(e[1], Option(2)))
    settings.deleted_display = e[1];
  else
    valid = false;
  // Rounded first, so that the stored whole number is what lies in the range.
  const int rollover = RoundHalfEven(LeadingNumber(e[2]));
  // The text "0.5" rounds half to even, to 0, and is refused; "1.5" becomes 2 and is accepted.
  if (rollover >= kRolloverMin && rollover <= kRolloverMax)
    settings.rollover_point = static_cast<int16_t>(rollover);
  else
    valid = false;
  if (OneOf(e[3], Option(4)))
    settings.corrective_display = e[3];
  else
    valid = false;
  if (valid) out = settings;
  return valid;
}

// Patches four places in the record's bytes as read, instead of building the record from memory,
// so unsaved product fields in memory do not reach the disk. A failed read or write returns before
// memory changes, which keeps memory in line with the record.
void SaveReportParameters(Pc& pc, ManagerState& s, const ReportSettings& settings) {
  const int record = s.shared.product_number;
  OpenLibrary(pc, s);
  std::string bytes;
  if (!StoreOf(pc, s).TryGet(kLibraryFile, record, kProductRecordLength,
                             Place::kReadReportParameters, bytes)) {
    pc.files().CloseAll();
    return;
  }
  PutText(bytes, kSigmaBasisOffset, settings.sigma_basis, 1);
  PutText(bytes, kDeletedDisplayOffset, settings.deleted_display, 1);
  PutInt16(bytes, kRolloverPointOffset, settings.rollover_point);
  PutText(bytes, kCorrectiveDisplayOffset, settings.corrective_display, 1);
  const bool written =
      StoreOf(pc, s).Put(kLibraryFile, record, bytes, Place::kWriteReportParameters);
  pc.files().CloseAll();
  if (!written) return;
  s.shared.sigma_basis = settings.sigma_basis;
  s.shared.display_flags = settings.deleted_display;
  s.shared.rollover_point = settings.rollover_point;
  s.corrective_display = settings.corrective_display;
}

void RunReportParameters(Pc& pc, ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  UseWorkPage(pc, ctx, kSamplesMenuPage);
  // The screen starts from the record as stored and leaves memory alone until F1.
  OpenLibrary(pc, s);
  const ProductRecord stored = ReadProductRecord(pc, s, s.shared.product_number);
  // The library can close at once, because the loop below works on the copy in e.
  pc.files().Close(kLibraryFile);
  ReportEntries e = {stored.sigma_basis, stored.deleted_display,
                     NumText(static_cast<int>(stored.rollover_point)), stored.corrective_display};
  DrawParametersScreen(pc, s, e);

  TextDisplay& d = pc.display();
  int item = 1;
  for (;;) {
    Key last;
    std::string& entry = e[static_cast<size_t>(item - 1)];
    if (item == kRolloverItem) {
      entry = entry.substr(0, kRolloverWidth);
      last = EditField(pc,
                       FieldSpec{kRolloverRow, kRolloverColumn, kRolloverWidth, CharClass::kNumeric,
                                 kItemKeys, s.shared.display()},
                       entry);
    } else {
      const OptionItem& o = Option(item);
      // A value that matches neither option puts the field on the second line and so becomes the
      // second value once the field is left. An item that is not visited keeps its stored text,
      // and validation may still refuse it.
      const int row = entry == o.first_value ? o.first_row : o.second_row;
      // What is typed over the star is dropped; the choice follows from the row alone.
      std::string marker = "*";
      last = EditField(
          pc, FieldSpec{row, kMarkerColumn, 1, CharClass::kText, kItemKeys, s.shared.display()},
          marker);
      // The item is the option line the field stood on.
      entry = row == o.first_row ? o.first_value : o.second_value;
    }
    switch (key::ExtendedCode(last)) {
      case 0:
        // Enter moves on like Ctrl-Right and stays on the last item; other ordinary keys edit the
        // same item again.
        if (last == std::string(1, key::kEnter)) item = std::min(item + 1, kItems);
        break;
      case key::kCtrlRight:
        item = std::min(item + 1, kItems);
        break;
      case key::kCtrlLeft:
        item = std::max(item - 1, 1);
        break;
      case key::kUp:
        if (item != kRolloverItem) {
          // Only the other line's star is erased here; the next pass puts the field, with its own
          // star, on the chosen line.
          entry = Option(item).first_value;
          d.PrintAt(Option(item).second_row, kMarkerColumn, " ");
        }
        break;
      case key::kDown:
        if (item != kRolloverItem) {
          entry = Option(item).second_value;
          d.PrintAt(Option(item).first_row, kMarkerColumn, " ");
        }
        break;
      case key::kF1: {
        ReportSettings settings;
        // A refused set keeps the screen and the entries, and editing goes on at the same item.
        if (ValidateReportParameters(e, settings)) {
          SaveReportParameters(pc, s, settings);
          return;
        }
        break;
      }
      case key::kF2:
        // Any answer but "Y" returns to the same item. Leaving needs no undo, since the edits live
        // only in e.
        if (AskYesNo(pc, ctx, 17) == "Y") return;
        break;
      default:
        break;
    }
  }
}

}  // namespace spc

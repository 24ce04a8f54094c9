/*
 * Lets the operator choose between calculated and specified control limits for the current
 * characteristic and saves the choice in its record. RunControlLimits fills a LimitEntries from
 * the shared block and moves the marker between the two choices; Down goes on to RunLimitEntry for
 * the three values. F1 at either level passes through ValidateLimits before SaveLimits. The same
 * LimitEntries serves the whole visit, so typed values outlast a change of choice, and nothing
 * reaches the file or the shared block until a save.
 */
#include "manager/reporting/control_limits.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "basic/field_text.h"
#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "manager/state/current_records.h"
#include "platform/keys.h"
#include "platform/trap.h"
#include "store/characteristic_record.h"
#include "store/coding.h"
#include "store/file_names.h"
#include "store/places.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

constexpr int kLimitWidth = 8;
constexpr int kCalculatedRow = 5;
constexpr int kEnteredRow = 6;
constexpr int kMarkerColumn = 4;
constexpr ExitKeys kChoiceKeys{key::kCtrlLeft, key::kCtrlRight, key::kUp,
                               key::kDown,     key::kF1,        key::kF2};
constexpr ExitKeys kLimitKeys{key::kCtrlLeft, key::kCtrlRight, key::kF2, key::kF1};

// UCL.X, LCL.X and UCL.R: label, row and column of each.
struct LimitPlace {
  const char* label;
  int row;
  int col;
};
constexpr LimitPlace kLimitPlaces[] = {{"UCL.X= ", 7, 6}, {"LCL.X= ", 7, 28}, {"UCL.R= ", 8, 6}};
// Length of each label above, trailing blank included; the edit field starts right after it, so
// UCL.X is typed from column 6 + 7 = 13.
constexpr int kLabelWidth = 7;
// The text fields of a characteristic record: offset and width.
constexpr std::pair<size_t, size_t> kCharTextFields[] = {{kCharNameOffset, kCharNameWidth},
                                                         {kCharUnitsOffset, kCharUnitsWidth},
                                                         {kComPortOffset, 1},
                                                         {kDeviceCodeOffset, 1},
                                                         {kEquationOffset, kEquationWidth}};

float ValueOf(const std::string& text) {
  return static_cast<float>(LeadingNumber(text));
}

void BlankLimitRows(Pc& pc) {
  pc.display().PrintAt(7, 6, std::string(39, ' '));
  pc.display().PrintAt(8, 6, std::string(39, ' '));
}

void DrawLimitsScreen(Pc& pc, const ManagerState& s, const LimitEntries& e) {
  const ScreenContext ctx = ScreenOf(s);
  TextDisplay& d = pc.display();
  DrawStudyFrame(pc, ctx, "CONTROL LIMITS", HeaderOf(s));
  ShowCharacteristicHeader(pc, ctx, s.shared.characteristic_number, s.shared.characteristic_name);
  d.PrintAt(4, 2, "1. Control Limits (Moving Range)");
  d.PrintAt(5, 6, "==>Calculated");
  d.PrintAt(6, 6, "==>Specified");
  const bool entered = e.choice == "S";
  d.PrintAt(kCalculatedRow, kMarkerColumn, entered ? " " : "*");
  d.PrintAt(kEnteredRow, kMarkerColumn, entered ? "*" : " ");
  if (entered) {
    const float values[] = {s.shared.ucl_x, s.shared.lcl_x, s.shared.ucl_r};
    for (int i = 0; i < 3; ++i) {
      const LimitPlace& p = kLimitPlaces[i];
      // The general number format, kept inside the work area.
      std::string shown = std::string(p.label) + PrintNumber(values[i]);
      // LCL.X, starting at column 28, keeps at most 48 - 28 = 20 characters and so ends by column
      // 47.
      shown.resize(std::min<size_t>(shown.size(), static_cast<size_t>(48 - p.col)));
      d.PrintAt(p.row, p.col, shown);
    }
  } else {
    d.PrintAt(7, 6, std::string(39, ' '));
    d.PrintAt(8, 6, std::string(20, ' '));
  }
  // Codes 18 and 19 hex are the up and down arrows of the PC character set.
  d.PrintAt(15, 49, std::string("\x18/\x19 Calculated/Specified"));
  d.PrintAt(22, 49, "<F1> Save Changes");
  ShowFieldKeysLegend(pc);
  ShowExitLegend(pc);
}

enum class EntryEnd { kBack, kSaved };

// The three limit fields after Down; kSaved when F1 saved the limits.
EntryEnd RunLimitEntry(Pc& pc, ManagerState& s, LimitEntries& e) {
  TextDisplay& d = pc.display();
  BlankLimitRows(pc);
  for (int i = 0; i < 3; ++i) {
    const LimitPlace& p = kLimitPlaces[i];
    std::string shown = e.texts[static_cast<size_t>(i)].substr(0, kLimitWidth);
    // The pad marks go into a copy for the screen only; the entry's own text stays unpadded.
    shown.resize(kLimitWidth, kPadMark);
    d.PrintAt(p.row, p.col, std::string(p.label) + shown);
  }
  int field = 1;
  for (;;) {
    const LimitPlace& p = kLimitPlaces[field - 1];
    std::string& text = e.texts[static_cast<size_t>(field - 1)];
    text = text.substr(0, kLimitWidth);
    Key last;
    last = EditField(pc,
                     FieldSpec{p.row, p.col + kLabelWidth, kLimitWidth, CharClass::kNumeric,
                               kLimitKeys, s.shared.display()},
                     text);
    switch (key::ExtendedCode(last)) {
      // A key without an extended code: Enter falls through and moves on like Ctrl+Right.
      case 0:
        if (last != std::string(1, key::kEnter)) break;  // Esc edits the field again
        [[fallthrough]];
      case key::kCtrlRight:
        // Going past the third field returns to the choice line without saving; the typed values
        // stay in the entries and F1 can still save them there.
        if (field == 3) return EntryEnd::kBack;
        ++field;
        break;
      case key::kCtrlLeft:
        field = std::max(field - 1, 1);
        break;
      case key::kF2:
        return EntryEnd::kBack;
      case key::kF1:
        // When UCL.X lies below LCL.X, F1 saves nothing and the same field is edited again.
        if (ValidateLimits(e)) {
          SaveLimits(pc, s, e);
          return EntryEnd::kSaved;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace

// An untouched text gives back the stored single itself. Converting the text again could change a
// limit that does not fit exactly into 8 characters, merely because the screen was opened and
// saved.
float LimitEntries::Value(int i) const {
  const auto k = static_cast<size_t>(i);
  if (has_loaded && texts[k] == loaded[k]) return stored[k];
  return ValueOf(texts[k]);
}

bool ValidateLimits(const LimitEntries& e) {
  return !(e.choice == "S" && e.Value(0) < e.Value(1));
}

// Reads the whole record, changes the limits in it and writes it back, so its other fields
// survive. The copies in memory change only after the write succeeds; a failed read or write
// leaves them as they were.
void SaveLimits(Pc& pc, ManagerState& s, const LimitEntries& e) {
  SharedBlock& b = s.shared;
  const int record = b.characteristic_number;
  OpenCharacteristicFile(pc, s);
  std::string bytes;
  if (!StoreOf(pc, s).TryGet(kCharacteristicFile, record, kCharacteristicRecordLength,
                             Place::kReadLimits, bytes)) {
    pc.files().CloseAll();
    return;
  }
  // A record past the end of a short file reads as zero bytes; written, its texts are blank
  // like those of every record the data manager writes.
  int64_t length = 0;
  // Record 3 is complete only if the file holds at least 3 record lengths. The comparison comes
  // second because the length means nothing if measuring it failed.
  if (StoreOf(pc, s).Run(Place::kMeasureLimitsFile,
                         [&] { length = pc.files().Lof(kCharacteristicFile); }) &&
      length < int64_t{record} * kCharacteristicRecordLength) {
    for (const auto& [offset, width] : kCharTextFields)
      PutText(bytes, offset, GetPaddedText(bytes, offset, width), width);
  }
  // For calculated limits the record keeps its UCL.X and UCL.R, and only LCL.X is overwritten with
  // the not-specified value. That value alone is what RunControlLimits tests to tell the two
  // choices apart.
  float ucl_x = GetSingle(bytes, kUclXOffset);
  float lcl_x = kNotSpecified;
  float ucl_r = GetSingle(bytes, kUclROffset);
  if (e.choice == "S") {
    ucl_x = e.Value(0);
    lcl_x = e.Value(1);
    ucl_r = e.Value(2);
    PutSingle(bytes, kUclXOffset, ucl_x);
    PutSingle(bytes, kUclROffset, ucl_r);
  }
  PutSingle(bytes, kLclXOffset, lcl_x);
  const bool written = StoreOf(pc, s).Put(kCharacteristicFile, record, bytes, Place::kWriteLimits);
  // Closed before the result is looked at, so a failed write leaves no file open either.
  pc.files().CloseAll();
  if (!written) return;
  b.lcl_x = lcl_x;
  b.ucl_x = ucl_x;
  b.ucl_r = ucl_r;
  // The array is indexed by the record number itself, not by the number minus 1. The test keeps a
  // number outside 1 to the maximum from touching it.
  if (record >= 1 && record <= kMaxCharacteristics) {
    Characteristic& c = s.characteristics[static_cast<size_t>(record)];
    c.lcl_x = lcl_x;
    c.ucl_x = ucl_x;
    c.ucl_r = ucl_r;
  }
}

void RunControlLimits(Pc& pc, ManagerState& s) {
  UseWorkPage(pc, ScreenOf(s), kSamplesMenuPage);
  LimitEntries e;
  // The choice lives only in LCL.X: the screen opens with what the record says.
  if (s.shared.lcl_x == kNotSpecified) {
    e.choice = "C";
  } else {
    e.choice = "S";
    e.stored = {s.shared.ucl_x, s.shared.lcl_x, s.shared.ucl_r};
    // The texts as first shown are kept beside the editable ones, so that Value can tell an
    // untouched field from a changed one.
    for (size_t i = 0; i < 3; ++i) e.loaded[i] = FieldTextOfSingle(e.stored[i], kLimitWidth);
    e.texts = e.loaded;
    e.has_loaded = true;
  }
  DrawLimitsScreen(pc, s, e);
  TextDisplay& d = pc.display();
  for (;;) {
    // Set afresh on each pass, so whatever is typed over the marker is dropped; only the exit key
    // matters.
    std::string marker = "*";
    Key last;
    const int row = e.choice == "C" ? kCalculatedRow : kEnteredRow;
    last = EditField(
        pc, FieldSpec{row, kMarkerColumn, 1, CharClass::kText, kChoiceKeys, s.shared.display()},
        marker);
    switch (key::ExtendedCode(last)) {
      case key::kUp:
        // The typed limits are blanked on the screen but stay in the entries, and Down shows them
        // again.
        e.choice = "C";
        d.PrintAt(kEnteredRow, kMarkerColumn, " ");
        BlankLimitRows(pc);
        break;
      case key::kDown:
        e.choice = "S";
        d.PrintAt(kCalculatedRow, kMarkerColumn, " ");
        d.PrintAt(kEnteredRow, kMarkerColumn, "*");
        // Coming back without a save leaves "S" chosen, so the next pass edits the marker on the
        // specified row.
        if (RunLimitEntry(pc, s, e) == EntryEnd::kSaved) return;
        break;
      case key::kF1:
        // Saves from the choice line too, without a visit to the limit fields; this is how a
        // change to calculated limits is stored.
        if (ValidateLimits(e)) {
          SaveLimits(pc, s, e);
          return;
        }
        break;
      case key::kF2:
        // Any answer but "Y" returns to the choice with the entries intact.
        if (AskYesNo(pc, ScreenOf(s), 17) == "Y") {
          pc.files().CloseAll();
          return;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace spc

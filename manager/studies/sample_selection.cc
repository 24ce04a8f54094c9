/*
 * Lets the user pick the samples for a report, by number or by date, and the characteristic to
 * report on. SelectSampleRange keeps the typed texts in the program state, redraws them whenever
 * the mode is chosen, and on F4 has ValidateRange check them against the open sample file. Either
 * check ends in the same four shared fields, two sample numbers and two dates, written only once
 * the range is accepted. ChooseCharacteristic works apart from this, on the characteristic file,
 * and makes the chosen record the current one.
 */
#include "manager/studies/sample_selection.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "basic/print_using.h"
#include "basic/rounding.h"
#include "basic/trim.h"
#include "manager/reporting/report_data.h"
#include "manager/state/current_records.h"
#include "platform/keys.h"
#include "store/sample_file.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

constexpr int kFieldColumn = 30;
constexpr int kMessageRow = 21;

// A typed sample number as a whole number, before it is narrowed to 16 bits.
int64_t SampleNumber(const std::string& text) {
  // The wide type lets the range check see the number as typed. Narrowed first, 65541 would become
  // 5 (65541 - 65536) and pass as sample 5.
  return static_cast<int64_t>(std::nearbyint(LeadingNumber(text)));
}

void DrawSelectionScreen(Pc& pc, ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  TextDisplay& d = pc.display();
  UseWorkPage(pc, ctx, kSamplesMenuPage);
  DrawStudyFrame(pc, ctx, "REPORT - SAMPLE SELECTION", HeaderOf(s));
  ShowCharacteristicHeader(pc, ctx, s.shared.characteristic_number, s.shared.characteristic_name);
  d.PrintAt(24, 49, "<F2> EXIT");
  d.PrintAt(15, 49, "<F1> Selection by Sample Range");
  d.PrintAt(16, 49, "<F3> Selection by Date Range");
  d.PrintAt(18, 49, "<F4> Accept & Validate");
}

// The marks show the field's width on the screen only; range_texts keeps the text without them.
std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), kPadMark);
}

// The fields of the selection mode, filled from the range in memory.
void DrawModeFields(Pc& pc, ManagerState& s) {
  TextDisplay& d = pc.display();
  const SharedBlock& b = s.shared;
  // Both modes use these rows, and this removes the longer labels and fields of the other one.
  for (int row = 9; row <= 12; ++row) d.PrintAt(row, 2, std::string(43, ' '));
  if (s.selection_mode == 1) {
    d.PrintAt(9, 2, "FROM SAMPLE NO.:");
    d.PrintAt(11, 2, "  TO SAMPLE NO.:");
    // The texts are reloaded from the shared block, so switching mode, or pressing the key of the
    // present mode again, discards what was typed but not accepted.
    s.range_texts = {NumText(static_cast<int>(b.range_from)),
                     NumText(static_cast<int>(b.range_to))};
  } else {
    d.PrintAt(9, 2, "Start Date:");
    d.PrintAt(11, 2, "End Date:");
    s.range_texts = {b.range_start_date, b.range_end_date};
  }
  const size_t width = s.selection_mode == 1 ? 5 : 10;
  d.PrintAt(9, kFieldColumn, Padded(s.range_texts[0], width));
  d.PrintAt(11, kFieldColumn, Padded(s.range_texts[1], width));
}

// The range of sample numbers from and to, when it holds.
RangeCheck CheckNumbers(Pc& pc, ManagerState& s, int ns) {
  const int64_t from = SampleNumber(s.range_texts[0]);
  const int64_t to = SampleNumber(s.range_texts[1]);
  if (from < 1 || from > to || to > ns) return RangeCheck::kIncorrect;
  // Both ends count, hence the + 1: samples 5 to 7 are 7 - 5 + 1 = 3.
  if (to - from + 1 > kMaxSamples) return RangeCheck::kTooMany;
  SharedBlock& b = s.shared;
  b.range_from = static_cast<int16_t>(from);
  b.range_to = static_cast<int16_t>(to);
  // The dates are taken from the end samples, so the date mode opens with the same range filled
  // in.
  b.range_start_date = ReadSampleRecord(pc, s, b.range_from).date;
  b.range_end_date = ReadSampleRecord(pc, s, b.range_to).date;
  return RangeCheck::kAccepted;
}

RangeCheck CheckDates(Pc& pc, ManagerState& s, int ns) {
  const std::optional<std::string> start = NormaliseDate(s.range_texts[0]);
  const std::optional<std::string> end = NormaliseDate(s.range_texts[1]);
  if (!start || !end) return RangeCheck::kIncorrect;
  // Order is compared on the keys, while the start date is matched on the normalised text itself.
  const std::string end_key = DateKey(*end);
  if (end_key < DateKey(*start)) return RangeCheck::kIncorrect;
  // 0 means not found. The start date must be the date of some sample, and the first one with it
  // begins the range; an empty study therefore ends as incorrect.
  int from = 0;
  for (int k = 1; k <= ns && from == 0; ++k) {
    if (ReadSampleRecord(pc, s, k).date == *start) from = k;
  }
  if (from == 0) return RangeCheck::kIncorrect;
  // The end date need not occur. With samples dated the 1st, 2nd, 2nd, 4th and 5th of a month, a
  // range from the 2nd to the 3rd gives from = 2; sample 4 is the first later one, so to = 3. If
  // none is later the range runs to the last sample. The scan stops at the first later date, so
  // samples after it are left out even if they are dated earlier.
  int to = ns;
  for (int k = from; k <= ns; ++k) {
    if (DateKey(ReadSampleRecord(pc, s, k).date) > end_key) {
      to = k - 1;
      break;
    }
  }
  if (to - from + 1 > kMaxSamples) return RangeCheck::kTooMany;
  SharedBlock& b = s.shared;
  b.range_from = static_cast<int16_t>(from);
  b.range_to = static_cast<int16_t>(to);
  b.range_start_date = *start;
  // The end date is kept as entered, which may be later than the date of the last sample taken.
  b.range_end_date = *end;
  return RangeCheck::kAccepted;
}

}  // namespace

RangeCheck ValidateRange(Pc& pc, ManagerState& s) {
  BlankPanelRow(pc, kMessageRow);
  OpenSampleFile(pc, s);
  // The count is taken afresh for each check, so the range is held against the file as it is now.
  // The sample file stays open afterwards for the caller.
  s.sample_count = CountSamples(pc, s);
  return s.selection_mode == 1 ? CheckNumbers(pc, s, s.sample_count)
                               : CheckDates(pc, s, s.sample_count);
}

void SelectSampleRange(Pc& pc, ManagerState& s) {
  if (!s.shared.range_chosen) DefaultSampleRange(pc, s);
  DrawSelectionScreen(pc, s);
  s.selection_mode = 1;
  // Each pass shows one mode; F1 and F3 leave the inner loop to start another, and mode 0 ends the
  // selection.
  while (s.selection_mode > 0) {
    DrawModeFields(pc, s);
    const bool numbers = s.selection_mode == 1;
    int field = 1;
    for (bool editing = true; editing;) {
      // A reference, so the editor changes the program state directly and ValidateRange reads what
      // was typed.
      std::string& text = s.range_texts[static_cast<size_t>(field) - 1];
      Key last;
      last = EditField(
          pc,
          FieldSpec{2 * field + 7,
                    kFieldColumn,
                    numbers ? 5 : 10,
                    numbers ? CharClass::kNumeric : CharClass::kText,
                    {key::kCtrlLeft, key::kCtrlRight, key::kF1, key::kF2, key::kF3, key::kF4},
                    s.shared.display()},
          text);
      switch (key::ExtendedCode(last)) {
        case 0:
          // Enter in the second field stays there; only F4 accepts the range.
          if (last == std::string(1, key::kEnter)) field = 2;
          break;
        case key::kCtrlRight:
          field = 2;
          break;
        case key::kCtrlLeft:
          field = 1;
          break;
        case key::kF1:
          s.selection_mode = 1;
          editing = false;
          break;
        case key::kF3:
          s.selection_mode = 2;
          editing = false;
          break;
        case key::kF2:
          // Leaves range_chosen and the range in memory as they are.
          s.selection_mode = 0;
          editing = false;
          break;
        case key::kF4:
          switch (ValidateRange(pc, s)) {
            case RangeCheck::kAccepted:
              s.shared.range_chosen = 1;
              s.selection_mode = 0;
              editing = false;
              break;
            case RangeCheck::kTooMany:
              // A refused range keeps the editing loop going with both texts intact, so the user
              // can correct them.
              pc.display().PrintAt(kMessageRow, 49, "> 100 Samples.  Re-enter.");
              break;
            case RangeCheck::kIncorrect:
              pc.display().PrintAt(kMessageRow, 49, "INCORRECT RANGE.  Re-enter.");
              break;
          }
          break;
        default:
          break;
      }
    }
  }
}

bool ChooseCharacteristic(Pc& pc, ManagerState& s, int list_row) {
  TextDisplay& d = pc.display();
  SharedBlock& b = s.shared;
  OpenCharacteristicFile(pc, s);
  const int n = b.characteristic_count;
  // With a single characteristic there is nothing to ask, so it becomes current without a list.
  if (n == 1) {
    b.characteristic_number = 1;
    ReadCharacteristic(pc, s);
    return true;
  }
  d.PrintAt(14, 2, std::string(30, ' '));
  d.PrintAt(list_row, 2, "        CHAR. NO.");
  d.PrintAt(list_row, 25, "CHAR. MEASURED");
  for (int c = 1; c <= n; ++c) {
    // Listing reads the records without disturbing the current characteristic, which must survive
    // if the user leaves with F2.
    const Characteristic ch = ReadCharacteristicRecord(pc, s, c);
    d.PrintAt(list_row + 1 + c, 10, PrintUsing("##             &", {c, ch.name}));
  }
  d.PrintAt(15, 49, "# CHARACTERISTICS = " + PrintNumber(n));
  d.PrintAt(16, 49, "SELECT CHAR.:");
  for (;;) {
    std::string text = "1";
    Key last;
    last = EditField(pc, FieldSpec{16, 63, 2, CharClass::kNumeric, {key::kF2}, b.display()}, text);
    if (key::ExtendedCode(last) == key::kF2) {
      // The flag tells the caller that the user left; the current characteristic number is
      // unchanged.
      s.exit_flag = 2;
      if (list_row != 3) {
        BlankPanelRow(pc, 15);
        BlankPanelRow(pc, 16);
      }
      return false;
    }
    const double chosen = LeadingNumber(text);
    const int c = RoundHalfEven(chosen);
    if (c >= 1 && c <= n) {
      // The number must be set first, because ReadCharacteristic reads the record it names.
      b.characteristic_number = static_cast<int16_t>(c);
      ReadCharacteristic(pc, s);
      return true;
    }
  }
}

}  // namespace spc

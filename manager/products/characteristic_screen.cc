/*
 * Runs the entry and editing of characteristics, from choosing one to storing it.
 * EditCharacteristics picks the mode, and EditLoop then edits field texts in a form until F1
 * passes ValidateCharacteristic or the operator leaves. Validation is the step that turns texts
 * into numbers, and it writes them into the characteristic table in the manager state. In edit
 * mode the table entry is then copied to the current characteristic and written to the file, while
 * define mode leaves the entries in the table. The exit flag tells the caller whether the work was
 * completed.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "basic/leading_number.h"
#include "basic/print_using.h"
#include "basic/round_to.h"
#include "basic/rounding.h"
#include "basic/trim.h"
#include "manager/products/characteristics.h"
#include "manager/products/gauge_data_mode.h"
#include "manager/state/current_records.h"
#include "platform/keys.h"
#include "store/file_names.h"
#include "ui/edit_field.h"
#include "ui/list_window.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

using namespace char_field;

constexpr std::string_view kTitle = "CHARACTERISTICS ENTRY/EDIT";
// Ctrl+Left, Ctrl+Right, F1, F2, F3, F5.
constexpr ExitKeys kFormExitKeys{key::kCtrlLeft, key::kCtrlRight, key::kF1,
                                 key::kF2,       key::kF3,        key::kF5};
constexpr ExitKeys kF2Only{key::kF2};
// Digits left and right of the point together: at least 1, below 8.
constexpr double kDigitsLimit = 8;

const Key kEnterKey(1, key::kEnter);

// The frame comes first, and the form, legends and headers are then drawn inside it. Changing the
// type needs this full redraw because the labels on rows 10 to 12 differ between types.
void DrawWholeScreen(Pc& pc, ManagerState& s, const CharacteristicForm& form, Tolerancing type,
                     bool edit_mode) {
  const ScreenContext ctx = ScreenOf(s);
  DrawFrame(pc, ctx, kTitle);
  SetNormalColours(pc, ctx);
  DrawCharacteristicScreen(pc, form, type, edit_mode);
  ShowProductHeader(pc, ctx, HeaderOf(s));
  ShowCharacteristicNoHeader(pc, ctx, s.shared.characteristic_number);
}

// A number from 1 to `last` typed into a field that starts as "1"; nothing after F2. Anything
// else asks again.
std::optional<int> ReadChoice(Pc& pc, const ManagerState& s, int row, int col, int width,
                              int last) {
  // The field starts again as "1" after each refused entry. With a last choice of 3, "0" and "4"
  // are both refused and "3" is returned.
  for (;;) {
    std::string text = "1";
    Key k;
    k = EditField(pc, FieldSpec{row, col, width, CharClass::kNumeric, kF2Only, s.shared.display()},
                  text);
    if (key::ExtendedCode(k) == key::kF2) return std::nullopt;
    const int chosen = RoundHalfEven(LeadingNumber(text));
    if (chosen >= 1 && chosen <= last) return chosen;
  }
}

// The tolerancing-type menu; nothing when it was left with F2.
std::optional<Tolerancing> AskTolerancing(Pc& pc, ManagerState& s) {
  TextDisplay& d = pc.display();
  // Blanks columns 2 to 44, the form's side of the screen, so no field of the previous
  // characteristic shows beside the menu.
  for (int row = 4; row <= 17; ++row) d.PrintAt(row, 2, std::string(43, ' '));
  ShowCharacteristicNoHeader(pc, ScreenOf(s), s.shared.characteristic_number);
  // Removes the F5 legend, since the menu's second choice is printed on the same row.
  d.PrintAt(17, 49, std::string(20, ' '));
  ShowTolerancingMenu(pc);
  std::optional<int> type = ReadChoice(pc, s, 15, 76, 1, 3);
  if (!type) return std::nullopt;
  // The cast needs the enumerators numbered as the menu shows them: 1 bilateral, 2 upper, 3 lower.
  return static_cast<Tolerancing>(*type);
}

// Edit mode: the characteristic to edit; nothing when the selection was left with F2.
std::optional<int> SelectCharacteristic(Pc& pc, ManagerState& s) {
  // A library written elsewhere may claim more characteristics than a product holds.
  const int count = std::min<int>(s.shared.characteristic_count, kMaxCharacteristics);
  // With a single characteristic there is nothing to choose, so neither the list nor the question
  // appears.
  if (count == 1) return 1;
  ShowCharacteristicList(pc, s, 13);
  pc.display().PrintAt(14, 49, "SELECT CHAR. TO EDIT:");
  BlankPanelRow(pc, 15);
  return ReadChoice(pc, s, 14, 74, 2, count);
}

// The edit loop on characteristic k; true when it was left with a valid F1.
bool EditLoop(Pc& pc, ManagerState& s, CharacteristicForm& form, Tolerancing& type, int k,
              bool edit_mode) {
  DrawWholeScreen(pc, s, form, type, edit_mode);
  int field = 1;
  for (;;) {
    const FormFieldGeometry g = CharacteristicFieldGeometry(field);
    Key k_end;
    k_end =
        EditField(pc, FieldSpec{g.row, g.col, g.width, g.chars, kFormExitKeys, s.shared.display()},
                  form[field]);
    const uint8_t code = key::ExtendedCode(k_end);
    if (k_end == kEnterKey || code == key::kCtrlRight) {
      field = NextCharacteristicField(field, type);
    } else if (code == key::kCtrlLeft) {
      field = PreviousCharacteristicField(field, type);
    } else if (code == key::kF1) {
      if (ValidateCharacteristic(pc, s, form, type, k)) return true;
    } else if (code == key::kF5) {
      // The gauge mode works on the same form, so the screen is drawn again from it afterwards.
      GaugeDataMode(pc, form);
      DrawCharacteristicScreen(pc, form, type, edit_mode);
    } else if (code == key::kF3 && edit_mode) {
      std::optional<Tolerancing> chosen = AskTolerancing(pc, s);
      if (!chosen) return false;
      type = *chosen;
      // The old numbers would mean something else under the new type, so these three fields start
      // empty. The name, units, digits, base value and gauge settings are kept.
      form[kSpecification].clear();
      form[kTolerancePlus].clear();
      form[kToleranceMinus].clear();
      DrawWholeScreen(pc, s, form, type, edit_mode);
      field = 1;
    } else if (code == key::kF2) {
      if (AskYesNo(pc, ScreenOf(s), 17) == "Y") return false;
    }
  }
}

// A value of a form field that a single can hold.
bool FitsSingle(double v) {
  return std::isfinite(v) && std::fabs(v) <= FLT_MAX;
}

// Steps 5 and 7: a zero is only taken when the field starts with "0".
bool NonZeroOrTypedZero(const std::string& text, double v) {
  return v != 0 || (!text.empty() && text[0] == '0');
}

}  // namespace

void LoadCharacteristic(Pc& pc, ManagerState& s, int k) {
  // ReadCharacteristic is given no number of its own, so the shared characteristic number must be
  // set before the call.
  s.shared.characteristic_number = static_cast<int16_t>(k);
  ReadCharacteristic(pc, s);
  s.characteristics[static_cast<size_t>(k)] = CurrentCharacteristic(s);
}

void DrawCharacteristicScreen(Pc& pc, const CharacteristicForm& form, Tolerancing type,
                              bool edit_mode) {
  TextDisplay& d = pc.display();
  // Padding to the full width makes a shorter text cover what a longer one left on the screen.
  auto field = [&](int n) {
    const FormFieldGeometry g = CharacteristicFieldGeometry(n);
    d.PrintAt(g.row, g.col, PadField(form[n], g.width));
  };
  d.PrintAt(4, 2, "CHAR. MEASURED:");
  field(kName);
  d.PrintAt(5, 2, "UNITS OF MEAS.:");
  field(kUnits);
  d.PrintAt(7, 2, "NO. OF DIGITS LEFT OF DECIMAL PT.:");
  field(kDigitsLeft);
  d.PrintAt(8, 2, "NO. OF DIGITS RIGHT OF DECIMAL PT.:");
  field(kDigitsRight);
  switch (type) {
    case Tolerancing::kBilateral:
      d.PrintAt(10, 2, "SPECIFIED VALUE:");
      field(kSpecification);
      d.PrintAt(11, 2, "TOLERANCE (+)");
      field(kTolerancePlus);
      d.PrintAt(12, 2, "TOLERANCE (-):");
      field(kToleranceMinus);
      break;
    case Tolerancing::kUpperOnly:
      d.PrintAt(10, 2, "UPPER SPEC:");
      field(kSpecification);
      break;
    case Tolerancing::kLowerOnly:
      d.PrintAt(10, 2, "LOWER SPEC:");
      field(kSpecification);
      break;
  }
  d.PrintAt(14, 2, "BASE VALUE:");
  field(kBaseValue);
  d.PrintAt(15, 2, "MULTIPLIER:");
  field(kMultiplier);
  d.PrintAt(17, 2, "* NOTE: MAX. NO. OF DIGITS = 7");
  ShowFieldKeysLegend(pc);
  ShowExitLegend(pc);
  d.PrintAt(17, 49, "<F5> Data Mode    ");
  d.PrintAt(22, 49, edit_mode ? "<F1> SAVE Char. Info." : "<F1> Continue");
  if (edit_mode) d.PrintAt(23, 49, "<F3> Change Type of Tolerance");
}

void ShowTolerancingMenu(Pc& pc) {
  TextDisplay& d = pc.display();
  d.PrintAt(15, 49, "SELECT TOLERANCING TYPE:     ");
  d.PrintAt(16, 52, "1  BI-LATERAL");
  d.PrintAt(17, 52, "2  UPPER SPEC.");
  d.PrintAt(18, 52, "3  LOWER SPEC.");
}

void ShowCharacteristicList(Pc& pc, ManagerState& s, int row) {
  TextDisplay& d = pc.display();
  d.PrintAt(row, 2, "        CHAR. NO.");
  d.PrintAt(row, 25, "CHAR. MEASURED");
  OpenCharacteristicFile(pc, s);
  // The count is capped as in SelectCharacteristic, so the numbers listed are the ones that can be
  // chosen.
  const int count = std::min<int>(s.shared.characteristic_count, kMaxCharacteristics);
  for (int j = 1; j <= count; ++j) {
    const Characteristic c = ReadCharacteristicRecord(pc, s, j);
    // Leaves one row free below the heading: with the heading on row 13, characteristic 1 stands
    // on row 15.
    d.PrintAt(row + 1 + j, 10, PrintUsing("##             &", {j, c.name}));
  }
}

bool ValidateCharacteristic(Pc& pc, ManagerState& s, const CharacteristicForm& form,
                            Tolerancing type, int k) {
  TextDisplay& d = pc.display();
  // A reference into the table, so each assignment below takes effect at once, even if a later
  // check fails.
  Characteristic& e = s.characteristics[static_cast<size_t>(k)];
  auto invalid = [&] {
    ShowInvalidData(pc);
    return false;
  };
  // The crossing limits of an earlier F1 are no longer the word on this one.
  BlankPanelRow(pc, 15);
  BlankPanelRow(pc, 16);
  e.name = form[kName];
  e.units = form[kUnits];

  const double left = LeadingNumber(form[kDigitsLeft]);
  // Written as a negated range so that a value that is not a number would fail too.
  if (!(left >= 0 && left < kDigitsLimit)) return invalid();
  e.digits_left = static_cast<int16_t>(RoundHalfEven(left));
  const double right = LeadingNumber(form[kDigitsRight]);
  // The sum must lie above 0 and below 8: 3 and 4 digits pass, 3 and 5 are refused, and so are 0
  // and 0.
  if (!(right >= 0 && left + right > 0 && left + right < kDigitsLimit)) return invalid();
  e.digits_right = static_cast<int16_t>(RoundHalfEven(right));
  const std::string mask = MakeValueFormat(e.digits_left, e.digits_right);
  // Values are stored with the number of decimals the operator asked for, so 1.237 with 2 digits
  // right becomes 1.24. This is why the digit fields are checked first.
  auto stored = [&](double v) { return RoundTo(static_cast<float>(v), e.digits_right); };

  const double spec = LeadingNumber(form[kSpecification]);
  if (!NonZeroOrTypedZero(form[kSpecification], spec) || !FitsSingle(spec)) return invalid();
  const float spec_value = stored(spec);
  // A one-sided limit goes into its own tolerance slot and the other two values get the mark.
  // FormOf reads the limit back from the same slot, so the two must change together.
  switch (type) {
    case Tolerancing::kBilateral:
      e.specified_value = spec_value;
      break;
    case Tolerancing::kUpperOnly:
      e.tolerance_plus = spec_value;
      e.specified_value = kNotSpecified;
      e.tolerance_minus = kNotSpecified;
      break;
    case Tolerancing::kLowerOnly:
      e.tolerance_minus = spec_value;
      e.specified_value = kNotSpecified;
      e.tolerance_plus = kNotSpecified;
      break;
  }
  d.PrintAt(10, 20, PrintUsing(mask, {spec_value}));

  if (type == Tolerancing::kBilateral) {
    const double plus = LeadingNumber(form[kTolerancePlus]);
    if (!NonZeroOrTypedZero(form[kTolerancePlus], plus) || !FitsSingle(plus)) return invalid();
    e.tolerance_plus = stored(plus);
    d.PrintAt(11, 20, PrintUsing(mask, {e.tolerance_plus}));
    const double minus = LeadingNumber(form[kToleranceMinus]);
    if (!NonZeroOrTypedZero(form[kToleranceMinus], minus) || !FitsSingle(minus)) return invalid();
    e.tolerance_minus = stored(minus);
    d.PrintAt(12, 20, PrintUsing(mask, {e.tolerance_minus}));
    // Limits that cross (a tolerance typed with the wrong sign) leave no tolerance at all:
    // every index and share computed from them would be nonsense.
    if (BilateralLimitsOf(e.specified_value, e.tolerance_plus, e.tolerance_minus).Crossed()) {
      d.PrintAt(15, 49, "UPPER LIMIT BELOW LOWER LIMIT:");
      d.PrintAt(16, 49, "CHECK THE SIGN OF TOLERANCE (+)");
      return invalid();
    }
  }

  // Unlike the specification, an empty base value is accepted and counts as 0.
  const double base = LeadingNumber(form[kBaseValue]);
  double multiplier = LeadingNumber(form[kMultiplier]);
  if (!FitsSingle(base) || !FitsSingle(multiplier)) return invalid();
  e.base_value = stored(base);
  d.PrintAt(14, 30, PrintUsing(mask, {e.base_value}));
  if (multiplier == 0) multiplier = 1;
  e.multiplier = stored(multiplier);
  // A multiplier too small for the digits shown would be stored as 0: it means none.
  if (e.multiplier == 0) e.multiplier = 1;
  // The extra "#" makes the mask one place wider, which leaves room for a multiplier of 1 when no
  // digits are set left of the point. Starting at column 29 keeps the decimal points in line with
  // the base value at column 30.
  d.PrintAt(15, 29, PrintUsing("#" + mask, {e.multiplier}));

  e.com_port = form[kComPort];
  e.device_code = form[kDeviceCode];
  e.equation = LeftTrim(form[kEquation]);
  // A setup equation takes the place of the base value, and the mark is how FormOf later knows to
  // load it. This must follow the storing of the base value, which would otherwise overwrite the
  // mark. For device "D" the text is a slot number, so the base value stays.
  if (!e.equation.empty() && e.device_code != "D") e.base_value = kNotSpecified;
  return true;
}

void EditCharacteristics(Pc& pc, ManagerState& s) {
  // Completion is assumed at the start, and each early way out replaces it with the incomplete
  // flag.
  s.exit_flag = kCharacteristicsCompleted;
  const bool edit_mode = s.product_in_memory;
  CharacteristicForm form;

  if (!edit_mode) {
    const int count = std::min<int>(s.shared.characteristic_count, kMaxCharacteristics);
    // Every characteristic begins with a cleared form and its own type. Leaving at number 3 stops
    // the whole entry as incomplete, though entries 1 and 2 are already in the table. With a count
    // of 0 the loop does not run and the entry counts as completed.
    for (int k = 1; k <= count; ++k) {
      s.shared.characteristic_number = static_cast<int16_t>(k);
      form.ClearForNew();
      std::optional<Tolerancing> type = AskTolerancing(pc, s);
      if (!type || !EditLoop(pc, s, form, *type, k, edit_mode)) {
        s.exit_flag = kCharacteristicsLeftIncomplete;
        return;
      }
    }
    return;
  }

  std::optional<int> chosen = SelectCharacteristic(pc, s);
  if (!chosen) {
    s.exit_flag = kCharacteristicsLeftIncomplete;
    return;
  }
  const int k = *chosen;
  OpenCharacteristicFile(pc, s);
  LoadCharacteristic(pc, s, k);
  const Characteristic& entry = s.characteristics[static_cast<size_t>(k)];
  form = FormOf(entry);
  Tolerancing type = entry.tolerancing();
  // Editing works on the form, so the record on file stays as it was when the loop is left without
  // a valid F1.
  if (!EditLoop(pc, s, form, type, k, edit_mode)) {
    s.exit_flag = kCharacteristicsLeftIncomplete;
    return;
  }
  // WriteCharacteristic is given only the manager state, so the checked table entry must become
  // the current characteristic before the write.
  SetCurrentCharacteristic(s, s.characteristics[static_cast<size_t>(k)]);
  OpenCharacteristicFile(pc, s);
  WriteCharacteristic(pc, s);
  pc.files().Close(kCharacteristicFile);
}

}  // namespace spc

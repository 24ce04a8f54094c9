/*
 * Converts a stored characteristic into editable field texts and answers where each field lies and
 * which one comes next. FormOf fills the form, the geometry table places fields 1 to 9, and the
 * two movement functions skip the tolerance fields for one-sided types. Nothing here touches the
 * screen or the files.
 */
#include "manager/products/characteristic_form.h"

#include "basic/field_text.h"
#include "basic/number_text.h"
#include "ui/edit_field.h"

namespace spc {

void CharacteristicForm::ClearForNew() {
  for (std::string& f : fields) f.clear();
  (*this)[char_field::kBaseValue] = "0";
  (*this)[char_field::kMultiplier] = "1";
}

FormFieldGeometry CharacteristicFieldGeometry(int field) {
  static constexpr FormFieldGeometry kGeometry[] = {
      {0, 0, 0, CharClass::kNone},      {4, 18, 15, CharClass::kText},
      {5, 18, 10, CharClass::kText},    {7, 41, 1, CharClass::kNumeric},
      {8, 41, 1, CharClass::kNumeric},  {10, 20, 8, CharClass::kNumeric},
      {11, 20, 8, CharClass::kNumeric}, {12, 20, 8, CharClass::kNumeric},
      {14, 30, 8, CharClass::kNumeric}, {15, 30, 8, CharClass::kNumeric},
  };
  // Numbers outside 1 to 9, including the gauge fields 11 to 13, get the empty entry 0 instead of
  // reading past the table.
  if (field < 1 || field > char_field::kLastEdited) return kGeometry[0];
  return kGeometry[field];
}

namespace {

// A stored single as the text of its 8-wide field, which reads back to the same single.
std::string ValueText(float value) {
  return FieldTextOfSingle(value, CharacteristicFieldGeometry(char_field::kSpecification).width);
}

}  // namespace

CharacteristicForm FormOf(const Characteristic& c) {
  using namespace char_field;
  CharacteristicForm form;
  form[kName] = c.name;
  form[kUnits] = c.units;
  form[kDigitsLeft] = NumText(static_cast<int>(c.digits_left));
  form[kDigitsRight] = NumText(static_cast<int>(c.digits_right));
  // A one-sided limit is stored in a tolerance slot, not in the specified value, so field 5 takes
  // its text from the slot that matches the type.
  switch (c.tolerancing()) {
    case Tolerancing::kBilateral:
      form[kSpecification] = ValueText(c.specified_value);
      break;
    case Tolerancing::kUpperOnly:
      form[kSpecification] = ValueText(c.tolerance_plus);
      break;
    case Tolerancing::kLowerOnly:
      form[kSpecification] = ValueText(c.tolerance_minus);
      break;
  }
  form[kTolerancePlus] = ValueText(c.tolerance_plus);
  form[kToleranceMinus] = ValueText(c.tolerance_minus);
  if (c.base_value == kNotSpecified) {
    form[kBaseValue] = "0";
    form[kMultiplier] = "1";
    form[kEquation] = c.equation;
  } else {
    form[kBaseValue] = ValueText(c.base_value);
    form[kMultiplier] = ValueText(c.multiplier);
    // For a device other than "D" the equation is left out when a base value is in use. If it were
    // loaded, the next validation would take it as a setup equation and replace the base value
    // with the mark.
    form[kEquation] = c.device_code == "D" ? c.equation : "";
  }
  form[kComPort] = c.com_port;
  form[kDeviceCode] = c.device_code;
  return form;
}

// With an upper spec, field 5 steps to 6 and is moved on to 8. Field 9 stays at 9.
int NextCharacteristicField(int field, Tolerancing type) {
  if (field < char_field::kLastEdited) ++field;
  if (type != Tolerancing::kBilateral &&
      (field == char_field::kTolerancePlus || field == char_field::kToleranceMinus))
    field = char_field::kBaseValue;
  return field;
}

// With a one-sided type, field 8 steps to 7 and is moved back to 5. Field 1 stays at 1.
int PreviousCharacteristicField(int field, Tolerancing type) {
  if (field > 1) --field;
  if (type != Tolerancing::kBilateral &&
      (field == char_field::kTolerancePlus || field == char_field::kToleranceMinus))
    field = char_field::kSpecification;
  return field;
}

// A text already as long as the width, or longer, comes back unchanged and is not cut.
std::string PadField(const std::string& text, int width) {
  std::string out = text;
  if (static_cast<int>(out.size()) < width)
    out.append(static_cast<size_t>(width) - out.size(), kPadMark);
  return out;
}

}  // namespace spc

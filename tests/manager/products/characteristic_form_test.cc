/*
 * Tests the characteristic form apart from any screen. A stored characteristic is turned into
 * field texts by FormOf, and its tolerancing type follows from which values hold the kNotSpecified
 * mark. That type in turn decides which fields the cursor may visit, and PadField makes the text
 * that is shown for a field.
 */
#include "manager/products/characteristic_form.h"

#include <gtest/gtest.h>

namespace spc {
namespace {

using namespace char_field;

// Texts are blank-padded as in a stored record. Passing kNotSpecified for some of the three values
// makes the characteristic one-sided.
Characteristic Spec(float specified, float upper, float lower) {
  Characteristic c;
  c.name = "BORE           ";
  c.units = "MM        ";
  c.specified_value = specified;
  c.tolerance_plus = upper;
  c.tolerance_minus = lower;
  c.digits_left = 2;
  c.digits_right = 3;
  c.base_value = 0.5f;
  c.multiplier = 2;
  c.com_port = "1";
  c.device_code = "7";
  c.equation = "                    ";
  return c;
}

TEST(CharacteristicForm, TypeFollowsWhichFieldsHoldTheMark) {
  EXPECT_EQ(Spec(-2.5f, 0.1f, -0.1f).tolerancing(), Tolerancing::kBilateral);
  EXPECT_EQ(Spec(kNotSpecified, 12, kNotSpecified).tolerancing(), Tolerancing::kUpperOnly);
  EXPECT_EQ(Spec(kNotSpecified, kNotSpecified, 3).tolerancing(), Tolerancing::kLowerOnly);
}

TEST(CharacteristicForm, LoadsStoredValuesAsNumberTexts) {
  CharacteristicForm f = FormOf(Spec(-2.5f, 0.5f, -0.05f));
  EXPECT_EQ(f[kName], "BORE           ");  // with its blanks
  EXPECT_EQ(f[kUnits], "MM        ");
  EXPECT_EQ(f[kDigitsLeft], "2");
  EXPECT_EQ(f[kDigitsRight], "3");
  // Number texts carry no zero before the point: -0.05 becomes "-.05".
  EXPECT_EQ(f[kSpecification], "-2.5");
  EXPECT_EQ(f[kTolerancePlus], ".5");
  EXPECT_EQ(f[kToleranceMinus], "-.05");
  EXPECT_EQ(f[kBaseValue], ".5");
  EXPECT_EQ(f[kMultiplier], "2");
  EXPECT_EQ(f[kComPort], "1");
  EXPECT_EQ(f[kDeviceCode], "7");
  EXPECT_EQ(f[kEquation], "");  // no equation field without device "D"

  // A one-sided type has a single limit. It is stored in one of the tolerances but edited in the
  // specification field.
  EXPECT_EQ(FormOf(Spec(kNotSpecified, 12, kNotSpecified))[kSpecification], "12");
  EXPECT_EQ(FormOf(Spec(kNotSpecified, kNotSpecified, 3))[kSpecification], "3");

  Characteristic slot = Spec(1, 1, 1);
  // With device "D" the equation field holds a slot number, so it is loaded although the base
  // value is an ordinary number.
  slot.device_code = "D";
  slot.equation = "7                   ";
  EXPECT_EQ(FormOf(slot)[kEquation], "7                   ");

  Characteristic equation = Spec(1, 1, 1);
  // The mark in the base value says that an equation is in use. The form then shows base 0 and
  // multiplier 1, whatever multiplier is stored, here 4.
  equation.base_value = kNotSpecified;
  equation.multiplier = 4;
  equation.equation = "(C1 + C2)/2         ";
  CharacteristicForm e = FormOf(equation);
  EXPECT_EQ(e[kBaseValue], "0");
  EXPECT_EQ(e[kMultiplier], "1");
  EXPECT_EQ(e[kEquation], "(C1 + C2)/2         ");
}

TEST(CharacteristicForm, FieldMovementPassesOverTolerancesOfOneSidedTypes) {
  struct Case {
    Tolerancing type;
    int from;
    int next;
    int previous;
  };
  // One-sided types skip fields 6 and 7, so 5 leads to 8 and 8 back to 5. At either end, 1 and 9,
  // the cursor stays where it is.
  const Case cases[] = {
      {Tolerancing::kBilateral, 1, 2, 1}, {Tolerancing::kBilateral, 5, 6, 4},
      {Tolerancing::kBilateral, 8, 9, 7}, {Tolerancing::kBilateral, 9, 9, 8},
      {Tolerancing::kUpperOnly, 5, 8, 4}, {Tolerancing::kUpperOnly, 8, 9, 5},
      {Tolerancing::kLowerOnly, 5, 8, 4}, {Tolerancing::kLowerOnly, 8, 9, 5},
      {Tolerancing::kLowerOnly, 9, 9, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextCharacteristicField(c.from, c.type), c.next) << c.from;
    EXPECT_EQ(PreviousCharacteristicField(c.from, c.type), c.previous) << c.from;
  }
}

TEST(CharacteristicForm, PadsFieldsWithPadMarks) {
  EXPECT_EQ(PadField("AB", 5), "AB\xFE\xFE\xFE");
  EXPECT_EQ(PadField("", 1), "\xFE");
  // Nine characters in a field of eight: a text that is too long is returned whole, not cut.
  EXPECT_EQ(PadField("-1234.567", 8), "-1234.567");
}

}  // namespace
}  // namespace spc

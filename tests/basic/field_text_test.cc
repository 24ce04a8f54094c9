#include "basic/field_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "basic/leading_number.h"
#include "basic/number_text.h"

namespace spc {
namespace {

float ReadBack(const std::string& text) {
  return static_cast<float>(LeadingNumber(text));
}

TEST(FieldTextOfSingle, PicksTheTextAnEightCharacterFieldStartsWith) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {10.5f, "10.5"},
      {-2.5f, "-2.5"},
      {0, "0"},
      {0.1f, ".1"},
      {1234.568f, "1234.568"},
      {-1234567, "-1234567"},
      // NumText needs the exponent form, too wide for the field; the plain form fits.
      {12345678, "12345678"},
      {0.0123456f, ".0123456"},
      {-0.012345f, "-.012345"},
      // Exponent forms that fit are kept.
      {1e-9f, "1E-09"},
      {1.25e20f, "1.25E+20"},
      // No eight characters read back exactly: the nearest that fits.
      {-12345678, "-1.235E7"},
      {0.12345678f, ".1234568"},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldTextOfSingle(c.value, 8), c.text) << c.value;
}

TEST(FieldTextOfSingle, AnythingTypedIntoTheFieldComesBackAsTheSameSingle) {
  const char* typed[] = {"12345678", "-1234567", ".0000001", "-.000001", "99999999",
                         "1E-38",    "3.4E+38",  "-9.99E-9", "7.000001", "1234.567",
                         "-99.9999", ".3333333", "16777217", "1.5E+10",  "-.1"};
  for (const char* t : typed) {
    const float value = ReadBack(t);
    const std::string text = FieldTextOfSingle(value, 8);
    EXPECT_LE(text.size(), 8u) << t;
    EXPECT_EQ(ReadBack(text), value) << t << " came back as " << text;
  }
}

struct WidthCase {
  float value;
  int width;
  const char* text;
};

TEST(FieldTextOfSingle, FitsTheFieldAndReadsBackWhereSuchATextExists) {
  const WidthCase cases[] = {
      // NumText where it fits and reads back.
      {10.13f, 8, "10.13"},
      {-2.5f, 8, "-2.5"},
      {0.5f, 8, ".5"},
      {5E-10f, 8, "5E-10"},
      {0, 8, "0"},
      {1234567, 8, "1234567"},
      {1E8f, 8, "1E+08"},
      // Eight digits: NumText would give 1.234568E+07, 12 characters and another single.
      {12345678, 8, "12345678"},
      {-1234567.5f, 10, "-1234567.5"},
      {16777217.0f, 8, "16777216"},  // the single nearest to 16777217
      {0.12345678f, 10, ".12345678"},
      {1.2345678E-20f, 13, "1.2345678E-20"},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = FieldTextOfSingle(c.value, c.width);
    EXPECT_EQ(text, c.text);
    EXPECT_LE(text.size(), static_cast<size_t>(c.width));
    EXPECT_EQ(static_cast<float>(LeadingNumber(text)), c.value);
  }
}

TEST(FieldTextOfSingle, WithoutAnExactTextTheNearestThatFits) {
  const WidthCase cases[] = {
      {-12345678, 8, "-1.235E7"},
      {123456789.0f, 8, "1.2346E8"},
      {0.12345678f, 8, ".1234568"},
      // Rounding up would pass the largest single: the nearest text that stays a number.
      {FLT_MAX, 8, "3.4E+38"},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FieldTextOfSingle(c.value, c.width), c.text);
  }
}

}  // namespace
}  // namespace spc

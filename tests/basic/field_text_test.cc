#include "basic/field_text.h"

#include <gtest/gtest.h>

#include "basic/leading_number.h"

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

}  // namespace
}  // namespace spc

#include "basic/field_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "basic/leading_number.h"
#include "basic/number_text.h"

namespace spc {
namespace {

struct Case {
  float value;
  int width;
  const char* text;
};

TEST(FieldTextOfSingle, FitsTheFieldAndReadsBackWhereSuchATextExists) {
  const Case cases[] = {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = FieldTextOfSingle(c.value, c.width);
    EXPECT_EQ(text, c.text);
    EXPECT_LE(text.size(), static_cast<size_t>(c.width));
    EXPECT_EQ(static_cast<float>(LeadingNumber(text)), c.value);
  }
}

TEST(FieldTextOfSingle, WithoutAnExactTextTheNearestThatFits) {
  const Case cases[] = {
      {-12345678, 8, "-1.235E7"},
      {123456789.0f, 8, "1.2346E8"},
      {0.12345678f, 8, ".1234568"},
      // Rounding up would pass the largest single: the nearest text that stays a number.
      {FLT_MAX, 8, "3.4E38"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FieldTextOfSingle(c.value, c.width), c.text);
  }
}

}  // namespace
}  // namespace spc

#include "basic/number_text.h"

#include <gtest/gtest.h>

#include "basic/rounding.h"

namespace spc {
namespace {

// Figures of the gage studies: five significant digits however small or large the value,
// rounded in decimal, not cut, and written as BASIC writes the single.
TEST(SignificantText, RoundsToTheDigitsAndWritesAsNumText) {
  struct Case {
    double value;
    int digits;
    const char* text;
  };
  const Case cases[] = {
      {0.00123456, 5, ".0012346"},
      {0.00123454, 5, ".0012345"},
      {12.3456789, 5, "12.346"},
      {-12.3456789, 5, "-12.346"},
      {123456789.0, 5, "1.2346E+08"},
      {1.23456e-5, 5, "1.2346E-05"},
      {99999.6, 5, "100000"},  // the carry adds a digit
      {0.0012, 5, ".0012"},    // trailing zeros are not written
      {2.0 / 3, 4, ".6667"},
      {0.0, 5, "0"},
      {-0.0, 5, "0"},
      {1e-300, 5, "0"},   // below what a single holds
      {3.14159, 0, "3"},  // digits held to 1..7
      {3.14159265, 9, "3.141593"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SignificantText(c.value, c.digits), c.text) << c.value << " " << c.digits;
}

TEST(NumText, WritesNumbersAsBasicDoes) {
  struct Case {
    float value;
    const char* text;
  };
  // Seven significant digits are kept, so 12345678 becomes 1.234568E+07. A fraction stays plain
  // while seven decimals hold it: 1e-7 is .0000001, but 0.01234567 would need eight and takes the
  // exponent form.
  const Case cases[] = {
      {12, "12"},
      {0, "0"},
      {0.5f, ".5"},
      {-2.5f, "-2.5"},
      {10.13f, "10.13"},
      {-10.13f, "-10.13"},
      {5e-10f, "5E-10"},
      {1234567, "1234567"},
      {12345678, "1.234568E+07"},
      {1e7f, "1E+07"},
      {0.001f, ".001"},
      {0.0001f, ".0001"},
      {1e-7f, ".0000001"},
      {1e-8f, "1E-08"},
      {0.1234567f, ".1234567"},
      {0.01234567f, "1.234567E-02"},
      {100, "100"},
      {-0.05f, "-.05"},
      {3.333333f, "3.333333"},
      {2.0f / 3, ".6666667"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumText(c.value), c.text) << c.value;
  EXPECT_EQ(NumText(112), "112");
  EXPECT_EQ(NumText(-3), "-3");
}

TEST(NumberText, PutsABlankBeforeValuesThatAreNotNegative) {
  EXPECT_EQ(NumberText(1.5f), " 1.5");
  EXPECT_EQ(NumberText(-1.5f), "-1.5");
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(PrintNumber(53), " 53 ");
  EXPECT_EQ(PrintNumber(-4), "-4 ");
}

// Only exact halves go to the even number: 2.5 gives 2, but 2.51 gives 3.
TEST(RoundHalfEven, RoundsHalvesToTheEvenNumber) {
  const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4},  {-2.5, -2}, {6.0, 6},
                                          {8.5, 8}, {2.51, 3}, {-0.5, 0}};
  for (auto [v, want] : cases) EXPECT_EQ(RoundHalfEven(v), want) << v;
}

}  // namespace
}  // namespace spc

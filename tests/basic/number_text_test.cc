/*
 * Checks the texts made from numbers, bare from NumText and with blanks around them from
 * NumberText and PrintNumber, and the rounding of halves.
 */
#include "basic/number_text.h"

#include <gtest/gtest.h>

#include "basic/rounding.h"

namespace spc {
namespace {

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

#include "basic/print_using.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace spc {
namespace {

TEST(PrintUsing, WritesNumbersIntoTheirFields) {
  struct Case {
    const char* mask;
    float value;
    const char* want;
  };
  const Case cases[] = {
      {"###.##  ", 10.13f, " 10.13  "},  // the mask's blanks are written too
      {"###.##", -10.13f, "-10.13"},     // the minus takes a position
      {"##.##", 0.5f, " 0.50"},          // a 0 before the point where there is room
      {"#.##", -0.5f, "-.50"},           // no room left for the 0
      {".###    ", 0.5f, ".500    "},    // no position before the point
      {"##.##", 0.125f, " 0.13"},        // rounded to the decimals shown, halves up
      {"##.##", -0.125f, "-0.13"},
      {"##.##", 123.456f, "%123.46"},  // does not fit: in full with "%"
      {"##.##", -12.5f, "%-12.50"},
      {"###", 2.5f, "  3"},
      {"###", 0, "  0"},
      {"###.", 12, " 12."},        // a point without decimals
      {"#.##", 9.999f, "%10.00"},  // rounding carries into a new position
      {"#######.", 1234567, "1234567."},
      {"##.##", -0.001f, " 0.00"},  // rounded to zero: no minus
      {"#.#######", 5e-10f, "0.0000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintUsing(c.mask, {c.value}), c.want) << c.mask;
}

TEST(PrintUsing, FillsTextFieldsAndLiterals) {
  EXPECT_EQ(PrintUsing("\\        \\:  \\        \\", {"OPERATOR  ", "JONES"}),
            "OPERATOR  :  JONES     ");
  EXPECT_EQ(PrintUsing("\\  \\", {"ABCDEFG"}), "ABCD");
  EXPECT_EQ(PrintUsing("\\\\", {"XYZ"}), "XY");
  EXPECT_EQ(PrintUsing("CHAR. MEAS. : &", {"DIAMETER"}), "CHAR. MEAS. : DIAMETER");
  EXPECT_EQ(PrintUsing("##             &", {3, "LENGTH"}), " 3             LENGTH");
  EXPECT_EQ(PrintUsing("###    \\        \\        \\        \\", {7, "EMPTY", ""}),
            "  7    EMPTY                       ");
  EXPECT_EQ(PrintUsing("NO. #####  TO NO. #####", {1, 25}), "NO.     1  TO NO.    25");
  EXPECT_EQ(PrintUsing("UCL =###.## ", {1.5f}), "UCL =  1.50 ");
  EXPECT_EQ(PrintUsing("\\ ", {"A"}), "\\ ");  // no closing backslash: written as it stands
}

TEST(PrintUsing, StopsAtTheNextFieldOrStartsTheMaskAgain) {
  EXPECT_EQ(PrintUsing("SAMPLES ##### TO #####", {12}), "SAMPLES    12 TO ");
  EXPECT_EQ(PrintUsing("SAMPLES ##### TO #####", {}), "SAMPLES ");
  EXPECT_EQ(PrintUsing("[##]", {1, 2, 3}), "[ 1][ 2][ 3]");
  EXPECT_EQ(PrintUsing("LCL =", {1.5f}), "LCL =");
}

TEST(PrintUsing, RefusesAValueOfTheWrongKind) {
  EXPECT_THROW(PrintUsing("###", {"A"}), std::invalid_argument);
  EXPECT_THROW(PrintUsing("&", {1}), std::invalid_argument);
}

}  // namespace
}  // namespace spc

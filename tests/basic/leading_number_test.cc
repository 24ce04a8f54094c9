/*
 * Checks LeadingNumber against a table of texts: blanks are skipped even between digits, so "1 2"
 * gives 12, and a text that does not start with a number gives 0.
 */
#include "basic/leading_number.h"

#include <gtest/gtest.h>

#include <string>

namespace spc {
namespace {

TEST(LeadingNumber, ReadsTheNumberAtTheStartAsValDoes) {
  const std::string pads = "\xFE\xFE\xFE";
  struct Case {
    std::string text;
    double want;
  };
  // An exponent without digits is dropped, so "1E+" gives 1; D serves as E does, so "2D2" gives
  // 200.
  const Case cases[] = {
      {"12AB", 12},     {"", 0},          {pads, 0},   {"4" + pads, 4},    {"  7", 7},
      {"1 2", 12},      {"-2.5", -2.5},   {".5", 0.5}, {"5.", 5},          {"-.5", -0.5},
      {"+3", 3},        {"-", 0},         {".", 0},    {"-0", 0},          {"1.2.3", 1.2},
      {"5E-10", 5e-10}, {"5e-10", 5e-10}, {"1E", 1},   {"1E+", 1},         {"2D2", 200},
      {"--1", 0},       {"X+1", 0},       {"0.0", 0},  {"10.125", 10.125}, {"1,5", 1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace spc

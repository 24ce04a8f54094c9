/*
 * Checks that digit counts become number masks of fixed width, blank-padded or cut on the right,
 * which PrintUsing can fill.
 */
#include "basic/value_masks.h"

#include <gtest/gtest.h>

#include "basic/print_using.h"

namespace spc {
namespace {

TEST(ValueMasks, DigitsEitherSideOfThePointCutToTheirWidth) {
  struct Case {
    int left, right;
    const char* value;
    // One decimal more than value, in nine characters instead of eight: 4,4 would need ten and
    // loses its last #.
    const char* centre;
  };
  const Case cases[] = {
      {3, 2, "###.##  ", "###.###  "},
      {2, 0, "##.     ", "##.#     "},
      {0, 3, ".###    ", ".####    "},
      {4, 4, "####.###", "####.####"},  // cut at the width
      {7, 0, "#######.", "#######.#"},
      {-1, 40000, ".#######", ".########"},  // a damaged record: still the width
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueMask(c.left, c.right), c.value) << c.left << "," << c.right;
    EXPECT_EQ(CentreValueMask(c.left, c.right), c.centre) << c.left << "," << c.right;
  }
  // The mask's two padding blanks are printed too, keeping the eight-character width.
  EXPECT_EQ(PrintUsing(ValueMask(3, 2), {10.256f}), " 10.26  ");
}

}  // namespace
}  // namespace spc

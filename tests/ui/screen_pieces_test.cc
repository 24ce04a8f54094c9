#include "ui/screen_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_machine.h"

namespace spc {
namespace {

TEST(WrapText, BreaksAtBlanksAndCutsOnlyAWordLongerThanARow) {
  using Rows = std::vector<std::string>;
  struct Case {
    const char* text;
    int width;
    Rows want;
  };
  const Case cases[] = {
      {"", 10, {""}},
      {"FITS", 10, {"FITS"}},
      {"  KEPT AS IT IS  ", 17, {"  KEPT AS IT IS  "}},  // a text that fits is not touched
      {"ONE TWO THREE", 7, {"ONE TWO", "THREE"}},
      {"ONE TWO THREE", 8, {"ONE TWO", "THREE"}},      // the blank at the break goes
      {"ONE  TWO   THREE", 9, {"ONE  TWO", "THREE"}},  // so do the blanks around it
      {"ABCDEFGHIJKL MN", 5, {"ABCDE", "FGHIJ", "KL MN"}},
      {"AB CDEFGHIJ", 5, {"AB", "CDEFG", "HIJ"}},
      {"   ABCDEFGH", 5, {"   AB", "CDEFG", "H"}},  // leading blanks are no place to break
      {"ABCDE ", 5, {"ABCDE"}},
      {"DISK ERROR # 61 STOPPED THE IMPORT.", 30, {"DISK ERROR # 61 STOPPED THE", "IMPORT."}},
      {"CSV LINE 12 REFUSED: DATE IS NOT MM-DD-YYYY",
       30,
       {"CSV LINE 12 REFUSED: DATE IS", "NOT MM-DD-YYYY"}},
      {"ABCDEFGHIJKLMNOP", 6, {"ABCDEF", "GHIJKL", "MNOP"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.width), c.want) << c.text;
}

TEST(PrintPanelText, WrapsFromTheRowGivenAndStopsAboveTheBottomLine) {
  test::TestPc t;
  EXPECT_EQ(PrintPanelText(t.pc(), 15, "THE PRODUCT HAS NO CHARACTERISTIC"), 17);
  EXPECT_EQ(t.Text(15, 49, 30), "THE PRODUCT HAS NO            ");
  EXPECT_EQ(t.Text(16, 49, 30), "CHARACTERISTIC                ");
  EXPECT_EQ(t.Text(16, 1, 2), "  ");  // nothing ran on into the next row

  const std::string long_text(100, 'X');
  EXPECT_EQ(PrintPanelText(t.pc(), 23, long_text), 25);
  EXPECT_EQ(t.Text(24, 49, 30), std::string(30, 'X'));
  EXPECT_EQ(t.Text(25, 49, 30), std::string(30, ' '));
}

}  // namespace
}  // namespace spc

/*
 * Checks the text display's cursor, colours and pages, and the conversion of code page 437 bytes
 * to Unicode and back.
 */
#include "platform/display.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace spc {
namespace {

TEST(TextDisplay, PrintWritesAtTheCursorInTheCurrentColours) {
  TextDisplay d;
  d.Color(15, 9);
  d.PrintAt(3, 79, "ABC");
  EXPECT_EQ(d.TextAt(3, 79, 2), "AB");
  EXPECT_EQ(d.TextAt(4, 1, 1), "C");  // past column 80 the next row goes on
  // The background fills the high four bits and the foreground the low four: 9 and 15 give 0x9F.
  EXPECT_EQ(d.page(0).at(3, 79).attr, 0x9F);
  d.PrintAt(25, 79, "XYZ");  // the bottom row never scrolls the page
  // Y lands in column 80 and Z then overwrites it there.
  EXPECT_EQ(d.TextAt(25, 79, 2), "XZ");
}

TEST(TextDisplay, PagesAreSeparate) {
  TextDisplay d;
  d.SetActivePage(3);
  d.PrintAt(1, 1, "WORK");
  EXPECT_EQ(d.visible_page(), 0);
  EXPECT_EQ(d.page(0).at(1, 1).ch, ' ');
  d.SetVisiblePage(3);
  EXPECT_EQ(d.visible().at(1, 1).ch, 'W');
  d.Color(7, 1);
  d.Cls();
  // Cls clears the active page, here 3, to blanks in the current colours: 1 x 16 + 7 is 0x17.
  EXPECT_EQ(d.page(3).at(1, 1), (Cell{' ', 0x17}));
  EXPECT_EQ(d.CursorRow(), 1);
}

TEST(Cp437, LineAndMarkCharactersHaveTheirLookAlikes) {
  struct Case {
    uint8_t byte;
    char32_t uni;
  };
  const Case cases[] = {{205, 0x2550}, {186, 0x2551}, {201, 0x2554}, {187, 0x2557}, {200, 0x255A},
                        {188, 0x255D}, {203, 0x2566}, {202, 0x2569}, {204, 0x2560}, {185, 0x2563},
                        {254, 0x25A0}, {219, 0x2588}, {16, 0x25BA},  {17, 0x25C4},  {24, 0x2191},
                        {25, 0x2193},  {26, 0x2192},  {27, 0x2190},  {65, 'A'},     {255, 0x00A0},
                        {176, 0x2591}, {196, 0x2500}, {179, 0x2502}};
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.uni) << int(c.byte);
    // Bytes below 32 are checked in one direction only.
    if (c.byte >= 32) {
      EXPECT_EQ(UnicodeToCp437(c.uni), c.byte) << int(c.byte);
    }
  }
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD"), "\u2554\u2550");
}

}  // namespace
}  // namespace spc

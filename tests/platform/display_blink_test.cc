// Foreground colours 16 to 31 blink, as the check before a report writes its message.
#include <gtest/gtest.h>

#include "platform/display.h"

namespace spc {
namespace {

TEST(DisplayBlink, ForegroundsFrom16Blink) {
  struct Case {
    int fg, bg;
    uint8_t attr;
    bool blink;
  };
  const Case cases[] = {{29, 9, 0x9D, true}, {23, 0, 0x07, true}, {15, 9, 0x9F, false}};
  for (const Case& c : cases) {
    TextDisplay d;
    d.Color(c.fg, c.bg);
    d.PrintAt(1, 1, "X");
    EXPECT_EQ(d.page(0).at(1, 1).attr, c.attr) << c.fg;
    EXPECT_EQ(d.page(0).at(1, 1).blink, c.blink) << c.fg;
    EXPECT_EQ(d.foreground(), c.fg) << "the colour reads back as set";
  }
  TextDisplay d;
  d.Color(29, 0);
  d.SetForeground(7);
  d.PrintAt(1, 1, "X");
  EXPECT_FALSE(d.page(0).at(1, 1).blink) << "an ordinary colour ends the blinking";
}

}  // namespace
}  // namespace spc

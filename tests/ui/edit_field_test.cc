/*
 * Feeds scripted keystrokes to EditField on a simulated PC and checks the edited string, the
 * ending key and the cursor column. For the table of editing rules the keys are queued first, then
 * the call runs until a key ends the field. The drawing tests queue no ending key, so EditField
 * runs out of input and throws KeysExhausted, which leaves the screen as it stood with the field
 * still open. GetKey, which reads a single key, is checked last.
 */
#include "ui/edit_field.h"

#include <gtest/gtest.h>

#include "tests/support/test_machine.h"

namespace spc {
namespace {

struct EditCase {
  const char* what;
  std::string text;  // initial text
  int width;
  CharClass chars;
  // Keys that end the field besides Enter and Esc, which end it even when this set is empty.
  ExitKeys exits;
  // Quoted parts of the script are typed character by character, bare words name single keys.
  const char* keys;
  std::string result;
  Key last_key;
  // The field starts at column 10 in this table, so 12 means offset 2 in the text.
  int cursor_col = 0;  // screen column of the cursor after the keys before the ending key, 0: skip
};

// n must not be negative: the cast to size_t would turn -1 into a huge length.
std::string Pads(int n) {
  return std::string(static_cast<size_t>(n), kPadMark);
}

TEST(EditField, EditsAsTheRulesSay) {
  const Key enter = "\r";
  // F6 is not in the set, so its case below shows an unlisted key being dropped while the field
  // stays open for the letter that follows.
  const ExitKeys kFormKeys{key::kCtrlLeft, key::kCtrlRight, key::kF1, key::kF2, key::kF3, key::kF5};
  const EditCase cases[] = {
      {"typing appends and upper-cases",
       "",
       5,
       CharClass::kText,
       {},
       "\"ab\" Enter",
       "AB",
       enter,
       12},
      {"numeric class ignores letters, blank, comma",
       "",
       8,
       CharClass::kNumeric,
       {},
       "\"1a ,.2\" \".3\" Enter",
       "1.2.3",
       enter},
      {"numeric accepts - + anywhere",
       "",
       5,
       CharClass::kNumeric,
       {},
       "\"-+-\" Enter",
       "-+-",
       enter},
      {"typing inside overwrites",
       "ABC",
       5,
       CharClass::kText,
       {},
       "Right \"x\" Enter",
       "AXC",
       enter,
       12},
      {"Ins in a full field does nothing",
       "ABC",
       3,
       CharClass::kText,
       {},
       "Right Ins Enter",
       "ABC",
       enter},
      {"Ins makes room with a blank",
       "ABC",
       4,
       CharClass::kText,
       {},
       "Right Ins \"z\" Enter",
       "AZBC",
       enter,
       12},
      {"full field ignores typing at the end",
       "ABC",
       3,
       CharClass::kText,
       {},
       "End \"d\" Enter",
       "ABC",
       enter,
       13},
      {"Backspace works at the end of a full field",
       "ABC",
       3,
       CharClass::kText,
       {},
       "End Backspace Enter",
       "AB",
       enter,
       12},
      {"Del after the last character does nothing",
       "ABC",
       5,
       CharClass::kText,
       {},
       "End Del Enter",
       "ABC",
       enter},
      {"Backspace at offset 0 does nothing",
       "ABC",
       5,
       CharClass::kText,
       {},
       "Backspace Enter",
       "ABC",
       enter,
       10},
      {"Del removes the character under the cursor",
       "ABC",
       5,
       CharClass::kText,
       {},
       "Right Del Enter",
       "AC",
       enter,
       11},
      {"Home then Left stays at 0",
       "ABC",
       5,
       CharClass::kText,
       {},
       "End Home Left \"x\" Enter",
       "XBC",
       enter,
       11},
      {"End then Right stays after the last",
       "ABC",
       5,
       CharClass::kText,
       {},
       "End Right \"d\" Enter",
       "ABCD",
       enter,
       14},
      {"lower-case text comes back upper-cased",
       "abc",
       5,
       CharClass::kText,
       {},
       "Enter",
       "ABC",
       enter},
      {"pad marks count as text",
       Pads(3),
       3,
       CharClass::kNumeric,
       {},
       "\"5\" Enter",
       "5" + Pads(2),
       enter},
      {"F1 is an exit key where listed", "", 5, CharClass::kText, kFormKeys, "F1", "",
       key::Extended(59)},
      {"F6 is ignored", "", 5, CharClass::kText, kFormKeys, "F6 \"a\" Enter", "A", enter},
      {"Esc ends like Enter", "ab", 5, CharClass::kText, {}, "Esc", "AB", "\x1b"},
      {"other classes accept no characters",
       "",
       5,
       CharClass::kNone,
       {},
       "\"ab\" Enter",
       "",
       enter},
      {"Ctrl+Right ends where listed",
       "1",
       5,
       CharClass::kNumeric,
       {key::kCtrlLeft, key::kCtrlRight, key::kF2},
       "Ctrl+Right",
       "1",
       key::Extended(116)},
  };
  for (const EditCase& c : cases) {
    test::TestPc t;
    t.Keys(c.keys);
    // EditField changes the string in place and the cases are const, so it works on a copy.
    std::string text = c.text;
    const Key last = EditField(t.pc(), FieldSpec{5, 10, c.width, c.chars, c.exits}, text);
    EXPECT_EQ(text, c.result) << c.what;
    EXPECT_EQ(last, c.last_key) << c.what;
    // Zero keys left means the field did not end before the last key of the script; a field that
    // failed to end would have thrown KeysExhausted.
    EXPECT_EQ(t.pending_keys(), 0u) << c.what;
    // The ending key leaves the cursor where the keys before it put it.
    if (c.cursor_col != 0) {
      EXPECT_EQ(t.display().CursorCol(), c.cursor_col) << c.what;
    }
  }
}

TEST(EditField, DrawsTheTextWithPadMarks) {
  test::TestPc t;
  t.Keys("\"ab\"");
  std::string text;
  Key last;
  EXPECT_THROW(
      EditField(t.pc(), FieldSpec{2, 3, 5, CharClass::kText, {}, DisplayType::kMonochrome}, text),
      KeysExhausted);
  // The text shows upper-cased while the field is still open, and on this display type the mark
  // under the cursor stays visible: two letters and three marks fill the width of 5.
  EXPECT_EQ(t.Text(2, 3, 5), "AB" + Pads(3));
  EXPECT_EQ(t.display().CursorCol(), 5);
}

TEST(EditField, RedrawsTheWholeFieldAfterDelete) {
  test::TestPc t;
  t.Keys("Home Del");
  std::string text = "XYZ";
  Key last;
  EXPECT_THROW(
      EditField(t.pc(), FieldSpec{1, 1, 4, CharClass::kText, {}, DisplayType::kMonochrome}, text),
      KeysExhausted);
  // Del at offset 0 moves Y and Z one cell left; the cell that held Z must become a pad mark, or
  // the screen would read YZZ.
  EXPECT_EQ(t.Text(1, 1, 4), "YZ" + Pads(2));
}

TEST(EditField, BlinksOnDisplayTypeH) {
  test::TestPc t;
  t.Keys("End");
  std::string text = "A";
  Key last;
  // No further key comes; the cursor after the text blinks, leaving a blank where the pad mark was.
  EXPECT_THROW(
      EditField(t.pc(), FieldSpec{1, 1, 3, CharClass::kText, {}, DisplayType::kMonochromeGraphics},
                text),
      KeysExhausted);
  EXPECT_EQ(t.Text(1, 1, 3), "A " + Pads(1));
}

TEST(GetKey, UpperCasesTheKey) {
  test::TestPc t;
  t.Keys("y F2");
  // Each call takes one key from the queue; upper-casing leaves the extended code of F2 as it is.
  EXPECT_EQ(GetKey(t.pc()), "Y");
  EXPECT_EQ(GetKey(t.pc()), key::Extended(60));
}

}  // namespace
}  // namespace spc

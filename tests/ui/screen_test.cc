/*
 * Draws the shared parts of a screen on a simulated PC and compares characters, attributes, cursor
 * and pages with fixed expectations. The frame is 80 by 25 with a divider at column 48; headers,
 * prompts, legends and messages go into the panel that starts at column 49. The ScreenContext
 * built by Context steers the drawing: its display type and colour set decide whether colours and
 * separate pages are used. Calls that wait for a key with none queued throw KeysExhausted, which
 * lets a test look at a prompt before it is cleared.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include "tests/support/test_machine.h"
#include "ui/edit_field.h"
#include "ui/list_window.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

// The blanks around the label are there to be trimmed: the frame shows the label one blank after
// the volume letter. colour_set is kept as given and also picks the attributes.
ScreenContext Context(const std::string& display_type, const std::string& colour_set = "C") {
  ScreenContext ctx;
  ctx.display = DecodeDisplayType(display_type);
  ctx.colour_set = colour_set;
  ctx.family_code = "IRX";
  ctx.attrs = AttributesFor(colour_set);
  ctx.volume_letter = "B";
  ctx.volume_label = "  PLANT 2 LINE 4    ";
  return ctx;
}

// Reads the active page, which need not be the visible one. The low four bits are the foreground
// and the high four the background, so 0x9F is 15 on 9.
uint8_t Attr(test::TestPc& t, int row, int col) {
  return t.display().active().at(row, col).attr;
}

TEST(Frame, TitleIsCentredWithHalvesToEven) {
  const std::pair<std::string, int> cases[] = {
      {"PRODUCT MENU", 15},             // 12 characters
      {"PRODUCT SELECTION", 12},        // 17: 21 - 8.5 = 12.5 gives 12
      {"ENTER/EDIT PRODUCT INFO.", 9},  // 24
      {"ABC", 20},                      // 19.5 gives 20
      {"ABCDE", 18},                    // 18.5 gives 18
      {"", 21},
  };
  // The column is 21 minus half the title length, with halves going to the even number: 3
  // characters give 19.5 and so 20, 5 give 18.5 and so 18, where rounding up would give 19.
  for (const auto& [title, col] : cases) EXPECT_EQ(FrameTitleColumn(title), col) << title;
}

TEST(Frame, DrawsLinesTextsAndHighlightOnColour) {
  test::TestPc t;
  ScreenContext ctx = Context("C");
  DrawFrame(t.pc(), ctx, "PRODUCT MENU");
  // String indexes run one behind screen columns: index 14 is column 15, index 47 the divider at
  // column 48.
  std::string top(80, '\xCD');
  top[0] = '\xC9';
  top[79] = '\xBB';
  top.replace(1, 3, "IRX");
  top.replace(14, 12, "PRODUCT MENU");
  top.replace(35, 10, "06-15-1994");
  top[47] = '\xCB';
  top.replace(48, 21, "VOL: B PLANT 2 LINE 4");
  EXPECT_EQ(t.Text(1, 1, 80), top);
  std::string middle(80, ' ');
  middle[0] = middle[47] = middle[79] = '\xBA';
  EXPECT_EQ(t.Text(2, 1, 80), middle);
  std::string eleven = middle;
  eleven[47] = '\xCC';
  eleven.replace(48, 31, std::string(31, '\xCD'));
  eleven.replace(57, 11, "INSTRUCTION");
  eleven[79] = '\xB9';
  EXPECT_EQ(t.Text(11, 1, 80), eleven);
  std::string bottom(80, '\xCD');
  bottom[0] = '\xC8';
  bottom[47] = '\xCA';
  bottom[79] = '\xBC';
  EXPECT_EQ(t.Text(25, 1, 80), bottom);
  EXPECT_EQ(Attr(t, 1, 1), 0x0A);  // highlight: light green on black
  EXPECT_EQ(Attr(t, 1, 15), 0x0A);
  EXPECT_EQ(Attr(t, 12, 48), 0x0A);
  EXPECT_EQ(Attr(t, 12, 20), 0x9F);  // cleared in the normal pair: white on light blue
  // The normal pair is current again after the frame, so text printed next does not come out
  // highlighted.
  EXPECT_EQ(t.display().attribute(), 0x9F);
}

TEST(Frame, SetsNoColoursOffColour) {
  test::TestPc t;
  // 3 on 4 gives 0x43, a pair neither colour set holds, so finding it afterwards shows that
  // DrawFrame set no colours of its own.
  t.display().Color(3, 4);
  DrawFrame(t.pc(), Context("M"), "X");
  EXPECT_EQ(Attr(t, 1, 1), 0x43);
  EXPECT_EQ(t.display().attribute(), 0x43);
}

TEST(Frame, VolumeLineRestoresTheFrameLine) {
  test::TestPc t;
  ScreenContext ctx = Context("C");
  DrawFrame(t.pc(), ctx, "PRODUCT MENU");
  ctx.volume_letter = "C";
  ctx.volume_label = std::string(20, ' ');
  ShowVolumeLine(t.pc(), ctx);
  // The new line is shorter than the old one, so the double line must be written again over the
  // old label: 7 characters, 24 line cells and the corner fill columns 49 to 80.
  EXPECT_EQ(t.Text(1, 49, 32), "VOL: C " + std::string(24, '\xCD') + "\xBB");
  EXPECT_EQ(Attr(t, 1, 54), 0x0A);
}

TEST(Colours, NormalColoursByDisplayTypeAndColourSet) {
  struct Case {
    const char* display_type;
    const char* colour_set;
    uint8_t attribute;
    int border;
  };
  // Display types C and X take the colours of the set, while H keeps the 4 on 3 set below (0x34).
  // The border goes to 0 for C and X with set C; set M leaves it at 5.
  const Case cases[] = {
      {"C", "C", 0x9F, 0}, {"C", "M", 0x07, 5}, {"X", "C", 0x9F, 0}, {"H", "C", 0x34, 5}};
  for (const Case& c : cases) {
    test::TestPc t;
    t.display().Color(4, 3);
    t.display().SetBorder(5);
    SetNormalColours(t.pc(), Context(c.display_type, c.colour_set));
    EXPECT_EQ(t.display().attribute(), c.attribute) << c.display_type << c.colour_set;
    EXPECT_EQ(t.display().border(), c.border) << c.display_type << c.colour_set;
  }
}

TEST(Colours, AttributeSets) {
  DisplayAttributes m = AttributesFor("M");
  DisplayAttributes c = AttributesFor("X");
  EXPECT_EQ((std::array{m.normal_fg, m.normal_bg, m.highlight_fg, m.highlight_bg}),
            (std::array{7, 0, 7, 0}));
  EXPECT_EQ((std::array{c.normal_fg, c.normal_bg, c.highlight_fg, c.highlight_bg}),
            (std::array{15, 9, 10, 0}));
}

TEST(Pages, WorkPageAndMenuPagesOnColourOnly) {
  test::TestPc t;
  t.display().SetActivePage(3);
  // Leftover text on page 3 shows that UseWorkPage clears the page as well as selecting it.
  t.display().PrintAt(5, 5, "OLD");
  t.display().SetActivePage(0);
  UseWorkPage(t.pc(), Context("C"), 0);
  EXPECT_EQ(t.display().active_page(), 3);
  EXPECT_EQ(t.display().visible_page(), 3);
  EXPECT_EQ(t.Text(5, 5, 3), "   ");
  // Menu level 2 is page 1, one less than the level. Level 0 would come out as page -1, so that
  // call must leave the pages alone.
  ShowMenuPage(t.pc(), Context("C"), 2);
  EXPECT_EQ(t.display().active_page(), 1);
  EXPECT_EQ(t.display().visible_page(), 1);
  ShowMenuPage(t.pc(), Context("C"), 0);  // no page for level 0
  EXPECT_EQ(t.display().visible_page(), 1);
  // With colour set M both calls change nothing; otherwise page 0 or the work page 3 would now be
  // visible.
  ShowMenuPage(t.pc(), Context("M"), 1);
  UseWorkPage(t.pc(), Context("M"), 1);
  EXPECT_EQ(t.display().visible_page(), 1);
}

TEST(Pages, RefreshMenuHeadersWritesOnDrawnPagesOnly) {
  test::TestPc t;
  ScreenContext ctx = Context("C");
  HeaderValues h{"WIDGET", "W-1", 3, "OPERATOR", "SMITH"};
  t.display().SetActivePage(3);
  int last = 0;
  RefreshMenuHeaders(t.pc(), ctx, h, {true, false, true}, last);
  EXPECT_EQ(last, 2);
  // Writing to other pages moves the active page, so it has to be put back for the caller.
  EXPECT_EQ(t.display().active_page(), 3);
  const Page& p0 = t.display().page(0);
  const Page& p1 = t.display().page(1);
  const Page& p2 = t.display().page(2);
  auto text = [](const Page& p, int row, int col, int len) {
    std::string s;
    for (int c = col; c < col + len; ++c) s += static_cast<char>(p.at(row, c).ch);
    return s;
  };
  EXPECT_EQ(text(p0, 3, 49, 25), "PRODUCT: WIDGET          ");
  EXPECT_EQ(text(p0, 5, 49, 12), std::string(12, ' '));  // no study lines on the product menu
  EXPECT_EQ(text(p1, 3, 49, 8), std::string(8, ' '));
  EXPECT_EQ(text(p2, 4, 49, 24), "IDENTIFICATION: W-1     ");
  EXPECT_EQ(text(p2, 5, 49, 15), "STUDY NO. :   3");
}

TEST(Pages, AProductWithoutAStudyTakesTheOldStudyLinesOffTheDrawnPages) {
  test::TestPc t;
  ScreenContext ctx = Context("C");
  t.display().SetActivePage(3);
  int last = 0;
  RefreshMenuHeaders(t.pc(), ctx, HeaderValues{"WIDGET", "W-1", 3, "OPERATOR", "SMITH"},
                     {true, true, true}, last);
  // Study 0 means no study: this second refresh must blank rows 5 and 6, where the first one wrote
  // study 3, and not just skip them.
  RefreshMenuHeaders(t.pc(), ctx, HeaderValues{"BOLT", "B-2", 0, "OPERATOR", ""},
                     {true, true, true}, last);
  for (int page : {1, 2}) {
    const Page& p = t.display().page(page);
    for (int row : {5, 6}) {
      std::string line;
      for (int c = 49; c < 79; ++c) line += static_cast<char>(p.at(row, c).ch);
      EXPECT_EQ(line, std::string(30, ' ')) << "page " << page << " row " << row;
    }
  }
}

TEST(StatusHeader, LinesAtTheirPlaces) {
  test::TestPc t;
  ScreenContext ctx = Context("C");
  ShowProductHeader(t.pc(), ctx, "WIDGET", "W-1");
  ShowStudyHeader(t.pc(), ctx, 12, "OPERATOR", "SMITH");
  ShowCharacteristicHeader(t.pc(), ctx, 3, "DIAMETER");
  ShowSampleRangeHeader(t.pc(), ctx, 1, 25, "01-02-1994", "03-04-1994");
  EXPECT_EQ(t.Text(3, 49, 25), "PRODUCT: WIDGET          ");
  EXPECT_EQ(t.Text(4, 49, 24), "IDENTIFICATION: W-1     ");
  EXPECT_EQ(t.Text(5, 49, 15), "STUDY NO. :  12");
  EXPECT_EQ(t.Text(6, 49, 23), "OPERATOR  :  SMITH     ");
  EXPECT_EQ(t.Text(7, 49, 22), "CHARACTERISTIC NO.:  3");
  EXPECT_EQ(t.Text(8, 49, 22), "CHAR. MEAS. : DIAMETER");
  // Numbers are right-aligned: 1 and 25 both end six columns after the word before them, so the
  // line keeps its layout as they grow.
  EXPECT_EQ(t.Text(9, 49, 22), "SAMPLES     1 TO    25");
  EXPECT_EQ(t.Text(10, 49, 24), "01-02-1994 TO 03-04-1994");
  EXPECT_EQ(Attr(t, 3, 49), 0x9F);
}

TEST(StatusHeader, NoStudyLinesForStudyZero) {
  test::TestPc t;
  ShowStudyHeaderIfAny(t.pc(), Context("C"), 0, "OPERATOR", "SMITH");
  EXPECT_EQ(t.Text(5, 49, 30), std::string(30, ' '));
}

TEST(Pieces, PromptsAndLegends) {
  test::TestPc t;
  // The fill covers columns 49 to 79, one more than the 30 that get cleared, so cells left
  // uncleared and writing too far to the right both show up.
  for (int row = 13; row <= 24; ++row) t.display().PrintAt(row, 49, std::string(31, 'x'));
  // Comes first because it blanks rows 14 to 23, where legend and message lines are written next.
  ShowOptionPrompt(t.pc());
  EXPECT_EQ(t.Text(13, 49, 14), "ENTER OPTION:x");
  for (int row = 14; row <= 23; ++row) EXPECT_EQ(t.Text(row, 49, 31), std::string(30, ' ') + "x");
  EXPECT_EQ(t.Text(24, 49, 1), "x");
  ShowFieldKeysLegend(t.pc());
  EXPECT_EQ(t.Text(19, 49, 22), "<Enter>     Next Field");
  EXPECT_EQ(t.Text(20, 49, 22), "<Ctrl>+<\xCD\x10> Next Field");
  EXPECT_EQ(t.Text(21, 49, 22), "<Ctrl>+<\x11\xCD> Prev Field");
  ShowInvalidData(t.pc());
  EXPECT_EQ(t.Text(13, 49, 26), "INVALID DATA.  Correct and");
  EXPECT_EQ(t.Text(14, 64, 9), "Continue.");
  ShowExitQuickExitLegend(t.pc());
  EXPECT_EQ(t.Text(24, 49, 29), "<F2> EXIT   <F10> QUICK EXITx");
  ShowExitLegend(t.pc());
  EXPECT_EQ(t.Text(24, 49, 10), "<F2> Exit ");
}

TEST(AskYesNo, IgnoresEveryKeyButYAndN) {
  for (const char* answer : {"y", "Y", "n", "N"}) {
    test::TestPc t;
    // The keys before the answer must be dropped without ending the question; an early return
    // would leave some of them pending.
    t.Keys(std::string("\"x1\" Enter Esc F2 \"") + answer + "\"");
    Key k = AskYesNo(t.pc(), Context("C"), 17);
    EXPECT_EQ(k, UpperCase(answer));
    EXPECT_EQ(t.pending_keys(), 0u);
    EXPECT_EQ(t.Text(17, 49, 30), std::string(30, ' '));
  }
  test::TestPc t;
  // With no key queued the question stays on the screen: its 19 characters from column 49 put the
  // mark, and the cursor on it, at column 68.
  EXPECT_THROW(AskYesNo(t.pc(), Context("C"), 15), KeysExhausted);
  EXPECT_EQ(t.Text(15, 49, 20), "ARE YOU SURE? Y/N  \xFE");
  EXPECT_EQ(t.display().CursorCol(), 68);
}

TEST(StateMessage, ShowsTheTextOfTheCodeAndResetsIt) {
  const std::pair<int, std::string> cases[] = {{1, "NO PART IN MEMORY"},
                                               {2, "NO STUDY IN MEMORY"},
                                               {3, "STUDY HAS NO SAMPLES"},
                                               {4, "DELETED STUDY IN MEMORY"},
                                               {7, "NO PART IN MEMORY"}};
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(StateMessageText(code), text);
    test::TestPc t;
    int c = code;
    // c is passed by reference. This call finds no key and throws with the message still up; the
    // one below, given a key, clears the rows and sets c to 0.
    EXPECT_THROW(ShowStateMessage(t.pc(), Context("C"), c), KeysExhausted);
    EXPECT_EQ(t.Text(15, 49, static_cast<int>(text.size())), text);
    EXPECT_EQ(t.Text(17, 49, 19), "Any Key to Continue");
    EXPECT_EQ(t.display().CursorRow(), 18);
    t.Keys("\"x\"");
    ShowStateMessage(t.pc(), Context("C"), c);
    EXPECT_EQ(c, 0);
    for (int row = 15; row <= 18; ++row) EXPECT_EQ(t.Text(row, 49, 30), std::string(30, ' '));
  }
}

TEST(DeviceErrorClass, WordsByCode) {
  const std::pair<int, std::string> cases[] = {{69, "COMMUNICATION ERROR,"},
                                               {24, "DEVICE ERROR,"},
                                               {25, "DEVICE ERROR,"},
                                               {57, "DEVICE ERROR,"},
                                               {68, "DEVICE ERROR,"},
                                               {70, "DISK ERROR,"},
                                               {71, "DISK ERROR,"},
                                               {72, "DISK ERROR,"},
                                               {27, "OUT OF PAPER,"},
                                               {53, ""},
                                               {61, ""}};
  for (const auto& [code, word] : cases) {
    test::TestPc t;
    t.display().Locate(25, 3);
    // The word goes to the cursor position and leaves the cursor right behind it, so more text can
    // follow: code 27 prints 13 characters from column 3 and ends at 16.
    ShowDeviceErrorClass(t.pc(), code);
    EXPECT_EQ(t.display().CursorCol(), 3 + static_cast<int>(word.size())) << code;
    EXPECT_EQ(t.Text(25, 3, static_cast<int>(word.size())), word) << code;
  }
}

TEST(ListWindow, LinesLegendAndClearing) {
  EXPECT_EQ(ProductListLine(7, "WIDGET", "W-1"), "  7    WIDGET              W-1     ");
  EXPECT_EQ(StudyListLine(12, "01-02-1994", "SMITH"), " 12    01-02-1994        SMITH     ");
  test::TestPc t;
  for (int row = 4; row <= 23; ++row) t.display().PrintAt(row, 5, std::string(41, 'x'));
  // With 3 given, row 6 stays and clearing starts at row 7. It covers columns 6 to 44 and spares 5
  // and 45.
  ClearListRows(t.pc(), 3);
  EXPECT_EQ(t.Text(6, 5, 41), std::string(41, 'x'));
  for (int row = 7; row <= 23; ++row)
    EXPECT_EQ(t.Text(row, 5, 41), "x" + std::string(39, ' ') + "x") << row;
  ShowListLegend(t.pc());
  EXPECT_EQ(t.Text(13, 49, 13), "ENTER OPTION:");
  EXPECT_EQ(t.Text(20, 49, 21), "<F1> CONTINUE LISTING");
  EXPECT_EQ(t.Text(24, 49, 9), "<F2> Exit");
}

TEST(ValueFormat, DigitsLeftAndRightInEightCharacters) {
  // The mask is padded or cut to eight characters: 5 and 4 would need ten with the point, so two
  // of the four decimals are lost.
  const std::tuple<int, int, std::string> cases[] = {{3, 2, "###.##  "}, {1, 0, "#.      "},
                                                     {0, 3, ".###    "}, {5, 4, "#####.##"},
                                                     {7, 0, "#######."}, {4, 3, "####.###"}};
  for (const auto& [left, right, mask] : cases) EXPECT_EQ(MakeValueFormat(left, right), mask);
}

}  // namespace
}  // namespace spc

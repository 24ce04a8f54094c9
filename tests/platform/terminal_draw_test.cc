#include "platform/terminal_draw.h"

#include <set>

#include "gtest/gtest.h"

namespace spc {
namespace {

// ANSI colour numbers.
constexpr int kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5, kCyan = 6,
              kWhite = 7;

// The PC numbers have blue in bit 0 and red in bit 2, ANSI the other way round: PC 1 is ANSI 4 and
// PC 4 is ANSI 1. Bit 3, brightness, is dropped here, so PC 12 gives red just as PC 4 does.
TEST(TerminalDraw, PcColoursInAnsiOrder) {
  const int expected[8] = {kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kYellow, kWhite};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), expected[pc & 7]) << pc;
}

// The low four bits of attr are the foreground and the high four the background. The colours are
// foreground, background, bold and reverse, where -1 sets no colour.
struct AttributeCase {
  uint8_t attr;
  int colors;
  TerminalColours colours;
};

TEST(TerminalDraw, AttributesOnTerminalsOfEveryColourDepth) {
  // 0x9E is foreground 14 on background 9. With 16 colours that is yellow 3 + 8 on blue 4 + 8;
  // with 8 it is bold yellow on plain blue. Bit 7 counts as a bright background, not as blinking,
  // which a Cell keeps apart.
  const AttributeCase cases[] = {
      // 16 colours and more: bright colours are colour + 8, no bold.
      {0x1F, 256, {kWhite + 8, kBlue, false, false}},
      {0x9E, 16, {kYellow + 8, kBlue + 8, false, false}},
      {0x07, 16, {kWhite, kBlack, false, false}},
      {0x64, 16, {kRed, kYellow, false, false}},
      // 8 colours: a bright foreground is bold, a bright background its dark variant.
      {0x1F, 8, {kWhite, kBlue, true, false}},
      {0x9E, 8, {kYellow, kBlue, true, false}},
      {0x38, 8, {kBlack, kCyan, true, false}},
      {0x07, 8, {kWhite, kBlack, false, false}},
      // No colour: reverse video on any background but black.
      {0x07, 0, {-1, -1, false, false}},
      {0x70, 0, {-1, -1, false, true}},
      {0x1F, 0, {-1, -1, true, true}},
      {0x80, 0, {-1, -1, false, true}},
      {0x0F, 2, {-1, -1, true, false}},
  };
  for (const AttributeCase& c : cases) {
    // Without the cast to int the attribute would be printed as a character.
    EXPECT_EQ(ColoursForAttribute(c.attr, c.colors), c.colours)
        << std::hex << int{c.attr} << " with " << std::dec << c.colors;
  }
}

TEST(TerminalDraw, LookAlikesWithoutUnicode) {
  struct Case {
    uint8_t byte;
    AsciiGlyph glyph;
  };
  // A true flag marks a letter of the VT100 line-drawing set, to be sent only with that set
  // switched on. Double and single lines share a letter, as 0xCD and 0xC4 both give q. Byte 0 is a
  // blank, and a byte with no look-alike becomes a question mark.
  const Case cases[] = {
      {'A', {'A', false}},  {0xCD, {'q', true}},  {0xC4, {'q', true}},  {0xBA, {'x', true}},
      {0xC9, {'l', true}},  {0xBB, {'k', true}},  {0xC8, {'m', true}},  {0xBC, {'j', true}},
      {0xCB, {'w', true}},  {0xCA, {'v', true}},  {0xCC, {'t', true}},  {0xB9, {'u', true}},
      {0xCE, {'n', true}},  {0xDB, {'0', true}},  {0xB1, {'a', true}},  {0xFE, {'~', true}},
      {0x10, {'>', false}}, {0x11, {'<', false}}, {0x00, {' ', false}}, {0x82, {'?', false}},
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiLookAlike(c.byte), c.glyph) << int{c.byte};
}

TEST(TerminalDraw, TooSmallMessageFitsAndNamesBothSizes) {
  for (int cols : {79, 70, 40, 20, 8}) {
    SCOPED_TRACE(cols);
    std::vector<std::string> lines = TooSmallMessage(cols, 20);
    std::string all;
    for (const std::string& line : lines) {
      EXPECT_LE(static_cast<int>(line.size()), cols);
      all += line + "\n";
    }
    // Below 20 columns the lines need only fit. From 20 on there is room for the sizes unbroken:
    // "this one is 20 x 20." is exactly 20 characters.
    if (cols >= 20) {
      // The sizes stay whole on one line.
      EXPECT_NE(all.find("80 x 25;"), std::string::npos) << all;
      EXPECT_NE(all.find(std::to_string(cols) + " x 20."), std::string::npos) << all;
    }
  }
  // The last two lines would fit on one, 20 + 1 + 26 = 47 columns, but the request keeps a line of
  // its own.
  EXPECT_EQ(TooSmallMessage(70, 20),
            (std::vector<std::string>{"This program needs a terminal of at least 80 x 25;",
                                      "this one is 70 x 20.", "Please enlarge the window."}));
}

}  // namespace
}  // namespace spc

namespace spc {
namespace {

TEST(TerminalState, RoundTripsAndRefusesWhatDoesNotFit) {
  TerminalState state;
  state.shell_modes.c_lflag = ICANON | ECHO;
  state.has_frame = true;
  // The first and the last cell (1999 = 25 * 80 - 1) are set, so a frame shifted or cut by a cell
  // shows up. The cursor values are the largest accepted; the bad cases below go one past them.
  state.cells[0] = Cell{0xC9, 0x1F};
  state.cells[1999] = Cell{'X', 0x70, true};
  state.cursor_row = 25;
  state.cursor_col = 80;
  state.cursor_mode = 2;
  const std::string bytes = EncodeTerminalState(state);
  auto back = DecodeTerminalState(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->shell_modes.c_lflag, state.shell_modes.c_lflag);
  EXPECT_EQ(back->cells, state.cells);
  EXPECT_EQ(back->cursor_row, 25);
  EXPECT_EQ(back->cursor_col, 80);
  EXPECT_EQ(back->cursor_mode, 2);

  // Without a frame the state is shorter, and the decoder has to accept that form too.
  TerminalState no_frame;
  auto modes_only = DecodeTerminalState(EncodeTerminalState(no_frame));
  ASSERT_TRUE(modes_only);
  EXPECT_FALSE(modes_only->has_frame);
  EXPECT_TRUE(modes_only->type_ahead.empty());

  // Keys read ahead and not yet taken travel to the next program, in their order.
  for (TerminalState* s : {&state, &no_frame}) {
    // The keys come after the frame, or straight after the shorter part when there is none, so
    // both forms are tried.
    s->type_ahead = {Key("x"), key::Extended(key::kF2), Key("\"")};
    auto with_keys = DecodeTerminalState(EncodeTerminalState(*s));
    ASSERT_TRUE(with_keys);
    EXPECT_EQ(with_keys->type_ahead, s->type_ahead);
    EXPECT_EQ(with_keys->has_frame, s->has_frame);
    s->type_ahead.clear();
  }

  // The frame ends with the cursor; a flag for the terminal's description follows.
  const size_t cursor_at = bytes.size() - 4;
  // These bytes hold neither keys nor a description, so the last four are row, column, cursor mode
  // and the description flag, and the byte before them is the blink of the last cell. Each replace
  // overwrites one byte and keeps the length, so only the value can be the reason for refusal.
  struct Case {
    const char* what;
    std::string bytes;
  } bad[] = {
      {"cut short", bytes.substr(0, bytes.size() - 1)},
      {"followed by what is no key", bytes + " NOSUCHKEY"},
      {"modes only, cut", bytes.substr(0, sizeof(termios))},
      {"row 0", std::string(bytes).replace(cursor_at, 1, 1, '\0')},
      {"row 26", std::string(bytes).replace(cursor_at, 1, 1, '\x1A')},
      {"column 81", std::string(bytes).replace(cursor_at + 1, 1, 1, '\x51')},
      {"cursor mode 3", std::string(bytes).replace(cursor_at + 2, 1, 1, '\x03')},
      {"blink 2", std::string(bytes).replace(cursor_at - 1, 1, 1, '\x02')},
  };
  for (const Case& c : bad) EXPECT_FALSE(DecodeTerminalState(c.bytes)) << c.what;
}

// The terminal's description travels with the state, so that the next program reads no
// terminal database; what does not decode whole is refused.
TEST(TerminalState, CarriesTheTerminalsDescription) {
  TerminalState state;
  state.has_frame = true;
  state.cursor_row = 3;
  state.cursor_col = 4;
  TermCaps caps;
  caps.term = "tmux-256color";
  caps.cup = "\033[%i%p1%d;%p2%dH";
  caps.setaf = "\033[3%p1%dm";
  caps.sgr0 = "\033[m\017";
  caps.colors = 256;
  caps.bce = true;
  caps.xenl = true;
  caps.glyphs[0xC9] = true;
  caps.glyphs[0x41] = true;
  // One key has a three-byte sequence and a two-byte PC key, the other one byte for each; the
  // sizes counted below depend on this.
  caps.keys = {{"\033OP", key::Extended(key::kF1)}, {"\177", Key(1, key::kBackspace)}};
  state.caps = caps;
  state.type_ahead = {Key("9"), Key(1, key::kEnter)};
  const std::string bytes = EncodeTerminalState(state);
  std::optional<TerminalState> back = DecodeTerminalState(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->caps, caps);
  EXPECT_EQ(back->type_ahead, state.type_ahead);
  EXPECT_EQ(back->cursor_col, 4);

  // The description opens with the terminal's name behind a two-byte length, hence the 2. The byte
  // before that is the flag saying that a description follows.
  const size_t caps_at = bytes.find("tmux-256color") - 2;
  const std::string encoded_caps = EncodeTermCaps(caps);
  // After the strings: colours (2 bytes), the flags, 32 bytes of glyphs, then the two keys
  // (each a length, its sequence, a length, its PC key).
  const size_t keys_bytes = (2 + 3 + 2 + 2) + (2 + 1 + 2 + 1);
  // Counted back from the end: 15 bytes of keys, two bytes ahead of them, 32 bytes of glyphs (one
  // bit for each of 256 byte values) and the flags byte itself.
  const size_t flags_at = caps_at + encoded_caps.size() - keys_bytes - 2 - 32 - 1;
  // If the layout moves, the test stops here rather than damaging some other byte below.
  ASSERT_EQ(bytes[flags_at], 1 | 8 | 16);  // bce, xenl, UTF-8
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case bad[] = {
      {"description cut short", bytes.substr(0, caps_at + encoded_caps.size() / 2)},
      {"a string longer than the rest", std::string(bytes).replace(caps_at + 1, 1, 1, '\x7F')},
      {"flags out of range", std::string(bytes).replace(flags_at, 1, 1, '\x40')},
      {"description flag 2", std::string(bytes).replace(caps_at - 1, 1, 1, '\x02')},
  };
  for (const Case& c : bad) EXPECT_FALSE(DecodeTerminalState(c.bytes)) << c.what;

  TermCaps bad_key = caps;
  bad_key.keys.emplace_back("\033[99~", "abc");  // no PC key is three bytes
  // The encoder is given the bad key as it is; the refusal is expected from the decoder.
  state.caps = bad_key;
  EXPECT_FALSE(DecodeTerminalState(EncodeTerminalState(state)));
}

// A screen in one attribute with `text` written from the top left.
ScreenCells ScreenOf(uint8_t attr, std::string_view text = {}) {
  ScreenCells cells;
  cells.fill(Cell{' ', attr});
  // Cells run row by row, so a text longer than 80 bytes would go on in the next row.
  for (size_t i = 0; i < text.size(); ++i) cells[i].ch = static_cast<uint8_t>(text[i]);
  return cells;
}

TEST(ClearBeforeFrame, ClearsOnlyWhereThatDrawsFewerCells) {
  // Going from grey to blue, all 2000 cells change; after a clear in blue only the 11 letters are
  // left to draw. For the single edited cell it is 1 against 12, so no clear is wanted.
  const ScreenCells blue = ScreenOf(0x1F, "PRODUCT MENU");
  const ScreenCells grey = ScreenOf(0x07, "ZONE");
  ScreenCells blue_edited = blue;
  blue_edited[100].ch = 'X';
  // Half the screen blue and half grey: a clear spares the grey half only.
  ScreenCells halves = grey;
  // Over the blue menu this needs 1000 grey cells and 11 letters blanked, 1011 in all, against
  // 1000 blue cells after a grey clear. The clear wins narrowly.
  for (size_t i = 0; i < halves.size() / 2; ++i) halves[i] = Cell{' ', 0x1F};
  ScreenCells zero_bytes = ScreenOf(0x1F);
  for (Cell& c : zero_bytes) c.ch = 0;
  ScreenCells blinking = ScreenOf(0x1F);
  // 1200 blinking blanks outnumber the 800 steady ones, so the clear has to blink as well.
  for (size_t i = 0; i < 1200; ++i) blinking[i].blink = true;
  const auto any = [](const Cell&) { return true; };
  const auto not_blue = [](const Cell& c) { return c.attr != 0x1F; };
  struct Case {
    const char* what;
    const ScreenCells& shown;
    bool shown_valid;
    const ScreenCells& frame;
    std::function<bool(const Cell&)> clearable;
    // No value means that the frame is drawn without a clear.
    std::optional<Cell> clear_with;
  } cases[] = {
      {"a new screen over another", grey, true, blue, any, Cell{' ', 0x1F}},
      {"a screen over an unknown picture", grey, false, blue, any, Cell{' ', 0x1F}},
      {"one cell changed", blue, true, blue_edited, any, std::nullopt},
      {"the same screen", blue, true, blue, any, std::nullopt},
      {"the commonest blank cannot be cleared", grey, true, blue, not_blue, std::nullopt},
      {"the commonest clearable blank", blue, true, halves, not_blue, Cell{' ', 0x07}},
      {"byte 0 is a blank", grey, true, zero_bytes, any, Cell{' ', 0x1F}},
      {"blinking blanks are a look of their own", grey, true, blinking, any, Cell{' ', 0x1F, true}},
      {"nothing can be cleared", grey, true, blue, [](const Cell&) { return false; }, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlankToClearWith(c.shown, c.shown_valid, c.frame, c.clearable), c.clear_with)
        << c.what;
  }
}

TEST(ScreenLines, KeepTheRowsDownToTheLastShownAndDropTrailingBlanks) {
  std::array<Cell, kScreenRows * kScreenCols> cells{};
  EXPECT_TRUE(ScreenLines(cells, true).empty());  // a cleared screen leaves nothing
  // The leading spaces are part of what is expected: only blanks at the end of a row are dropped.
  const std::string message = "  SYSTEM ERROR #  53  AT LINE #  100 .  PRESS ANY KEY TO EXIT.";
  for (size_t i = 0; i < message.size(); ++i) {
    cells[24 * kScreenCols + i].ch = static_cast<uint8_t>(message[i]);
  }
  cells[0].ch = 0xC9;  // a double-line corner
  cells[1].ch = 0xCD;
  auto lines = ScreenLines(cells, true);
  // The message is on the last row, so the empty rows above it stay as empty strings and keep it
  // in place.
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "╔═");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[24], message);
  // Without Unicode the lines are plain + and -, not line-drawing letters, which would read as l
  // and q in ordinary text.
  EXPECT_EQ(ScreenLines(cells, false)[0], "+-");
}

}  // namespace
}  // namespace spc

namespace spc {
namespace {

TEST(TerminalState, CarriesHowGraphicsAreShown) {
  // No choice at all is a case of its own and must come back as none, not as the first protocol
  // and art.
  std::vector<std::optional<GraphicsChoice>> choices = {std::nullopt};
  for (ImageProtocol protocol :
       {ImageProtocol::kNone, ImageProtocol::kSixel, ImageProtocol::kKitty})
    for (CellArt art : {CellArt::kBraille, CellArt::kBlocks}) {
      choices.push_back(GraphicsChoice{protocol, art, false});
    }
  for (const std::optional<GraphicsChoice>& choice : choices) {
    TerminalState state;
    state.graphics = choice;
    std::optional<TerminalState> back = DecodeTerminalState(EncodeTerminalState(state));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->graphics.has_value(), choice.has_value());
    if (!choice) continue;
    EXPECT_EQ(back->graphics->protocol, choice->protocol);
    EXPECT_EQ(back->graphics->art, choice->art);
  }
  std::string bytes = EncodeTerminalState(TerminalState{});
  // The graphics choice is the byte right after the shell's modes.
  bytes[sizeof(termios)] = 7;  // past the last protocol and art
  EXPECT_FALSE(DecodeTerminalState(bytes));
}

}  // namespace
}  // namespace spc

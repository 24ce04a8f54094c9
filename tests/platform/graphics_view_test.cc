/*
 * Checks how a screen held in memory becomes something a terminal or a picture file can show:
 * character cells, PNG, sixel or kitty sequences. Most tests draw a few lines or points on a fresh
 * Graphics, TextDisplay or Bitmap, convert it, and compare cells or pixels worked out by hand. The
 * image formats are checked by reading them back: PNG through ReadPng, sixel through libsixel,
 * kitty by joining and decoding its base64 chunks. The rest cover the choice of protocol from the
 * environment, the query sent to the terminal and the size of the picture.
 */
#include "platform/graphics_view.h"

#include <gtest/gtest.h>
#include <sixel.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

// Row and col count from 1 as on the screen, while cells is one flat array from 0: row 8, column
// 42 is index 7 * 80 + 41 = 601. There is no range check, so the span must stay inside the row; a
// longer one would run on into the next.
std::u32string RowOf(const std::vector<ViewCell>& cells, int row, int col, int len) {
  std::u32string out;
  for (int c = col; c < col + len; ++c) out += cells[(row - 1) * kCellCols + (c - 1)].ch;
  return out;
}

TEST(GraphicsView, BrailleDotsOfEachCell) {
  struct Case {
    ScreenMode mode;
    int x1, y1, x2, y2;    // a line
    std::u32string cells;  // cells 1..3 of row 1
  };
  // A braille character is U+2800 plus one bit per dot: 1, 2, 4 and 0x40 down the left column, 8,
  // 0x10, 0x20 and 0x80 down the right. In the 640 mode point (4, 7) is column 4 / 4 = 1 and dot
  // row 7 / 2 = 3, so bit 0x80 and U+2880. In the 720 mode the dot rows begin at points 0, 3, 7
  // and 10, so (9, 13) is the bottom left dot of the second cell, U+2840.
  const std::vector<Case> cases = {
      // 8 x 8 cells: dots of 4 x 2 points.
      {ScreenMode::kGraphics640, 0, 0, 0, 0, U"\u2801  "},
      {ScreenMode::kGraphics640, 4, 7, 4, 7, U"\u2880  "},
      {ScreenMode::kGraphics640, 0, 2, 23, 2, U"\u2812\u2812\u2812"},
      {ScreenMode::kGraphics640, 0, 0, 0, 7, U"\u2847  "},
      // 9 x 14 cells: five points then four across, rows of 3, 4, 3 and 4 points.
      {ScreenMode::kGraphics720, 4, 2, 4, 2, U"\u2801  "},
      {ScreenMode::kGraphics720, 5, 3, 5, 3, U"\u2810  "},
      {ScreenMode::kGraphics720, 9, 13, 9, 13, U" \u2840 "},
  };
  for (const Case& c : cases) {
    Graphics g;
    g.SetMode(c.mode);
    // Equal end points light a single point, so one call serves both the dot and the line cases.
    g.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(RowOf(CellsOfGraphics(g, CellArt::kBraille), 1, 1, 3), c.cells)
        << c.x1 << "," << c.y1;
  }
}

TEST(GraphicsView, BlocksOfEachCell) {
  struct Case {
    int x1, y1, x2, y2;
    char32_t cell;  // cell (1, 1) of the 640 mode
  };
  // Which halves the lit points touch decides the block. The upright at x = 1 touches top and
  // bottom but just the left, so it is the left half; the diagonal touches both sides in both
  // directions, so it is the full block. Point (1, 1) is in the top half and the left half at
  // once, and there top or bottom is expected to win.
  const std::vector<Case> cases = {
      {0, 1, 7, 1, U'\u2580'},  // a line in the top half
      {0, 6, 7, 6, U'\u2584'}, {1, 0, 1, 7, U'\u258C'},
      {6, 0, 6, 7, U'\u2590'}, {0, 0, 7, 7, U'\u2588'},  // a diagonal lights all four quarters
      {1, 1, 1, 1, U'\u2580'},                           // a point keeps its half
      {7, 7, 7, 7, U'\u2584'},
  };
  for (const Case& c : cases) {
    Graphics g;
    g.SetMode(ScreenMode::kGraphics640);
    g.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(CellsOfGraphics(g, CellArt::kBlocks)[0].ch, c.cell) << c.x1 << "," << c.y1;
  }
}

TEST(GraphicsView, TextCellsShowTheirCharacterOverThePixels) {
  for (CellArt art : {CellArt::kBraille, CellArt::kBlocks}) {
    Graphics g;
    g.SetMode(ScreenMode::kGraphics720);
    // Row 8 covers points 98 to 111, so y = 101 runs through it. The dashes repeat every 8 points
    // and a cell is 9 wide, so no cell of the row is left without a lit point.
    g.Line(0, 7 * 14 + 3, 719, 7 * 14 + 3, 1, 0xF0F0);  // a dashed line through row 8
    for (int i = 0; i < 5; ++i) g.DrawChar(8, 42 + i, "UCL ="[i]);
    // This puts line pixels on top of the letters. The cells must still count as text, so the
    // character has to be remembered apart from the pixels.
    g.Line(0, 7 * 14 + 3, 719, 7 * 14 + 3, 1, 0xF0F0);  // drawn again over the label
    const std::vector<ViewCell> cells = CellsOfGraphics(g, art);
    EXPECT_EQ(RowOf(cells, 8, 42, 3), U"UCL");
    EXPECT_EQ(RowOf(cells, 8, 46, 1), U"=");
    EXPECT_TRUE(cells[7 * 80 + 41].text);
    EXPECT_EQ(cells[7 * 80 + 41].byte, 'U');
    // The label starts in column 42 and its blank is the fourth character, column 45, which is
    // index 7 * 80 + 44.
    EXPECT_FALSE(cells[7 * 80 + 44].text);  // the blank: the line shows through
    EXPECT_NE(cells[7 * 80 + 44].ch, U' ');
    EXPECT_NE(cells[7 * 80 + 10].ch, U' ');  // the line away from the label
    EXPECT_EQ(cells[0].ch, U' ');
  }
}

TEST(GraphicsView, PngOfTheFramebufferReadsBack) {
  Graphics g;
  g.SetMode(ScreenMode::kGraphics640);
  // The pattern 0xF0F0 is four points on and four off from the start of the line: 10 to 13 lit, 14
  // to 17 dark, 18 lit again. The points checked below sit on these edges.
  g.Line(10, 20, 100, 20, 1, 0xF0F0);
  // The last point of the last row, which would be missing if the writer dropped a row or a
  // column.
  g.PSet(639, 199);
  TextDisplay d;
  d.graphics() = g;
  const std::string path = (std::filesystem::temp_directory_path() / "spc-graphics.png").string();
  std::string error;
  ASSERT_TRUE(WriteScreenPng(d, path, error)) << error;
  std::optional<RgbImage> back = ReadPng(path);
  // Removed before the assertion, which leaves the test on failure and would otherwise leave the
  // file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 640);
  EXPECT_EQ(back->height, 200);
  struct Point {
    int x, y;
    uint32_t colour;
  };
  for (const Point& p : std::vector<Point>{{10, 20, 0xFFFFFF},
                                           {13, 20, 0xFFFFFF},
                                           {14, 20, 0x000000},
                                           {18, 20, 0xFFFFFF},
                                           {10, 21, 0x000000},
                                           {639, 199, 0xFFFFFF}}) {
    EXPECT_EQ(back->At(p.x, p.y), p.colour) << p.x << "," << p.y;
  }
  // The directory does not exist, so the file cannot be opened; the caller must get false and a
  // message that names the path.
  EXPECT_FALSE(WritePng(g.frame(), "/nonexistent-dir/x.png", error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

// The dumped screen is the 4:3 screen a user saw, as the printer's pictures are: a graphics
// screen's rows stretched, a text screen as its 9 x 14 cells.
TEST(GraphicsView, ShownScreenIsStretchedToFourByThree) {
  struct Case {
    ScreenMode mode;
    int width, height;
    int last_y;  // the picture row the framebuffer's last row ends on
  };
  // Both graphics modes become 4:3 by height alone: 200 rows grow to 480, 2.4 picture rows each,
  // and the width stays as it is. The text screen is 80 * 9 by 25 * 14 and is not stretched; its
  // last_y of -1 skips the pixel checks.
  const Case cases[] = {{ScreenMode::kGraphics640, 640, 480, 479},
                        {ScreenMode::kGraphics720, 720, 540, 539},
                        {ScreenMode::kText, 720, 350, -1}};
  for (const Case& c : cases) {
    TextDisplay d;
    d.graphics().SetMode(c.mode);
    if (c.mode != ScreenMode::kText) d.graphics().PSet(5, d.graphics().height() - 1);
    const RgbImage image = ShownScreenImage(d);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    if (c.last_y < 0) continue;
    EXPECT_EQ(image.At(5, c.last_y), 0xFFFFFFu) << c.width;
    EXPECT_EQ(image.At(5, 0), 0x000000u) << c.width;
    // The neighbouring column stays dark, which shows that the point was not widened.
    EXPECT_EQ(image.At(6, c.last_y), 0x000000u) << c.width;
  }
}

TEST(GraphicsView, PngOfATextScreenInItsColours) {
  TextDisplay d;
  d.Color(14, 1);
  d.PrintAt(1, 1, "A");
  // Colours hold for what is printed afterwards, so they are set back before the line character;
  // it is then grey on black, the 0xAAAAAA checked below.
  d.Color(7, 0);
  d.PrintAt(2, 1, "\xC4");
  const std::string path = (std::filesystem::temp_directory_path() / "spc-text.png").string();
  std::string error;
  ASSERT_TRUE(WriteScreenPng(d, path, error)) << error;
  std::optional<RgbImage> back = ReadPng(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 720);
  EXPECT_EQ(back->height, 350);
  EXPECT_EQ(back->At(0, 0), 0x0000AAu);  // blue behind the A
  EXPECT_EQ(back->At(3, 3), 0xFFFF55u);  // the A's top in yellow
  EXPECT_EQ(back->At(9, 0), 0x000000u);  // the next cell
  // The line character reaches through the ninth column into its neighbour's edge.
  const int line = 14 + 6;
  EXPECT_EQ(back->At(0, line), 0xAAAAAAu);
  EXPECT_EQ(back->At(8, line), 0xAAAAAAu);
}

TEST(GraphicsView, HeadlessScreenOfAGraphicsModeIsItsTextCells) {
  test::TestPc t;
  Pc& pc = t.pc();
  pc.graphics().SetMode(ScreenMode::kGraphics640);
  pc.display().PrintAt(3, 19, "INDIVIDUALS");
  pc.graphics().Line(0, 100, 639, 100);
  try {
    // With no key queued this throws, and the exception carries the screen as text; FAIL catches a
    // return without a throw.
    pc.WaitKey();
    FAIL() << "no key was queued";
  } catch (const KeysExhausted& e) {
    const std::string& screen = e.screen();
    // 25 rows of 80 characters and a newline, so row r begins at (r - 1) * 81.
    ASSERT_EQ(screen.size(), 25u * 81);
    EXPECT_EQ(screen.substr(2 * 81, 81),
              std::string(18, ' ') + "INDIVIDUALS" + std::string(51, ' ') + "\n");
    // Line y = 100 lies in row 100 / 8 + 1 = 13 of the 8-point cells, at offset 12 * 81.
    EXPECT_EQ(screen.substr(12 * 81, 81), std::string(80, ' ') + "\n");  // the line is no text
  }
}

TEST(GraphicsView, ChoiceFromSettingAndTerminal) {
  struct Case {
    const char* setting;
    const char* term;
    const char* tmux;
    const char* kitty;
    const char* program;
    ImageProtocol protocol;
    CellArt art;
    // True where neither the setting nor the environment settles the matter: a plain xterm with
    // the setting missing or empty.
    bool ask;
  };
  using P = ImageProtocol;
  using A = CellArt;
  // A setting that is not empty decides alone. Without one, tmux and screen get braille and are
  // not asked, the Linux console gets blocks, and any one of the three signs, the kitty terminal
  // type, the kitty variable or the program name, picks the kitty protocol.
  const std::vector<Case> cases = {
      {nullptr, "xterm-256color", nullptr, nullptr, nullptr, P::kNone, A::kBraille, true},
      {nullptr, "tmux-256color", "/tmp/tmux-0/default,1,0", nullptr, nullptr, P::kNone, A::kBraille,
       false},
      {nullptr, "screen", nullptr, nullptr, nullptr, P::kNone, A::kBraille, false},
      {nullptr, "linux", nullptr, nullptr, nullptr, P::kNone, A::kBlocks, false},
      {nullptr, "xterm-kitty", nullptr, nullptr, nullptr, P::kKitty, A::kBraille, false},
      {nullptr, "xterm-256color", nullptr, "3", nullptr, P::kKitty, A::kBraille, false},
      {nullptr, "xterm-256color", nullptr, nullptr, "WezTerm", P::kKitty, A::kBraille, false},
      {"", "xterm", nullptr, nullptr, nullptr, P::kNone, A::kBraille, true},
      // The setting wins over the terminal, inside tmux too.
      {"sixel", "tmux-256color", "x", nullptr, nullptr, P::kSixel, A::kBraille, false},
      {"kitty", "linux", nullptr, nullptr, nullptr, P::kKitty, A::kBraille, false},
      {"blocks", "xterm-kitty", nullptr, nullptr, nullptr, P::kNone, A::kBlocks, false},
      {"braille", "linux", nullptr, nullptr, nullptr, P::kNone, A::kBraille, false},
      {"text", "xterm-kitty", nullptr, nullptr, nullptr, P::kNone, A::kBraille, false},
  };
  for (const Case& c : cases) {
    const GraphicsChoice got = ChooseGraphics(c.setting, c.term, c.tmux, c.kitty, c.program);
    EXPECT_EQ(got.protocol, c.protocol) << (c.setting ? c.setting : "-") << " " << c.term;
    EXPECT_EQ(got.art, c.art) << (c.setting ? c.setting : "-") << " " << c.term;
    EXPECT_EQ(got.ask_terminal, c.ask) << (c.setting ? c.setting : "-") << " " << c.term;
  }
}

TEST(GraphicsView, DeviceAttributesNameSixel) {
  struct Case {
    std::string reply;
    bool sixel;
  };
  // The first number is the terminal's class and the attributes follow it; attribute 4 means
  // sixel. It must match as a whole number, so 44 does not count, and a 4 in first place does not
  // either.
  for (const Case& c : std::vector<Case>{{"\x1b[?62;4;6;22c", true},
                                         {"\x1b[?64;1;2;4;6;9;15;18;21;22c", true},
                                         {"\x1b[?62;22c", false},
                                         {"\x1b[?1;2c", false},
                                         {"\x1b[?4c", false},  // a class of 4, no attribute
                                         {"\x1b[?62;44c", false},
                                         {"", false}}) {
    EXPECT_EQ(DeviceAttributesSaySixel(c.reply), c.sixel) << c.reply.substr(1);
  }
}

TEST(GraphicsView, AskingTheTerminalKeepsKeysTypedMeanwhile) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  // The answer is put in the socket before the question is asked, so the test does not depend on
  // timing. Keys stand on both sides of it, and all three must come back in typed, in order,
  // without the reply.
  const std::string answer =
      "ab\x1b[?62;4c"
      "x";
  ASSERT_EQ(::write(fds[1], answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
  std::string typed;
  std::optional<std::string> reply = AskDeviceAttributes(fds[0], fds[0], 500, typed);
  // Zero-filled and longer than the three bytes expected, so the text ends in a null when it is
  // made a string.
  char query[8] = {};
  EXPECT_EQ(::read(fds[1], query, sizeof query), 3);
  EXPECT_EQ(std::string(query), "\x1b[c");
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, "\x1b[?62;4c");
  EXPECT_EQ(typed, "abx");

  // No reply: nothing, after the wait.
  typed.clear();
  EXPECT_FALSE(AskDeviceAttributes(fds[0], fds[0], 20, typed));
  EXPECT_EQ(typed, "");
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(GraphicsView, PictureSizeFillsTheCellsWhenKnown) {
  struct Case {
    int w, h, cols, rows, cell_w, cell_h;
    int want_w, want_h;
  };
  // Known cells give cols * cell_w by rows * cell_h: 80 * 10 by 24 * 20 is 800 by 480. The picture
  // keeps its own size when the cell size is 0, unknown, or when the cells are too small: 80 * 7
  // by 24 * 14 is 560 by 336, less than 720 by 348.
  for (const Case& c : std::vector<Case>{{640, 200, 80, 24, 10, 20, 800, 480},
                                         {720, 348, 80, 24, 9, 18, 720, 432},
                                         {640, 200, 80, 24, 0, 0, 640, 200},
                                         {720, 348, 80, 24, 7, 14, 720, 348}}) {
    const PictureSize got = FitPicture(c.w, c.h, c.cols, c.rows, c.cell_w, c.cell_h);
    EXPECT_EQ(got.width, c.want_w) << c.cell_w;
    EXPECT_EQ(got.height, c.want_h) << c.cell_w;
  }
  Bitmap b(2, 2);
  b.set(1, 0, 1);
  // Each point becomes two wide and three high, so point (1, 0) fills x 2 to 3 and y 0 to 2.
  const Bitmap s = ScaleBitmap(b, 4, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.at(x, y), x >= 2 && y < 3 ? 1 : 0) << x << "," << y;
}

TEST(GraphicsView, SixelDecodesToTheFramebuffer) {
  // Sixel data goes in bands of six rows. Row 6 opens the second band and row 12 the third, which
  // has a single row of the picture in it.
  Bitmap b(20, 13);
  for (int x = 0; x < 20; ++x) b.set(x, 6, 1);
  b.set(3, 12, 1);
  const std::string sixel = SixelOf(b);
  ASSERT_GE(sixel.size(), 4u);
  EXPECT_EQ(sixel.substr(0, 2), "\x1bP");
  EXPECT_EQ(sixel.substr(sixel.size() - 2), "\x1b\\");
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int width = 0, height = 0, colours = 0;
  std::string bytes = sixel;
  ASSERT_FALSE(SIXEL_FAILED(sixel_decode_raw(reinterpret_cast<unsigned char*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &pixels, &width,
                                             &height, &palette, &colours, nullptr)));
  EXPECT_EQ(width, 20);
  // The decoder may round the height up to whole bands, 18 here, so more than 13 rows is accepted.
  EXPECT_GE(height, 13);
  // Pixels are palette indexes and the palette has three bytes a colour. A sum above half of full
  // brightness counts as lit, so the exact shades do not matter.
  auto bright = [&](int x, int y) {
    const unsigned char* p = &palette[pixels[y * width + x] * 3];
    return p[0] + p[1] + p[2] > 3 * 128;
  };
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(bright(x, y), b.at(x, y) == 1) << x << "," << y;
  free(pixels);
  free(palette);
}

TEST(GraphicsView, KittyCarriesThePngInChunks) {
  Bitmap b(640, 200);
  uint32_t noise = 12345;  // points at random: a PNG too large for one chunk
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x) {
      // Wraps at 32 bits by design. Bit 30 is taken because the low bits of such a generator
      // repeat after short periods, and a regular pattern would compress well.
      noise = noise * 1103515245 + 12345;
      b.set(x, y, noise >> 30 & 1);
    }
  const std::string k = KittyOf(b, 80, 25);
  ASSERT_EQ(k.substr(0, 3), "\x1b_G");
  EXPECT_NE(k.find("a=T,f=100,q=2,C=1,c=80,r=25,m=1;"), std::string::npos);
  // Every chunk is one escape sequence; only the last says m=0.
  std::string payload;
  size_t at = 0, chunks = 0, last = 0;
  while ((at = k.find("\x1b_G", at)) != std::string::npos) {
    const size_t semi = k.find(';', at), end = k.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    // Overwritten for each chunk, so after the loop it tells about the final one. When no m=0
    // follows, find gives npos, which is not below end.
    last = k.find("m=0;", at) < end;
    EXPECT_LE(end - semi - 1, 4096u);
    payload += k.substr(semi + 1, end - semi - 1);
    ++chunks;
    // Moves past this chunk's payload, so the next search finds the following chunk.
    at = end;
  }
  EXPECT_GT(chunks, 1u);
  EXPECT_EQ(last, 1u);
  // The payload is the PNG in base64.
  std::string png;
  // The padding sign = gives -1, which the decoding below uses to leave out the bytes it stands
  // for.
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
  };
  // Four characters make three bytes, or two or one with padding. The chunks are joined first, so
  // a group split between two of them is still read whole.
  for (size_t i = 0; i + 3 < payload.size(); i += 4) {
    int v[4];
    for (int j = 0; j < 4; ++j) v[j] = value(payload[i + j]);
    png += static_cast<char>(v[0] << 2 | v[1] >> 4);
    if (v[2] >= 0) png += static_cast<char>((v[1] & 15) << 4 | v[2] >> 2);
    if (v[3] >= 0) png += static_cast<char>((v[2] & 3) << 6 | v[3]);
  }
  const std::string path = (std::filesystem::temp_directory_path() / "spc-kitty.png").string();
  std::ofstream(path, std::ios::binary) << png;
  std::optional<RgbImage> back = ReadPng(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width, 640);
  // ASSERT stops at the first wrong point; a broken picture could otherwise print up to 128000
  // messages.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(back->At(x, y) != 0, b.at(x, y) == 1) << x << "," << y;
}

}  // namespace
}  // namespace spc

/*
 * Draws into a Graphics object and reads the framebuffer back as strings of '#' and '.', which are
 * compared with expected rows and columns. Two layers are checked side by side: the points in
 * frame(), and the character that CellText reports for a cell. SetMode has to come before drawing,
 * because a new object is in text mode and has an empty frame. Points are counted from 0 as x, y,
 * while text cells are counted from 1 as row, column. The last tests print through a TextDisplay,
 * whose own Graphics then holds both layers.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"

namespace spc {
namespace {

// The points of row y from x0 to x1 as a string of '#' and '.'.
std::string RowPixels(const Graphics& g, int y, int x0, int x1) {
  // Both ends are included, so 10..30 gives 21 characters. The range is not checked here, so
  // callers keep it inside the frame.
  std::string out;
  for (int x = x0; x <= x1; ++x) out += g.frame().at(x, y) ? '#' : '.';
  return out;
}

// Reads downwards with both ends included, so character i of the result is the point at y0 + i.
std::string ColumnPixels(const Graphics& g, int x, int y0, int y1) {
  std::string out;
  for (int y = y0; y <= y1; ++y) out += g.frame().at(x, y) ? '#' : '.';
  return out;
}

// Both modes hold 80 columns, 640 / 8 and 720 / 9. In height 25 rows of 8 fill the 200 lines
// exactly, but 25 rows of 14 need 350, so in the 720 mode the last text row loses its bottom two
// lines.
TEST(GraphicsModes, SizesAndCells) {
  struct Case {
    ScreenMode mode;
    int width, height, cell_width, cell_height;
  };
  for (const Case& c : std::vector<Case>{{ScreenMode::kGraphics640, 640, 200, 8, 8},
                                         {ScreenMode::kGraphics720, 720, 348, 9, 14}}) {
    Graphics g;
    g.SetMode(c.mode);
    EXPECT_TRUE(g.graphics());
    EXPECT_EQ(g.width(), c.width);
    EXPECT_EQ(g.height(), c.height);
    EXPECT_EQ(g.cell_width(), c.cell_width);
    EXPECT_EQ(g.cell_height(), c.cell_height);
    // The frame keeps one element for each point, not packed bits: 640 x 200 gives 128000. The
    // cast makes the product unsigned like size().
    EXPECT_EQ(g.frame().pixels.size(), static_cast<size_t>(c.width) * c.height);
  }
}

// Bit 15 belongs to the first point, each further point takes the next lower bit, and the pattern
// starts again after 16 points. With 0xF0F0 from x 10, points 10..13 are lit and 14..17 are not;
// point 30 is the 21st, so it uses bit 11, which is clear. In the last case the line is a single
// point whose bit 15 is clear, so nothing is drawn.
TEST(GraphicsLine, DashPatternStartsAtTheFirstPointWithBit15) {
  struct Case {
    int x1, x2;
    uint16_t style;
    std::string row;  // points 10..30 of row 5
  };
  const std::vector<Case> cases = {
      {10, 30, 0xFFFF, "#####################"},
      {10, 30, 0xF0F0, "####....####....####."},
      {10, 30, 0x8000, "#...............#...."},
      {10, 30, 0xAAAA, "#.#.#.#.#.#.#.#.#.#.#"},
      // Drawn from right to left the pattern starts at the right end.
      {30, 10, 0xF0F0, ".####....####....####"},
      {10, 10, 0x7FFF, "....................."},
  };
  for (const Case& c : cases) {
    Graphics g;
    g.SetMode(ScreenMode::kGraphics640);
    g.Line(c.x1, 5, c.x2, 5, 1, c.style);
    EXPECT_EQ(RowPixels(g, 5, 10, 30), c.row) << std::hex << c.style << " from " << c.x1;
    // The row above must stay blank, so a dash can't pass by landing on the wrong line.
    EXPECT_EQ(RowPixels(g, 4, 10, 30), std::string(21, '.'));
  }
}

TEST(GraphicsLine, ClearBitsLeaveThePointAsItWas) {
  Graphics g;
  g.SetMode(ScreenMode::kGraphics720);
  g.FillBox(0, 0, 20, 2, 1);
  // Colour 0 is written only where the style has a set bit, at 0..3 and 8..11. Points 4..7 and
  // 12..15 meet clear bits and keep the 1 of the box, and 16..20 lie past the end of the line.
  g.Line(0, 1, 15, 1, 0, 0xF0F0);
  EXPECT_EQ(RowPixels(g, 1, 0, 20), "....####....#########");
}

TEST(GraphicsLine, VerticalAndDiagonalLines) {
  Graphics g;
  g.SetMode(ScreenMode::kGraphics640);
  // The style runs down the line as it does along a row: y 2..5 lit, 6..9 skipped, 10..12 lit. The
  // blank at 13 shows that the line stops at its end point.
  g.Line(3, 2, 3, 12, 1, 0xF0F0);
  EXPECT_EQ(ColumnPixels(g, 3, 0, 13), "..####....###.");
  g.Line(20, 20, 24, 24);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(g.frame().at(20 + i, 20 + i), 1) << i;
  // A 45 degree line steps in x and y together, so it has no corner points beside the diagonal.
  EXPECT_EQ(g.frame().at(21, 20), 0);
  // A shallow line takes the row nearest to the true line at each point.
  g.Line(40, 30, 45, 31);
  // The line rises 1 in 5. At x 42 the true y is 30.4, which goes to row 30; at x 43 it is 30.6,
  // which goes to row 31.
  EXPECT_EQ(RowPixels(g, 30, 40, 45), "###...");
  EXPECT_EQ(RowPixels(g, 31, 40, 45), "...###");
}

// Points outside the frame are dropped one by one while the visible part of a line is still drawn
// up to both edges. They are not moved to the nearest edge either: PSet(-1, 0) would then light
// (0, 0).
TEST(GraphicsLine, PointsOffTheScreenAreClipped) {
  Graphics g;
  g.SetMode(ScreenMode::kGraphics640);
  g.Line(-10, 199, 700, 199);
  g.PSet(-1, 0);
  g.PSet(640, 0);
  g.Line(639, -5, 639, 500);
  EXPECT_EQ(g.frame().at(0, 199), 1);
  EXPECT_EQ(g.frame().at(639, 199), 1);
  EXPECT_EQ(g.frame().at(639, 0), 1);
  EXPECT_EQ(g.frame().at(0, 0), 0);
}

TEST(GraphicsBox, OutlineAndFilled) {
  Graphics g;
  g.SetMode(ScreenMode::kGraphics640);
  // The corners are given bottom right first, yet the outline spans x 2..6 and y 2..5 with both
  // ends included. The rows are read from x 1 to 7 so that a blank margin shows on each side.
  g.Box(6, 5, 2, 2);  // corners in any order
  EXPECT_EQ(RowPixels(g, 1, 1, 7), ".......");
  EXPECT_EQ(RowPixels(g, 2, 1, 7), ".#####.");
  EXPECT_EQ(RowPixels(g, 3, 1, 7), ".#...#.");
  EXPECT_EQ(RowPixels(g, 4, 1, 7), ".#...#.");
  EXPECT_EQ(RowPixels(g, 5, 1, 7), ".#####.");
  EXPECT_EQ(RowPixels(g, 6, 1, 7), ".......");
  g.FillBox(11, 3, 13, 5);  // the 3 x 3 square of a plotted point
  for (int y = 2; y <= 6; ++y)
    EXPECT_EQ(RowPixels(g, y, 10, 14), y >= 3 && y <= 5 ? ".###." : ".....") << y;
}

TEST(GraphicsText, GlyphRowsFromTheConsoleFont) {
  struct Case {
    ScreenMode mode;
    uint8_t ch;
    std::vector<std::string> rows;  // the cell's points, nine wide in the 720 mode
  };
  const std::vector<Case> cases = {
      {ScreenMode::kGraphics640,
       'A',
       {"..###...", ".##.##..", "##...##.", "#######.", "##...##.", "##...##.", "##...##.",
        "........"}},
      {ScreenMode::kGraphics720,
       'A',
       {".........", ".........", ".........", "...#.....", "..###....", ".##.##...", "##...##..",
        "##...##..", "#######..", "##...##..", "##...##..", "##...##..", ".........", "........."}},
      // Line characters fill the ninth column as the eighth.
      {ScreenMode::kGraphics720,
       0xC4,
       {".........", ".........", ".........", ".........", ".........", ".........", "#########",
        ".........", ".........", ".........", ".........", ".........", ".........", "........."}},
      {ScreenMode::kGraphics720, 0xDB, std::vector<std::string>(14, "#########")},
      // A full block that is no line character keeps the ninth column blank.
      {ScreenMode::kGraphics720, 0xB2, {}},
  };
  for (const Case& c : cases) {
    Graphics g;
    g.SetMode(c.mode);
    // With every point lit beforehand, a '.' in the expected rows proves that DrawChar wrote a 0
    // there and did not just skip the point.
    g.FillBox(0, 0, g.width() - 1, g.height() - 1, 1);  // the cell is drawn opaque
    g.DrawChar(3, 2, c.ch);
    // Row 3, column 2 starts one cell to the right and two cells down: (8, 16) in the 640 mode and
    // (9, 28) in the 720 mode.
    const int x0 = g.cell_width(), y0 = 2 * g.cell_height();
    // An empty row list marks the case in which only the ninth column, x0 + 8, is looked at.
    if (c.rows.empty()) {
      for (int r = 0; r < g.cell_height(); ++r) EXPECT_EQ(g.frame().at(x0 + 8, y0 + r), 0) << r;
    }
    for (size_t r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(RowPixels(g, y0 + static_cast<int>(r), x0, x0 + g.cell_width() - 1), c.rows[r])
          << static_cast<int>(c.ch) << " row " << r;
    }
    EXPECT_EQ(g.CellText(3, 2), c.ch);
    // The neighbours are untouched.
    EXPECT_EQ(g.frame().at(x0 - 1, y0), 1);
    EXPECT_EQ(g.frame().at(x0 + g.cell_width(), y0), 1);
  }
}

TEST(GraphicsText, BlankClearsTheCellAndItsText) {
  Graphics g;
  g.SetMode(ScreenMode::kGraphics640);
  g.FillBox(0, 0, 639, 199, 1);
  g.DrawChar(1, 1, 'X');
  g.DrawChar(1, 1, ' ');
  // A blank counts as no text: CellText gives nullopt and not ' ', although DrawChar was called
  // for the cell.
  EXPECT_EQ(g.CellText(1, 1), std::nullopt);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(RowPixels(g, y, 0, 7), "........");
  EXPECT_EQ(g.frame().at(8, 0), 1);
}

// Without SetMode the drawing calls do nothing and leave no label behind, so callers need not test
// the mode first.
TEST(GraphicsText, TextModeDrawsNothing) {
  Graphics g;
  g.DrawChar(1, 1, 'X');
  g.Line(0, 0, 10, 10);
  EXPECT_EQ(g.CellText(1, 1), std::nullopt);
  EXPECT_TRUE(g.frame().empty());
}

TEST(GraphicsRect, ClearingForgetsTextOfCellsCoveredWhole) {
  Graphics g;
  g.SetMode(ScreenMode::kGraphics640);
  g.DrawChar(2, 2, 'A');  // cell points 8..15 x 8..15
  g.DrawChar(2, 4, 'B');  // 24..31 x 8..15
  // The rectangle ends at x 28, so it holds the whole cell of the A but only 24..28 of the B's
  // 24..31. A label goes only when its entire cell is cleared.
  g.ClearRect(8, 8, 28, 15);
  EXPECT_EQ(g.CellText(2, 2), std::nullopt);
  EXPECT_EQ(g.CellText(2, 4), 'B');  // covered in part: its label stays
  // The comparison stops after 21 points, x 8..28, since 29..31 lie outside the rectangle and were
  // not cleared.
  EXPECT_EQ(RowPixels(g, 11, 8, 31).substr(0, 21), std::string(21, '.'));
}

TEST(GraphicsRect, SaveClearAndPutBackRestoresPixelsAndText) {
  struct Case {
    ScreenMode mode;
    int left, top, right, bottom;  // the print menu's rectangle
    int label_row, label_col;      // a label inside it
  };
  for (const Case& c : std::vector<Case>{{ScreenMode::kGraphics640, 212, 52, 444, 148, 9, 42},
                                         {ScreenMode::kGraphics720, 241, 106, 497, 244, 9, 42}}) {
    Graphics g;
    g.SetMode(c.mode);
    // Both lines cross the rectangle and go on beyond it, so the restored part has to join the
    // untouched part without a gap.
    g.Line(0, 100, g.width() - 1, 120, 1, 0xF0F0);
    g.Line(300, 0, 310, g.height() - 1);
    for (int i = 0; i < 5; ++i) g.DrawChar(c.label_row, c.label_col + i, "UCL ="[i]);
    // A copy, not a reference, because the frame is changed below and compared with this state at
    // the end.
    const Bitmap before = g.frame();

    Bitmap saved = g.GetRect(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(saved.width, c.right - c.left + 1);
    EXPECT_EQ(saved.height, c.bottom - c.top + 1);
    g.ClearRect(c.left, c.top, c.right, c.bottom);
    g.Box(c.left + 10, c.top + 10, c.right - 10, c.bottom - 10);
    g.DrawChar(c.label_row, c.label_col, 'M');
    // Only the first letter was drawn again, so a 'C' still reported here would be a label that
    // ClearRect failed to drop.
    EXPECT_EQ(g.CellText(c.label_row, c.label_col + 1), std::nullopt);
    g.ClearRect(c.left, c.top, c.right, c.bottom);
    g.PutRect(c.left, c.top, saved);

    // The points and the labels both have to return. The fourth character of the label is a blank,
    // so nullopt is expected for it.
    EXPECT_EQ(g.frame().pixels, before.pixels);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(g.CellText(c.label_row, c.label_col + i),
                "UCL ="[i] == ' ' ? std::optional<uint8_t>() : std::optional<uint8_t>("UCL ="[i]));
  }
}

TEST(GraphicsRect, PutActions) {
  // Screen ..## under pattern .#.# covers the four pairs of old and new point, so each row is the
  // whole truth table of its action. kPset copies the pattern and kPreset its inverse, whatever
  // was on the screen; the other three combine both.
  struct Case {
    PutAction action;
    std::string row;  // screen ..## put over by .#.#
  };
  for (const Case& c : std::vector<Case>{{PutAction::kPset, ".#.#"},
                                         {PutAction::kXor, ".##."},
                                         {PutAction::kOr, ".###"},
                                         {PutAction::kAnd, "...#"},
                                         {PutAction::kPreset, "#.#."}}) {
    Graphics g;
    g.SetMode(ScreenMode::kGraphics640);
    Bitmap pattern(4, 1);
    pattern.set(1, 0, 1);
    pattern.set(3, 0, 1);
    g.Line(2, 0, 3, 0);
    g.PutRect(0, 0, pattern, c.action);
    EXPECT_EQ(RowPixels(g, 0, 0, 3), c.row) << static_cast<int>(c.action);
  }
}

TEST(GraphicsRect, PutClipsAtTheEdges) {
  Graphics g;
  g.SetMode(ScreenMode::kGraphics640);
  Bitmap block(4, 4);
  std::fill(block.pixels.begin(), block.pixels.end(), 1);
  // Placed at (637, 197) the 4 x 4 block reaches x 640 and y 200, so its last column and row are
  // cut off. Placed at (-2, -2) only its lower right 2 x 2 points remain, at 0..1.
  g.PutRect(637, 197, block);
  g.PutRect(-2, -2, block);
  EXPECT_EQ(g.frame().at(639, 199), 1);
  EXPECT_EQ(g.frame().at(1, 1), 1);
  EXPECT_EQ(g.frame().at(2, 2), 0);
  // A rectangle wholly off the screen gives an empty bitmap, not one padded with zeros.
  EXPECT_TRUE(g.GetRect(700, 300, 800, 400).empty());
}

// Text printed through the text display while a graphics mode is on.
TEST(GraphicsText, DisplayPrintsIntoTheGraphicsCells) {
  TextDisplay d;
  d.graphics().SetMode(ScreenMode::kGraphics720);
  const uint64_t before = d.generation();
  d.PrintAt(13, 50, ">> PLEASE WAIT <<");
  EXPECT_GT(d.generation(), before);
  EXPECT_EQ(d.graphics().CellText(13, 50), '>');
  // Column 52 is the blank after ">>". It has no label, yet TextAt below still returns a space for
  // it, so the text keeps its length of 17.
  EXPECT_EQ(d.graphics().CellText(13, 52), std::nullopt);
  EXPECT_EQ(d.TextAt(13, 50, 17), ">> PLEASE WAIT <<");
  // The glyph is in the framebuffer: 'P' has points in its cell.
  int lit = 0;
  const Graphics& g = d.graphics();
  for (int y = 12 * 14; y < 13 * 14; ++y)
    for (int x = 53 * 9; x < 54 * 9; ++x) lit += g.frame().at(x, y);
  EXPECT_GT(lit, 0);
  const std::string dump = d.Dump();
  // A dumped row takes 81 characters, 80 cells and a newline, so row 13, column 50 is found at 12
  // * 81 + 49.
  EXPECT_EQ(dump.substr(12 * 81 + 49, 17), ">> PLEASE WAIT <<");
  EXPECT_EQ(dump.substr(0, 81), std::string(80, ' ') + "\n");

  d.graphics().ClearRect(0, 0, 719, 347);
  EXPECT_EQ(d.TextAt(13, 50, 2), "  ");
  d.PrintAt(1, 1, "X");
  d.graphics().Line(0, 300, 719, 300);
  // Cls has to wipe the drawn line as well as the label. The reference g still names the display's
  // own Graphics, so the count below sees the cleared frame.
  d.Cls();
  EXPECT_EQ(d.graphics().CellText(1, 1), std::nullopt);
  EXPECT_EQ(std::count(g.frame().pixels.begin(), g.frame().pixels.end(), 1), 0);
}

TEST(GraphicsText, NewLineAtTheBottomScrollsThePicture) {
  TextDisplay d;
  d.graphics().SetMode(ScreenMode::kGraphics640);
  d.PrintAt(25, 1, "LAST");
  d.graphics().PSet(5, 199);
  // The cursor is still in row 25 after the print, so the new line scrolls by one cell height.
  // Labels and points move together: row 25 becomes 24, and the point at y 199 goes to 191.
  d.NewLine();
  EXPECT_EQ(d.graphics().CellText(24, 1), 'L');
  EXPECT_EQ(d.graphics().CellText(25, 1), std::nullopt);
  EXPECT_EQ(d.graphics().frame().at(5, 191), 1);
  EXPECT_EQ(d.graphics().frame().at(5, 199), 0);
}

TEST(GraphicsText, TextModeKeepsThePageAsTheScreen) {
  TextDisplay d;
  d.graphics().SetMode(ScreenMode::kGraphics640);
  // Going back to text mode has to send printing to the text page again, so TextAt finds the word
  // while the graphics cells stay without labels.
  d.graphics().SetMode(ScreenMode::kText);
  d.PrintAt(2, 3, "MENU");
  EXPECT_EQ(d.TextAt(2, 3, 4), "MENU");
  EXPECT_EQ(d.graphics().CellText(2, 3), std::nullopt);
}

}  // namespace
}  // namespace spc

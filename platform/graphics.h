// The graphics modes of the display adapter: 640 x 200 two-colour with 8 x 8 text cells and
// 720 x 348 monochrome with 9 x 14 text cells. While a graphics mode is on, text printed
// through the text display is drawn into the framebuffer at its 80 x 25 cells, and the
// model keeps which cells hold text, so that a front end can show labels as characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace spc {

// The text cells of a graphics screen: as many as a text page has.
inline constexpr int kCellRows = 25;
inline constexpr int kCellCols = 80;

enum class ScreenMode {
  kText,         // 80 x 25 text pages
  kGraphics640,  // 640 x 200, 8 x 8 cells
  kGraphics720,  // 720 x 348, 9 x 14 cells (the 25th row shows its top 12 lines)
};

// How PutRect combines the saved pixels with the screen.
enum class PutAction {
  kPset,  // the saved pixels replace the screen's
  kXor,   // the screen's pixels flip where the saved ones are set
  kOr,
  kAnd,
  kPreset,  // the saved pixels inverted replace the screen's
};

class Graphics {
 public:
  Graphics();

  // Selects a mode; a graphics mode starts with a cleared framebuffer and no text.
  void SetMode(ScreenMode mode);
  ScreenMode mode() const { return mode_; }
  bool graphics() const { return mode_ != ScreenMode::kText; }
  int width() const { return frame_.width; }
  int height() const { return frame_.height; }
  // Text cell size in pixels: 8 x 8 in the 640 mode, 9 x 14 in the 720 mode (and 8 x 8 in
  // text mode, where nothing is drawn).
  int cell_width() const;
  int cell_height() const;

  // Drawing in pixel coordinates from (0, 0) at the top left; colour 0 or 1. Points off the
  // screen are clipped. Drawing does nothing in text mode.
  void PSet(int x, int y, int colour = 1);
  // A line from (x1, y1) to (x2, y2), both ends included. style is the 16-bit dash pattern
  // applied from the first point on: bit 15 decides the first point, bit 14 the second, and
  // so on around again after 16 points; a clear bit leaves its point as it was. 0xFFFF is
  // solid, 0xF0F0 four points on and four off.
  void Line(int x1, int y1, int x2, int y2, int colour = 1, uint16_t style = 0xFFFF);
  // The outline of the rectangle with corners (x1, y1) and (x2, y2).
  void Box(int x1, int y1, int x2, int y2, int colour = 1);
  // The rectangle filled, both corners included. Text cells it covers whole lose their text.
  void FillBox(int x1, int y1, int x2, int y2, int colour = 1);
  // Clears a viewport (a rectangle, both corners included) to colour 0.
  void ClearRect(int x1, int y1, int x2, int y2);
  // Clears the whole framebuffer and forgets all text.
  void Clear();
  // Saves a screen rectangle (GET), clipped to the screen, with the text of the cells it
  // covers whole.
  Bitmap GetRect(int x1, int y1, int x2, int y2) const;
  // Puts a saved rectangle back with its top left at (x, y) (PUT). With kPset, text cells it
  // covers whole take the saved text (where the cells line up with those it was saved from).
  void PutRect(int x, int y, const Bitmap& saved, PutAction action = PutAction::kPset);

  // Draws one CP437 character into text cell (row, col), counted from 1: the cell's pixels
  // become the glyph's, on colour 0. A blank leaves the cell empty of text.
  void DrawChar(int row, int col, uint8_t ch);
  // Moves the picture up by one text row (the screen scrolls); the bottom row is cleared.
  void ScrollUp();
  // Whether cell (row, col) holds text, and which character.
  std::optional<uint8_t> CellText(int row, int col) const;
  // The text cells as 25 rows of UTF-8, blanks where a cell holds no text.
  std::string DumpText() const;

  const Bitmap& frame() const { return frame_; }
  // Rises on every change, so a front end can tell whether to draw.
  uint64_t generation() const { return generation_; }

 private:
  void SetPixel(int x, int y, int colour);
  // Forgets the text of the cells that the rectangle covers whole.
  void ForgetTextIn(int left, int top, int right, int bottom);

  ScreenMode mode_ = ScreenMode::kText;
  Bitmap frame_;
  std::vector<int16_t> cell_text_;  // 80 x 25; -1 where a cell holds no text
  uint64_t generation_ = 0;
};

}  // namespace spc

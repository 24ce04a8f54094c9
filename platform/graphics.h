// The graphics modes of the display adapter: 640 x 200 two-colour with 8 x 8 text cells and
// 720 x 348 monochrome with 9 x 14 text cells. While a graphics mode is on, text printed
// through the text display is drawn into the framebuffer at its 80 x 25 cells, and the
// model keeps which cells hold text, so that a front end can show labels as characters.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bitmap.h"

namespace spc {

enum class ScreenMode {
  kText,         // 80 x 25 text pages
  kGraphics640,  // 640 x 200, 8 x 8 cells
  kGraphics720,  // 720 x 348, 9 x 14 cells
};

class Graphics {
 public:
  Graphics();

  // Selects a mode; a graphics mode starts with a cleared framebuffer.
  void SetMode(ScreenMode mode);
  ScreenMode mode() const { return mode_; }
  bool graphics() const { return mode_ != ScreenMode::kText; }
  int width() const { return frame_.width; }
  int height() const { return frame_.height; }
  int cell_width() const;
  int cell_height() const;

  // Drawing in pixel coordinates from (0, 0) at the top left; colour 0 or 1. Points off the
  // screen are clipped.
  void PSet(int x, int y, int colour = 1);
  // A line; style is the 16-bit dash pattern (0xFFFF solid), its high bit the first pixel.
  void Line(int x1, int y1, int x2, int y2, int colour = 1, uint16_t style = 0xFFFF);
  void Box(int x1, int y1, int x2, int y2, int colour = 1);
  void FillBox(int x1, int y1, int x2, int y2, int colour = 1);
  // Clears a viewport (a rectangle, both corners included) to colour 0.
  void ClearRect(int x1, int y1, int x2, int y2);
  // Saves and restores a screen rectangle (GET and PUT).
  Bitmap GetRect(int x1, int y1, int x2, int y2) const;
  void PutRect(int x, int y, const Bitmap& saved);

  // Draws one CP437 character into text cell (row, col), counted from 1.
  void DrawChar(int row, int col, uint8_t ch);
  // Whether cell (row, col) holds text, and which character.
  std::optional<uint8_t> CellText(int row, int col) const;

  const Bitmap& frame() const { return frame_; }
  // Rises on every change, so a front end can tell whether to draw.
  uint64_t generation() const { return generation_; }

 private:
  ScreenMode mode_ = ScreenMode::kText;
  Bitmap frame_;
  std::vector<int16_t> cell_text_;  // 80 x 25; -1 where a cell holds no text
  uint64_t generation_ = 0;
};

}  // namespace spc

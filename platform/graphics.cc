#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>

#include "platform/display.h"

namespace spc {

Graphics::Graphics() : cell_text_(kScreenRows * kScreenCols, -1) {}

void Graphics::SetMode(ScreenMode mode) {
  mode_ = mode;
  switch (mode) {
    case ScreenMode::kText:
      frame_ = Bitmap();
      break;
    case ScreenMode::kGraphics640:
      frame_ = Bitmap(640, 200);
      break;
    case ScreenMode::kGraphics720:
      frame_ = Bitmap(720, 348);
      break;
  }
  std::fill(cell_text_.begin(), cell_text_.end(), -1);
  ++generation_;
}

int Graphics::cell_width() const {
  return mode_ == ScreenMode::kGraphics720 ? 9 : 8;
}

int Graphics::cell_height() const {
  return mode_ == ScreenMode::kGraphics720 ? 14 : 8;
}

void Graphics::PSet(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= frame_.width || y >= frame_.height) return;
  frame_.set(x, y, colour ? 1 : 0);
  ++generation_;
}

void Graphics::Line(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  uint16_t mask = 0x8000;
  for (;;) {
    if (style & mask) PSet(x1, y1, colour);
    mask = mask == 1 ? 0x8000 : static_cast<uint16_t>(mask >> 1);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void Graphics::Box(int x1, int y1, int x2, int y2, int colour) {
  Line(x1, y1, x2, y1, colour);
  Line(x2, y1, x2, y2, colour);
  Line(x2, y2, x1, y2, colour);
  Line(x1, y2, x1, y1, colour);
}

void Graphics::FillBox(int x1, int y1, int x2, int y2, int colour) {
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) PSet(x, y, colour);
}

void Graphics::ClearRect(int x1, int y1, int x2, int y2) {
  FillBox(x1, y1, x2, y2, 0);
}

Bitmap Graphics::GetRect(int x1, int y1, int x2, int y2) const {
  int left = std::max(0, std::min(x1, x2)), top = std::max(0, std::min(y1, y2));
  int right = std::min(frame_.width - 1, std::max(x1, x2));
  int bottom = std::min(frame_.height - 1, std::max(y1, y2));
  if (right < left || bottom < top) return Bitmap();
  Bitmap saved(right - left + 1, bottom - top + 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) saved.set(x - left, y - top, frame_.at(x, y));
  return saved;
}

void Graphics::PutRect(int x, int y, const Bitmap& saved) {
  for (int j = 0; j < saved.height; ++j)
    for (int i = 0; i < saved.width; ++i) PSet(x + i, y + j, saved.at(i, j));
}

void Graphics::DrawChar(int row, int col, uint8_t ch) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  cell_text_[(row - 1) * kScreenCols + (col - 1)] = ch == ' ' ? -1 : ch;
  ++generation_;
}

std::optional<uint8_t> Graphics::CellText(int row, int col) const {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return std::nullopt;
  int16_t v = cell_text_[(row - 1) * kScreenCols + (col - 1)];
  if (v < 0) return std::nullopt;
  return static_cast<uint8_t>(v);
}

}  // namespace spc

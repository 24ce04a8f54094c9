/*
 * Keeps a one-bit framebuffer and, beside it, a grid that remembers which character was drawn in
 * which cell, so that the screen can be read back as text. DrawChar writes both, ScrollUp and
 * Clear treat them alike, and fills and replacing puts erase the text of the cells they cover.
 * GetRect stores pixels with their text in a Bitmap, which PutRect can restore. Drawing goes
 * through clipping, and the public operations raise generation_ when they have drawn.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>

#include "platform/console_font.h"
#include "platform/cp437.h"

namespace spc {
namespace {

// The VGA repeats the eighth point of a glyph into the ninth column of a 9-point cell for
// the line and block characters, so that their lines join; other characters get a blank.
bool RepeatsEighthColumn(uint8_t ch) {
  return ch >= 0xC0 && ch <= 0xDF;
}

}  // namespace

// -1 marks a cell without text; it lies outside the byte values 0 to 255.
Graphics::Graphics() : cell_text_(kCellRows * kCellCols, -1) {}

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
  // The text is dropped on every call, even when the mode stays the same, because the frame has
  // been replaced by a new one.
  std::fill(cell_text_.begin(), cell_text_.end(), -1);
  ++generation_;
}

int Graphics::cell_width() const {
  return mode_ == ScreenMode::kGraphics720 ? 9 : 8;
}

int Graphics::cell_height() const {
  // In the 720 mode 25 rows of 14 lines need 350, but the frame has 348, so the last row is two
  // lines short. Code that works out cell bottoms has to cut them to the frame height.
  return mode_ == ScreenMode::kGraphics720 ? 14 : 8;
}

// Points outside the frame are dropped, so callers may pass any position. It leaves generation_
// alone; the callers raise it once per shape.
void Graphics::SetPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= frame_.width || y >= frame_.height) return;
  frame_.set(x, y, colour ? 1 : 0);
}

void Graphics::PSet(int x, int y, int colour) {
  SetPixel(x, y, colour);
  ++generation_;
}

void Graphics::Line(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  // Bresenham's line, one point per step along the longer axis; the pattern advances one
  // bit per point.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  uint16_t mask = 0x8000;
  for (;;) {
    if (style & mask) SetPixel(x1, y1, colour);
    // After the lowest bit the pattern starts over at the highest, so it repeats every 16 points:
    // 0xF0F0 draws four, skips four. Skipped points keep their old colour.
    mask = mask == 1 ? 0x8000 : static_cast<uint16_t>(mask >> 1);
    // Testing after the point is drawn includes the end point and lets a line of length zero draw
    // one point.
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
  ++generation_;
}

void Graphics::Box(int x1, int y1, int x2, int y2, int colour) {
  Line(x1, y1, x2, y1, colour);
  Line(x2, y1, x2, y2, colour);
  Line(x2, y2, x1, y2, colour);
  Line(x1, y2, x1, y1, colour);
}

void Graphics::ForgetTextIn(int left, int top, int right, int bottom) {
  if (!graphics()) return;
  const int cw = cell_width(), ch = cell_height();
  for (int r = 0; r < kCellRows; ++r) {
    const int y0 = r * ch, y1 = std::min(y0 + ch, frame_.height) - 1;
    if (y0 < top || y1 > bottom) continue;
    for (int c = 0; c < kCellCols; ++c) {
      const int x0 = c * cw, x1 = x0 + cw - 1;
      if (x0 >= left && x1 <= right) cell_text_[r * kCellCols + c] = -1;
    }
  }
}

void Graphics::FillBox(int x1, int y1, int x2, int y2, int colour) {
  const int left = std::max(0, std::min(x1, x2)), top = std::max(0, std::min(y1, y2));
  const int right = std::min(frame_.width - 1, std::max(x1, x2));
  const int bottom = std::min(frame_.height - 1, std::max(y1, y2));
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) frame_.set(x, y, colour ? 1 : 0);
  ForgetTextIn(left, top, right, bottom);
  ++generation_;
}

void Graphics::ClearRect(int x1, int y1, int x2, int y2) {
  FillBox(x1, y1, x2, y2, 0);
}

void Graphics::Clear() {
  std::fill(frame_.pixels.begin(), frame_.pixels.end(), 0);
  std::fill(cell_text_.begin(), cell_text_.end(), -1);
  ++generation_;
}

Bitmap Graphics::GetRect(int x1, int y1, int x2, int y2) const {
  const int left = std::max(0, std::min(x1, x2)), top = std::max(0, std::min(y1, y2));
  const int right = std::min(frame_.width - 1, std::max(x1, x2));
  const int bottom = std::min(frame_.height - 1, std::max(y1, y2));
  // A rectangle wholly outside the frame has nothing left after clipping and gives an empty
  // bitmap.
  if (right < left || bottom < top) return Bitmap();
  Bitmap saved(right - left + 1, bottom - top + 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) saved.set(x - left, y - top, frame_.at(x, y));
  const int cw = cell_width(), ch = cell_height();
  for (int r = 0; r < kCellRows; ++r) {
    const int cy0 = r * ch, cy1 = std::min(cy0 + ch, frame_.height) - 1;
    if (cy0 < top || cy1 > bottom) continue;
    for (int c = 0; c < kCellCols; ++c) {
      const int cx0 = c * cw;
      if (cx0 < left || cx0 + cw - 1 > right) continue;
      const int16_t v = cell_text_[r * kCellCols + c];
      // Positions are kept relative to the clipped corner, so that PutRect can place the text
      // anywhere.
      if (v >= 0) saved.text.push_back({cx0 - left, cy0 - top, static_cast<uint8_t>(v)});
    }
  }
  return saved;
}

void Graphics::PutRect(int x, int y, const Bitmap& saved, PutAction action) {
  for (int j = 0; j < saved.height; ++j) {
    const int py = y + j;
    if (py < 0 || py >= frame_.height) continue;
    for (int i = 0; i < saved.width; ++i) {
      const int px = x + i;
      if (px < 0 || px >= frame_.width) continue;
      const uint8_t s = saved.at(i, j), d = frame_.at(px, py);
      uint8_t v = s;
      switch (action) {
        case PutAction::kPset:
          v = s;
          break;
        case PutAction::kXor:
          v = s ^ d;
          break;
        case PutAction::kOr:
          v = s | d;
          break;
        case PutAction::kAnd:
          v = s & d;
          break;
        case PutAction::kPreset:
          v = s ? 0 : 1;
          break;
      }
      frame_.set(px, py, v);
    }
  }
  // These two actions replace the pixels, so the old text is gone; the others mix with what is
  // there and leave it recorded.
  if (action == PutAction::kPset || action == PutAction::kPreset) {
    ForgetTextIn(x, y, x + saved.width - 1, y + saved.height - 1);
  }
  if (action != PutAction::kPreset) {
    // Saved text comes back where its cell lines up with the grid again.
    const int cw = cell_width(), ch = cell_height();
    for (const Bitmap::Text& t : saved.text) {
      const int cx = x + t.x, cy = y + t.y;
      // With 8 x 8 cells, text saved at offset 0 and put at x = 16, y = 8 lands in zero-based row
      // 1, column 2. At x = 20 the remainder is 4, and only its pixels are drawn.
      if (cx < 0 || cy < 0 || cx % cw != 0 || cy % ch != 0) continue;
      const int r = cy / ch, c = cx / cw;
      if (r < kCellRows && c < kCellCols) cell_text_[r * kCellCols + c] = t.ch;
    }
  }
  ++generation_;
}

void Graphics::DrawChar(int row, int col, uint8_t ch) {
  if (!graphics() || row < 1 || row > kCellRows || col < 1 || col > kCellCols) return;
  const int cw = cell_width(), chh = cell_height();
  const Cp437Glyphs& glyphs = Cp437GlyphsFor(chh);
  const int x0 = (col - 1) * cw, y0 = (row - 1) * chh;
  for (int r = 0; r < chh; ++r) {
    const uint8_t bits = glyphs.Row(ch, r);
    // The highest bit is the leftmost point. Clear bits are written as 0 too, so the glyph
    // replaces what stood in the cell.
    for (int x = 0; x < 8; ++x) SetPixel(x0 + x, y0 + r, bits & (0x80 >> x) ? 1 : 0);
    if (cw == 9) SetPixel(x0 + 8, y0 + r, RepeatsEighthColumn(ch) && (bits & 1) ? 1 : 0);
  }
  // Blanks and zero bytes are stored as no text, which reads back as a blank.
  cell_text_[(row - 1) * kCellCols + (col - 1)] = ch == ' ' || ch == 0 ? -1 : ch;
  ++generation_;
}

void Graphics::ScrollUp() {
  if (!graphics()) return;
  // One text row in pixels, for example 8 * 640 = 5120. The text grid below moves up by one row as
  // well, to stay in step with the picture.
  const size_t shift = static_cast<size_t>(cell_height()) * frame_.width;
  auto& px = frame_.pixels;
  if (shift >= px.size()) {
    std::fill(px.begin(), px.end(), 0);
  } else {
    std::copy(px.begin() + static_cast<std::ptrdiff_t>(shift), px.end(), px.begin());
    std::fill(px.end() - static_cast<std::ptrdiff_t>(shift), px.end(), 0);
  }
  std::copy(cell_text_.begin() + kCellCols, cell_text_.end(), cell_text_.begin());
  std::fill(cell_text_.end() - kCellCols, cell_text_.end(), -1);
  ++generation_;
}

std::optional<uint8_t> Graphics::CellText(int row, int col) const {
  if (row < 1 || row > kCellRows || col < 1 || col > kCellCols) return std::nullopt;
  const int16_t v = cell_text_[(row - 1) * kCellCols + (col - 1)];
  if (v < 0) return std::nullopt;
  return static_cast<uint8_t>(v);
}

std::string Graphics::DumpText() const {
  std::string out;
  for (int r = 1; r <= kCellRows; ++r) {
    for (int c = 1; c <= kCellCols; ++c)
      AppendUtf8(out, Cp437ToUnicode(CellText(r, c).value_or(' ')));
    out += '\n';
  }
  return out;
}

}  // namespace spc

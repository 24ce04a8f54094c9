// A one-bit picture: the pixels of a graphics screen, or a part of one.
#pragma once

#include <cstdint>
#include <vector>

namespace spc {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row-major, one byte a pixel: 0 background, 1 foreground

  // Text of the cells a saved rectangle covered whole: the cell's top left in pixels from
  // the rectangle's, and its CP437 character.
  struct Text {
    int x = 0;
    int y = 0;
    uint8_t ch = 0;
  };
  std::vector<Text> text;

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void set(int x, int y, uint8_t v) { pixels[static_cast<size_t>(y) * width + x] = v; }
  bool empty() const { return width == 0 || height == 0; }
};

}  // namespace spc

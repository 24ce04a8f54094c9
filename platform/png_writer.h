// Pictures of the screen as PNG files (libpng).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace spc {

// A picture in 8-bit RGB, row-major, three bytes a pixel.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  RgbImage() = default;
  RgbImage(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0) {}
  void Set(int x, int y, uint32_t colour) {
    uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    p[0] = static_cast<uint8_t>(colour >> 16);
    p[1] = static_cast<uint8_t>(colour >> 8);
    p[2] = static_cast<uint8_t>(colour);
  }
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
};

// A one-bit picture in two colours (0xRRGGBB): background for 0, foreground for 1.
RgbImage ImageOfBitmap(const Bitmap& bitmap, uint32_t foreground = 0xFFFFFF,
                       uint32_t background = 0x000000);

// The PNG file's bytes; nothing if libpng fails.
std::optional<std::string> EncodePng(const RgbImage& image);
// Writes a PNG file; false with the reason in error.
bool WritePng(const RgbImage& image, const std::string& path, std::string& error);
bool WritePng(const Bitmap& bitmap, const std::string& path, std::string& error);
// A one-bit picture as a one-bit grey PNG, set points black on white as on a printed sheet,
// compressed for speed (the pictures are mostly white, so little is lost in size).
std::optional<std::string> EncodePrintedPng(const Bitmap& bitmap);
// Reads a PNG file as RGB (for checking what was written); nothing if it cannot.
std::optional<RgbImage> ReadPng(const std::string& path);

}  // namespace spc

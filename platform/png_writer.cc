/*
 * Turns pictures into PNG data and back through two libpng interfaces. RGB pictures use the
 * simplified png_image calls, while one-bit bitmaps for printing are packed and written row by row
 * through a write struct. Both refuse sizes of zero or less before libpng is called.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace spc {
namespace {

// The casts to unsigned need positive sizes, which the callers check first: a width of -1 would
// become 4294967295.
png_image RgbHeader(const RgbImage& image) {
  png_image header;
  std::memset(&header, 0, sizeof header);
  header.version = PNG_IMAGE_VERSION;
  header.width = static_cast<png_uint_32>(image.width);
  header.height = static_cast<png_uint_32>(image.height);
  header.format = PNG_FORMAT_RGB;
  return header;
}

}  // namespace

RgbImage ImageOfBitmap(const Bitmap& bitmap, uint32_t foreground, uint32_t background) {
  RgbImage image(bitmap.width, bitmap.height);
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x)
      image.Set(x, y, bitmap.at(x, y) ? foreground : background);
  return image;
}

std::optional<std::string> EncodePng(const RgbImage& image) {
  if (image.width <= 0 || image.height <= 0) return std::nullopt;
  png_image header = RgbHeader(image);
  png_alloc_size_t size = 0;
  // Without a buffer this call only sets size; the header is then built anew for the call that
  // writes. The row stride of 0 means rows without gaps, as rgb holds them.
  if (!png_image_write_to_memory(&header, nullptr, &size, 0, image.rgb.data(), 0, nullptr)) {
    return std::nullopt;
  }
  std::string bytes(size, '\0');
  header = RgbHeader(image);
  if (!png_image_write_to_memory(&header, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr)) {
    return std::nullopt;
  }
  bytes.resize(size);
  return bytes;
}

bool WritePng(const RgbImage& image, const std::string& path, std::string& error) {
  if (image.width <= 0 || image.height <= 0) {
    error = "the picture is empty";
    return false;
  }
  png_image header = RgbHeader(image);
  if (!png_image_write_to_file(&header, path.c_str(), 0, image.rgb.data(), 0, nullptr)) {
    error = "cannot write " + path + ": " + header.message;
    png_image_free(&header);
    return false;
  }
  return true;
}

bool WritePng(const Bitmap& bitmap, const std::string& path, std::string& error) {
  // Set points come out white on black here, the reverse of EncodePrintedPng.
  return WritePng(ImageOfBitmap(bitmap), path, error);
}

std::optional<std::string> EncodePrintedPng(const Bitmap& bitmap) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return std::nullopt;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  std::string bytes;
  const size_t row_bytes = static_cast<size_t>(bitmap.width + 7) / 8;
  std::vector<png_byte> row(row_bytes);
  // An error inside libpng jumps back here, so bytes and row are built before this point and are
  // destroyed normally on return.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t size) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), size);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width),
               static_cast<png_uint_32>(bitmap.height), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  const size_t width = static_cast<size_t>(bitmap.width);
  // The packed row is kept from one pass to the next, and y == 0 is tested first so that the
  // comparison never reaches before the first pixel.
  for (int y = 0; y < bitmap.height; ++y) {
    const uint8_t* from = bitmap.pixels.data() + width * static_cast<size_t>(y);
    // A row like the one before (a stretched picture repeats its rows) is packed once.
    if (y == 0 || std::memcmp(from, from - width, width) != 0) {
      for (size_t byte = 0; byte < row_bytes; ++byte) {
        const size_t end = std::min(width, byte * 8 + 8);
        // The leftmost pixel takes the highest bit. At width 10 the second byte holds two pixels:
        // both set give 11, shifted by 6 to 11000000, then inverted to 00111111, because grey 0 is
        // black and the spare bits become white.
        unsigned ink = 0;
        for (size_t x = byte * 8; x < end; ++x) ink = ink << 1 | (from[x] != 0);
        ink <<= 8 - (end - byte * 8);
        row[byte] = static_cast<png_byte>(~ink);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

std::optional<RgbImage> ReadPng(const std::string& path) {
  png_image header;
  std::memset(&header, 0, sizeof header);
  header.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&header, path.c_str())) return std::nullopt;
  // Set after the header is read, which fills in the file's own format; this asks for conversion
  // to the three bytes a pixel that rgb has room for.
  header.format = PNG_FORMAT_RGB;
  RgbImage image(static_cast<int>(header.width), static_cast<int>(header.height));
  if (!png_image_finish_read(&header, nullptr, image.rgb.data(), 0, nullptr)) {
    png_image_free(&header);
    return std::nullopt;
  }
  return image;
}

}  // namespace spc

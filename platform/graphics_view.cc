/*
 * Turns the display into something a user can look at: text cells, an RGB picture for a PNG file,
 * or the escape sequences of an image protocol. ChooseGraphics picks a protocol from plain
 * strings; where it sets ask_terminal, AskDeviceAttributes fetches the reply that
 * DeviceAttributesSaySixel judges. A framebuffer can be sized by FitPicture, stretched by
 * ScaleBitmap and encoded by SixelOf or KittyOf, while CellsOfGraphics renders it as characters.
 * Nothing is kept between calls, so the caller carries each result to the next step.
 */
#include "platform/graphics_view.h"

#include <poll.h>
#include <sixel.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/console_font.h"
#include "platform/cp437.h"

namespace spc {
namespace {

// The PC's sixteen colours as 0xRRGGBB.
constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

constexpr int kTextCellWidth = 9;
constexpr int kTextCellHeight = 14;

// Whether any pixel of the rectangle [x0, x1) x [y0, y1) is set (clipped to the frame).
bool AnyLit(const Bitmap& f, int x0, int x1, int y0, int y1) {
  x1 = std::min(x1, f.width);
  y1 = std::min(y1, f.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (f.at(x, y)) return true;
  return false;
}

char32_t BrailleOf(const Bitmap& f, int x0, int y0, int cw, int ch) {
  // Dots 1-2-3-7 run down the left column, 4-5-6-8 down the right.
  static constexpr std::array<std::array<int, 4>, 2> kDotBit = {
      {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}}};
  // Column and row bounds of the dots. A 9 x 14 cell splits into columns 0-4 and 5-8 and rows 0-2,
  // 3-6, 7-9 and 10-13; the uneven shares still cover each pixel exactly once.
  const int xs[3] = {0, (cw + 1) / 2, cw};
  const int ys[5] = {0, ch / 4, ch / 2, 3 * ch / 4, ch};
  int bits = 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j)
      if (AnyLit(f, x0 + xs[i], x0 + xs[i + 1], y0 + ys[j], y0 + ys[j + 1])) bits |= kDotBit[i][j];
  // The Unicode braille patterns start at U+2800 with one bit a dot, so the mask is simply added:
  // the top two dots give 0x01 + 0x08, U+2809. No dots becomes a plain space, not the blank
  // pattern U+2800.
  return bits == 0 ? U' ' : static_cast<char32_t>(0x2800 + bits);
}

// Reduces the cell to four quadrants and picks the half block that covers the lit ones. No quarter
// blocks are used, so a diagonal or three lit quadrants come out as the full block.
char32_t BlockOf(const Bitmap& f, int x0, int y0, int cw, int ch) {
  const int mx = (cw + 1) / 2, my = ch / 2;
  const bool tl = AnyLit(f, x0, x0 + mx, y0, y0 + my);
  const bool tr = AnyLit(f, x0 + mx, x0 + cw, y0, y0 + my);
  const bool bl = AnyLit(f, x0, x0 + mx, y0 + my, y0 + ch);
  const bool br = AnyLit(f, x0 + mx, x0 + cw, y0 + my, y0 + ch);
  const bool top = tl || tr, bottom = bl || br, left = tl || bl, right = tr || br;
  if (!top && !bottom) return U' ';
  // Top and bottom are tested before left and right, so a single lit quadrant becomes an upper or
  // lower half, never a left or right one.
  if (!bottom) return U'\u2580';
  if (!top) return U'\u2584';
  if (!right) return U'\u258C';
  if (!left) return U'\u2590';
  return U'\u2588';
}

// A null string has no prefix. substr stops at the end of a shorter string, so that case compares
// unequal instead of throwing.
bool StartsWith(const char* s, std::string_view prefix) {
  return s != nullptr && std::string_view(s).substr(0, prefix.size()) == prefix;
}

// An environment variable that is present but empty counts as not set.
bool Set(const char* s) {
  return s != nullptr && *s != '\0';
}

// Output callback for libsixel; priv is the std::string that SixelOf passes to sixel_output_new.
int WriteToString(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<size_t>(size));
  return size;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  // Three bytes make a 24-bit group, read as four 6-bit digits from the top. Missing bytes at the
  // end count as zero and their digits become '=': the single byte 0x4D gives digits 19 and 16, so
  // "TQ==".
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

}  // namespace

std::vector<ViewCell> CellsOfGraphics(const Graphics& g, CellArt art) {
  std::vector<ViewCell> cells(kCellRows * kCellCols);
  const int cw = g.cell_width(), ch = g.cell_height();
  for (int r = 1; r <= kCellRows; ++r) {
    for (int c = 1; c <= kCellCols; ++c) {
      ViewCell& cell = cells[(r - 1) * kCellCols + (c - 1)];
      // Text wins over pixels: a label is shown as its character, and its cell's pixels are not
      // looked at.
      if (std::optional<uint8_t> text = g.CellText(r, c)) {
        cell = {Cp437ToUnicode(*text), true, *text};
        continue;
      }
      // In text mode there are no pixels to read, so the cell keeps its default blank.
      if (!g.graphics()) continue;
      const int x0 = (c - 1) * cw, y0 = (r - 1) * ch;
      cell.ch = art == CellArt::kBraille ? BrailleOf(g.frame(), x0, y0, cw, ch)
                                         : BlockOf(g.frame(), x0, y0, cw, ch);
    }
  }
  return cells;
}

RgbImage ScreenImage(const TextDisplay& display) {
  const Graphics& g = display.graphics();
  if (g.graphics()) return ImageOfBitmap(g.frame());
  RgbImage image(kScreenCols * kTextCellWidth, kScreenRows * kTextCellHeight);
  const Cp437Glyphs& glyphs = Cp437GlyphsFor(kTextCellHeight);
  const Page& page = display.visible();
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      const Cell& cell = page.at(r, c);
      // The low four bits of the attribute choose the foreground and the next four the background:
      // 0x1E is colour 14 on colour 1. Bit 7 thus selects a bright background, not blinking.
      const uint32_t fg = kPalette[cell.attr & 15], bg = kPalette[cell.attr >> 4 & 15];
      // Glyph rows are eight pixels wide in a nine-pixel cell. For 0xC0 to 0xDF the ninth column
      // repeats the eighth, so that horizontal box lines join between cells; for other characters
      // it stays background.
      const bool ninth = cell.ch >= 0xC0 && cell.ch <= 0xDF;
      for (int y = 0; y < kTextCellHeight; ++y) {
        const uint8_t bits = glyphs.Row(cell.ch, y);
        for (int x = 0; x < kTextCellWidth; ++x) {
          const bool lit = x < 8 ? (bits & (0x80 >> x)) != 0 : ninth && (bits & 1);
          image.Set((c - 1) * kTextCellWidth + x, (r - 1) * kTextCellHeight + y, lit ? fg : bg);
        }
      }
    }
  }
  return image;
}

bool WriteScreenPng(const TextDisplay& display, const std::string& path, std::string& error) {
  return WritePng(ScreenImage(display), path, error);
}

Bitmap AsShownOnScreen(const Bitmap& frame) {
  return ScaleBitmap(frame, frame.width, frame.width * 3 / 4);
}

RgbImage ShownScreenImage(const TextDisplay& display) {
  const Graphics& g = display.graphics();
  if (g.graphics()) return ImageOfBitmap(AsShownOnScreen(g.frame()));
  return ScreenImage(display);
}

// Any argument may be null. The tests run from strongest to weakest: a recognised setting
// overrides the environment, even inside a multiplexer, and the multiplexer test precedes the
// kitty one because the outer terminal's variables can still be visible inside tmux.
GraphicsChoice ChooseGraphics(const char* setting, const char* term, const char* tmux,
                              const char* kitty_window_id, const char* term_program) {
  const std::string_view s = setting ? setting : "";
  if (s == "sixel") return {ImageProtocol::kSixel, CellArt::kBraille, false};
  if (s == "kitty") return {ImageProtocol::kKitty, CellArt::kBraille, false};
  if (s == "braille" || s == "text") return {ImageProtocol::kNone, CellArt::kBraille, false};
  if (s == "blocks") return {ImageProtocol::kNone, CellArt::kBlocks, false};
  const std::string_view t = term ? term : "";
  if (t == "linux") return {ImageProtocol::kNone, CellArt::kBlocks, false};
  // A multiplexer passes pictures on badly or not at all.
  if (Set(tmux) || StartsWith(term, "screen") || StartsWith(term, "tmux")) {
    return {ImageProtocol::kNone, CellArt::kBraille, false};
  }
  const std::string_view p = term_program ? term_program : "";
  if (Set(kitty_window_id) || t == "xterm-kitty" || t == "xterm-ghostty" || p == "WezTerm" ||
      p == "ghostty") {
    return {ImageProtocol::kKitty, CellArt::kBraille, false};
  }
  // Text cells are the answer until the terminal's reply says otherwise.
  return {ImageProtocol::kNone, CellArt::kBraille, true};
}

bool DeviceAttributesSaySixel(std::string_view reply) {
  const size_t start = reply.find("\x1b[?");
  if (start == std::string_view::npos) return false;
  const size_t end = reply.find('c', start);
  if (end == std::string_view::npos) return false;
  std::string_view params = reply.substr(start + 3, end - start - 3);
  // The first number is the terminal's class; the attributes follow.
  bool first = true;
  while (!params.empty()) {
    const size_t semi = params.find(';');
    const std::string_view p = params.substr(0, semi);
    // Whole parameters are compared, so 14 or 42 does not match. In "\x1b[?62;4c" the 62 is
    // skipped as the class and the 4 answers true.
    if (!first && p == "4") return true;
    first = false;
    if (semi == std::string_view::npos) break;
    params.remove_prefix(semi + 1);
  }
  return false;
}

// Collects input until a complete reply, the deadline or a read failure. Bytes outside the reply
// are appended to other_input, whose earlier content stays; for "a\x1b[?62;4cb" the reply is
// returned and "ab" is added. If in_fd is a terminal it must not be in line mode, since the reply
// ends in 'c' without a newline.
std::optional<std::string> AskDeviceAttributes(int in_fd, int out_fd, int timeout_ms,
                                               std::string& other_input) {
  if (::write(out_fd, kDeviceAttributesQuery.data(), kDeviceAttributesQuery.size()) < 0) {
    return std::nullopt;
  }
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string got;
  for (;;) {
    const size_t start = got.find("\x1b[?");
    if (start != std::string::npos) {
      // The reply may arrive in pieces. While only digits and semicolons follow the introducer, no
      // end is found and the loop reads on.
      const size_t end = got.find_first_not_of("0123456789;", start + 3);
      if (end != std::string::npos) {
        other_input += got.substr(0, start);
        if (got[end] == 'c') {
          other_input += got.substr(end + 1);
          return got.substr(start, end - start + 1);
        }
        // A sequence with the same introducer but another final byte is not the reply; the wait
        // ends here and its bytes are handed back too.
        other_input += got.substr(start);
        return std::nullopt;
      }
    }
    // Recomputed on each pass, so that neither a signal nor a trickle of keys extends the total
    // wait.
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (left <= 0) break;
    pollfd pfd{in_fd, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[256];
    const ssize_t n = ::read(in_fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  // No reply came: what was read, a partial reply included, goes back to the caller.
  other_input += got;
  return std::nullopt;
}

PictureSize FitPicture(int width, int height, int cols, int rows, int cell_width, int cell_height) {
  if (cell_width <= 0 || cell_height <= 0) return {width, height};
  const int area_w = cols * cell_width, area_h = rows * cell_height;
  // One side too small is enough to give up scaling: 720 x 348 in an area of 640 x 400 stays 720 x
  // 348, while 640 x 200 there grows to 640 x 400.
  if (area_w < width || area_h < height) return {width, height};
  // The larger of the two fits with the aspect of the area: the screen fills it as the
  // monitor did, whatever the pixels' shape.
  return {area_w, area_h};
}

Bitmap ScaleBitmap(const Bitmap& bitmap, int width, int height) {
  if (width == bitmap.width && height == bitmap.height) return bitmap;
  Bitmap out(width, height);
  if (bitmap.empty()) return out;
  std::vector<int> from_x(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) {
    // Rounds down, so the index stays below the source width; the 64-bit product cannot overflow.
    from_x[static_cast<size_t>(x)] =
        static_cast<int>(static_cast<int64_t>(x) * bitmap.width / width);
  }
  const size_t row = static_cast<size_t>(width);
  int last_sy = -1;
  for (int y = 0; y < height; ++y) {
    // Source rows never go backwards, so repeats are adjacent. From 200 to 480 lines, output rows
    // 0 to 2 take source row 0 and rows 3 and 4 take row 1.
    const int sy = static_cast<int>(static_cast<int64_t>(y) * bitmap.height / height);
    uint8_t* to = out.pixels.data() + row * static_cast<size_t>(y);
    if (sy == last_sy) {
      std::memcpy(to, to - row, row);  // a row drawn twice or more: copied whole
      continue;
    }
    last_sy = sy;
    const uint8_t* from = bitmap.pixels.data() + static_cast<size_t>(bitmap.width) * sy;
    if (width == bitmap.width) {
      std::memcpy(to, from, row);
    } else {
      for (int x = 0; x < width; ++x) to[x] = from[from_x[static_cast<size_t>(x)]];
    }
  }
  return out;
}

// Returns an empty string for an empty bitmap or when libsixel fails. The output and dither
// objects are reference counted and must be released on each way out once created.
std::string SixelOf(const Bitmap& bitmap) {
  std::string out;
  if (bitmap.empty()) return out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, WriteToString, &out, nullptr))) return out;
  if (SIXEL_FAILED(sixel_dither_new(&dither, 2, nullptr))) {
    sixel_output_unref(output);
    return out;
  }
  // Pixel values serve directly as palette indexes: 0 is black, 1 is white.
  unsigned char palette[6] = {0, 0, 0, 255, 255, 255};
  sixel_dither_set_palette(dither, palette);
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  std::vector<unsigned char> pixels(bitmap.pixels.begin(), bitmap.pixels.end());
  if (SIXEL_FAILED(sixel_encode(pixels.data(), bitmap.width, bitmap.height, 1, dither, output))) {
    // The callback may already have appended part of the picture; a cut-off sequence must not
    // reach the terminal.
    out.clear();
  }
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  return out;
}

// Returns an empty string when the PNG cannot be made. The Base64 text is sent in pieces of at
// most 4096 characters, the protocol's limit: 10000 characters go out as 4096, 4096 and 1808.
std::string KittyOf(const Bitmap& bitmap, int cols, int rows) {
  std::optional<std::string> png = EncodePng(ImageOfBitmap(bitmap));
  if (!png) return "";
  const std::string data = Base64(*png);
  constexpr size_t kChunk = 4096;
  std::string out;
  for (size_t at = 0; at < data.size(); at += kChunk) {
    const bool last = at + kChunk >= data.size();
    out += "\x1b_G";
    // The picture's settings belong to the first piece; later ones carry just the m flag. q=2
    // silences the terminal's answers, which would otherwise arrive among the keys.
    if (at == 0) {
      out += "a=T,f=100,q=2,C=1,c=" + std::to_string(cols) + ",r=" + std::to_string(rows) + ",";
    }
    out += last ? "m=0;" : "m=1;";
    out += data.substr(at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

}  // namespace spc

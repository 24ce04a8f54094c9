// How a graphics screen is shown: as a picture in a terminal that speaks an image protocol
// (sixel, kitty), else as text cells (labels as their characters, the other cells as the
// braille or block character of their pixels); and as a PNG file of the whole screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/png_writer.h"

namespace spc {

// The characters the cells without text are drawn with.
enum class CellArt {
  kBraille,  // 2 x 4 dots a cell
  kBlocks,   // the half and full blocks of code page 437, which every console font has
};

struct ViewCell {
  char32_t ch = U' ';  // what the cell shows
  bool text = false;   // a text cell: ch is the Unicode form of byte
  uint8_t byte = ' ';
  bool operator==(const ViewCell&) const = default;
};

// The 80 x 25 cells of a graphics screen, row by row. A dot or block half is lit when any of
// the pixels it stands for is set.
std::vector<ViewCell> CellsOfGraphics(const Graphics& graphics, CellArt art);

// The screen as a picture: the framebuffer in a graphics mode; else the visible text page in
// 9 x 14 cells with the PC's sixteen colours.
RgbImage ScreenImage(const TextDisplay& display);
// Writes ScreenImage as a PNG file; false with the reason in error.
bool WriteScreenPng(const TextDisplay& display, const std::string& path, std::string& error);
// A graphics framebuffer as the 4:3 screen showed it (640 x 200 to 640 x 480, 720 x 348 to
// 720 x 540): the one stretch of every picture of a screen a user is given (printed or dumped).
Bitmap AsShownOnScreen(const Bitmap& frame);
// ScreenImage with a graphics screen stretched by AsShownOnScreen.
RgbImage ShownScreenImage(const TextDisplay& display);

enum class ImageProtocol { kNone, kSixel, kKitty };

struct GraphicsChoice {
  ImageProtocol protocol = ImageProtocol::kNone;
  CellArt art = CellArt::kBraille;
  bool ask_terminal = false;  // the terminal's reply to a device attributes query decides sixel
};

// The setting SPC_GRAPHICS ("sixel", "kitty", "braille", "blocks"; empty or unknown: find out),
// then the terminal's environment: tmux and screen show text cells (braille), the Linux
// console blocks, kitty-speaking terminals kitty; anything else is asked.
GraphicsChoice ChooseGraphics(const char* setting, const char* term, const char* tmux,
                              const char* kitty_window_id, const char* term_program);

// The primary device attributes query and whether its reply names sixel graphics (4).
inline constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";
bool DeviceAttributesSaySixel(std::string_view reply);
// Sends the query on out_fd and reads the reply from in_fd for at most timeout_ms. Bytes
// that are no part of the reply (keys typed meanwhile) are left in other_input.
std::optional<std::string> AskDeviceAttributes(int in_fd, int out_fd, int timeout_ms,
                                               std::string& other_input);

// The size in pixels to show a framebuffer at in an area of cols x rows cells of
// cell_width x cell_height pixels (0 when unknown): as large as fits, never smaller than the
// framebuffer itself.
struct PictureSize {
  int width = 0;
  int height = 0;
};
PictureSize FitPicture(int width, int height, int cols, int rows, int cell_width, int cell_height);
// The bitmap scaled to width x height, each point taken from the nearest source point.
Bitmap ScaleBitmap(const Bitmap& bitmap, int width, int height);

// The escape sequences that show a bitmap at the cursor, white on black.
std::string SixelOf(const Bitmap& bitmap);
// Kitty: the picture as PNG, scaled by the terminal into cols x rows cells, the cursor
// left where it was.
std::string KittyOf(const Bitmap& bitmap, int cols, int rows);
// Kitty: removes every picture shown.
inline constexpr std::string_view kKittyDeleteAll = "\x1b_Ga=d,q=2\x1b\\";

}  // namespace spc

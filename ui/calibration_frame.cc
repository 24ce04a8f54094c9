/*
 * Paints the double-line frame in code page 437 characters, with one colour pair active at a time.
 * DrawCalibrationFrame clears in the normal colours, draws border and separators, and puts the
 * title in last, so each step prints over the one before.
 */
#include "ui/calibration_frame.h"

#include <string>

namespace spc {
namespace {

constexpr char kTopLeft = '\xC9';
constexpr char kTopRight = '\xBB';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';
constexpr char kVertical = '\xBA';
constexpr char kHorizontal = '\xCD';
constexpr char kTeeLeft = '\xCC';
constexpr char kTeeRight = '\xB9';

void Use(TextDisplay& d, CalibrationColours::Pair c) {
  d.Color(c.fg, c.bg);
}

std::string Line(char left, char right) {
  return left + std::string(78, kHorizontal) + right;
}

}  // namespace

CalibrationColours CalibrationColoursFor(std::string_view colour_set) {
  if (colour_set == "M") return {{7, 0}, {7, 0}, {7, 0}};
  // The empty braces take the default pairs declared in the struct.
  return {};
}

void DrawCalibrationFrame(Pc& pc, const CalibrationColours& colours, std::string_view title,
                          bool prompt) {
  TextDisplay& d = pc.display();
  Use(d, colours.normal);
  d.Cls();
  Use(d, colours.frame);
  d.PrintAt(25, 1, std::string(80, ' '));
  d.PrintAt(1, 1, Line(kTopLeft, kTopRight));
  d.PrintAt(24, 1, Line(kBottomLeft, kBottomRight));
  for (int row = 2; row <= 23; ++row) {
    d.PrintAt(row, 1, std::string(1, kVertical));
    d.PrintAt(row, 80, std::string(1, kVertical));
  }
  // Comes after the sides, so the tee pieces replace the plain verticals at columns 1 and 80.
  for (int row : {3, 16, 18}) d.PrintAt(row, 1, Line(kTeeLeft, kTeeRight));
  d.PrintAt(2, 2, std::string(78, ' '));
  d.PrintAt(17, 2, std::string(78, ' '));
  if (prompt) d.PrintAt(17, 3, "Enter Selection:");
  Use(d, colours.title);
  // Seventy characters from column 9 end at column 78, short of the border.
  d.PrintAt(2, 9, std::string(title.substr(0, 70)));
  Use(d, colours.normal);
}

}  // namespace spc

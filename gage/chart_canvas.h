// Drawing the studies' charts on the graphics screen: text in its cells, and plots with a
// value scale on each axis.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/graphics.h"

namespace spc {

inline constexpr uint16_t kDashed = 0xF0F0;
inline constexpr uint16_t kDotted = 0x8888;

// The graphics screen in the mode it is in, with its text cells.
struct Canvas {
  explicit Canvas(Graphics& graphics)
      : g(graphics), cw(graphics.cell_width()), ch(graphics.cell_height()) {}
  Graphics& g;
  int cw, ch;
  // The centre of text column col and row row, in pixels.
  int X(int col) const { return cw * col - cw / 2; }
  int Y(int row) const { return ch * row - ch / 2; }
  int Col(int px) const { return px / cw + 1; }
  int Row(int py) const { return py / ch + 1; }
  // Text from (row, col), cut at column 80.
  void Text(int row, int col, std::string_view text);
  // Text centred on pixel column px, held on the screen.
  void TextAround(int row, int px, std::string_view text);
};

// Row 1: the title centred; row 2: the gage, characteristic and units.
void ChartHeading(Canvas& c, std::string_view title, std::string_view subtitle);

// A scale from lo to hi with a twentieth of the span added at each end; equal ends get a
// span around them, so that a scale never has zero width.
std::pair<double, double> PaddedScale(double lo, double hi);

// A plot in a rectangle of the screen (pixels, both corners inside) with linear scales.
struct Plot {
  Canvas& c;
  int left, top, right, bottom;
  double x_lo, x_hi, y_lo, y_hi;

  int Px(double x) const;
  int Py(double y) const;
  // The left and bottom axes, and the value scale at the top, middle and bottom of the left
  // axis (its labels end at the column before it).
  void Axes();
  // A line across the plot at value y, with `label` after its right end.
  void Level(double y, uint16_t style, std::string_view label);
  void Line(double x1, double y1, double x2, double y2, uint16_t style = 0xFFFF);
  // A mark of 3 x 3 pixels, or a hollow box of 5 x 5 when `box`.
  void Mark(double x, double y, bool box = false);
};

}  // namespace spc

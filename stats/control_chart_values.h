// The arithmetic of the individuals and moving-range chart: control values, the geometry of
// each half and the coordinate functions that place values and samples on the screen. Plain
// values in and out, in single precision where the chart works in singles.
#pragma once

#include <cstdint>

namespace spc {

// The factors of the individuals and moving-range limits, as singles.
inline constexpr float kIndividualsFactor = 2.66f;
inline constexpr float kRangeFactor = 3.27f;

struct ControlValues {
  float ucl = 0;        // individuals
  float lcl = 0;        // may be negative
  float xbar = 0;       // centre line of the individuals
  float uclr = 0;       // moving ranges
  float rbar = 0;       // centre line of the moving ranges
  bool stored = false;  // the characteristic's own limits: LCL.X is not the unset mark
};

// Calculated limits (lcl_x is the unset mark) from the mean and the mean moving
// range; otherwise the stored ones, with the centre values they imply.
ControlValues ComputeControlValues(float mean, float mean_range, float lcl_x, float ucl_x,
                                   float ucl_r);

// One half of the chart: its value axis [vmin, vmax], its sample axis [0, xmax] and the
// plotting area in pixels.
struct ChartAxes {
  float vmin = 0;
  float vmax = 0;
  float xmax = 25;
  int16_t x1 = 0;  // left and right end of the plotting area
  int16_t x2 = 0;
  int16_t yt = 0;  // top and bottom
  int16_t yb = 0;
};

// The centre of text column c / row r, counted from 1, in pixels.
int16_t ColumnCentre(int cell_width, int column);
int16_t RowCentre(int cell_height, int row);
// The text column / row that holds a pixel.
int16_t TextColumn(int cell_width, double px);
int16_t TextRow(int cell_height, double py);

// 25, 50, 75 or 100: the sample axis ends at the next multiple of 25 that holds n samples
// (25 for none).
float SampleAxisEnd(int n);
// Where sample s and value v lie on a half of the chart (nearest pixel, halves to even).
int16_t PointX(const ChartAxes& axes, float sample);
int16_t PointY(const ChartAxes& axes, float value);
// The same positions before they are taken to whole pixels, for drawing on paper.
float ExactX(const ChartAxes& axes, float sample);
float ExactY(const ChartAxes& axes, float value);

// A value axis of zero height cannot place anything. The individuals axis is opened to three
// label steps of the shown decimals on either side of its value, so that a flat line runs
// through the middle; the moving-range axis, which starts at zero, to four steps above zero.
void WidenIndividualsAxis(ChartAxes& axes, int decimals);
void WidenRangeAxis(ChartAxes& axes, int decimals);

// A label value rounded to `decimals` places: v x 10^decimals to the nearest 32-bit whole
// number (halves to even) and back. A value whose scaled form does not fit a 32-bit whole
// number is returned as it is, so its label shows it in full.
float RoundForLabel(float value, int decimals);

}  // namespace spc

/*
 * Turns the chart's statistics into control limits and maps samples and values to screen
 * positions. The limits come from one of two sources, while the geometry functions work from the
 * pixel bounds and value range of a ChartAxes. Placing a value divides by the height of its axis,
 * so a flat axis has to be widened before any point is placed on it.
 */
#include "stats/control_chart_values.h"

#include <cmath>

#include "basic/rounding.h"
#include "store/records.h"

namespace spc {

// lcl_x alone picks the branch. Mean 10 and mean range 1 give limits 12.66 and 7.34 and a range
// limit of 3.27; stored limits 12 and 8 imply a centre of 10.
ControlValues ComputeControlValues(float mean, float mean_range, float lcl_x, float ucl_x,
                                   float ucl_r) {
  ControlValues v;
  if (lcl_x == kNotSpecified) {
    v.xbar = mean;
    v.rbar = mean_range;
    v.ucl = mean + kIndividualsFactor * mean_range;
    v.lcl = mean - kIndividualsFactor * mean_range;
    v.uclr = kRangeFactor * mean_range;
  } else {
    v.stored = true;
    v.ucl = ucl_x;
    v.lcl = lcl_x;
    v.xbar = (ucl_x + lcl_x) / 2.0f;
    v.uclr = ucl_r;
    v.rbar = ucl_r / kRangeFactor;
  }
  return v;
}

int16_t ColumnCentre(int cell_width, int column) {
  return static_cast<int16_t>(std::floor(cell_width * (column - 0.5)));
}

int16_t RowCentre(int cell_height, int row) {
  return static_cast<int16_t>(std::floor(cell_height * (row - 0.5)));
}

int16_t TextColumn(int cell_width, double px) {
  return static_cast<int16_t>(std::floor(px / cell_width) + 1);
}

int16_t TextRow(int cell_height, double py) {
  return static_cast<int16_t>(std::floor(py / cell_height) + 1);
}

float SampleAxisEnd(int n) {
  // No samples (the plotting program may be started with none) still gives an axis.
  if (n < 1) return 25.0f;
  // Subtracting 1 keeps a full block on its own axis: 25 samples end at 25, 26 at 50.
  float blocks = std::floor(static_cast<float>(n - 1) / 25.0f);
  return 25.0f * (blocks + 1.0f);
}

float ExactX(const ChartAxes& a, float sample) {
  return static_cast<float>(a.x1) + static_cast<float>(a.x2 - a.x1) * sample / a.xmax;
}

// Pixels grow downwards, so vmax lands on yt. With yt 20, yb 120 and an axis from 0 to 10, the
// value 7.5 lies at 45.
float ExactY(const ChartAxes& a, float value) {
  return static_cast<float>(a.yt) +
         static_cast<float>(a.yb - a.yt) * (a.vmax - value) / (a.vmax - a.vmin);
}

int16_t PointX(const ChartAxes& a, float sample) {
  return static_cast<int16_t>(RoundHalfEven(ExactX(a, sample)));
}

int16_t PointY(const ChartAxes& a, float value) {
  return static_cast<int16_t>(RoundHalfEven(ExactY(a, value)));
}

namespace {

// A step of the shown decimals, or more where a single cannot tell v from v plus the step.
float AxisStep(float value, int decimals) {
  float step = std::pow(10.0f, -static_cast<float>(decimals));
  // For 5000 with two decimals this floor, about 4.88, replaces the step of 0.01.
  float least = std::fabs(value) * (1.0f / 1024.0f);
  return step > least ? step : least;
}

}  // namespace

void WidenIndividualsAxis(ChartAxes& a, int decimals) {
  if (a.vmax > a.vmin) return;
  float centre = a.vmin;
  float step = AxisStep(centre, decimals);
  a.vmin = centre - 3.0f * step;
  a.vmax = centre + 3.0f * step;
}

void WidenRangeAxis(ChartAxes& a, int decimals) {
  if (a.vmax > a.vmin) return;
  a.vmax = a.vmin + 4.0f * AxisStep(a.vmin, decimals);
}

float RoundForLabel(float value, int decimals) {
  float scale = std::pow(10.0f, static_cast<float>(decimals));
  float scaled = value * scale;
  // Written as a negation so that a NaN is returned here too and never reaches lrint.
  if (!(std::fabs(scaled) < 2147483647.5f)) return value;
  long whole = std::lrint(scaled);
  return static_cast<float>(whole) / scale;
}

}  // namespace spc

// The chart on paper: a canvas that keeps the chart's lines, boxes and text cells and draws
// them as vector graphics on a US letter page in landscape, as PDF or SVG through cairo.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "report/control_chart_picture.h"

struct _cairo;  // cairo_t, kept out of the header

namespace spc {

class ChartPage : public ChartCanvas {
 public:
  // The layout of the 720 x 348 screen (9 x 14 cells), with positions kept exact.
  int cell_width() const override { return 9; }
  int cell_height() const override { return 14; }
  bool exact() const override { return true; }
  void Text(int row, int col, const std::string& text) override;
  void Line(double x1, double y1, double x2, double y2, uint16_t style) override;
  void FillBox(double x1, double y1, double x2, double y2) override;

  enum class Format { kPdf, kSvg };
  // The page in the format; empty when cairo could not make it.
  std::string Render(Format format) const;

  // The text of a row as its cells hold it (CP437 bytes, blanks where nothing is written).
  std::string RowText(int row) const;

 private:
  struct Stroke {
    bool box;
    double x1, y1, x2, y2;
    uint16_t style;
  };
  void Draw(::_cairo* cr) const;

  std::vector<Stroke> strokes_;
  std::array<std::string, 25> rows_{[] {
    std::array<std::string, 25> r;
    r.fill(std::string(80, ' '));
    return r;
  }()};
};

}  // namespace spc

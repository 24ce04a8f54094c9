/*
 * Records the chart's strokes and text cells, then replays them onto a cairo PDF or SVG surface
 * whose output is collected in a string. Positions stay in screen units until Draw maps them to
 * the page through X and Y. Rendering leaves the recording unchanged, so one page can be rendered
 * in both formats.
 */
#include "plotting/chartplt_page.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include "platform/cp437.h"

namespace spc {
namespace {

// US letter in landscape, half an inch of margin; the 720 x 350 layout stretched to fill it.
constexpr double kPageWidth = 792;
constexpr double kPageHeight = 612;
constexpr double kMargin = 36;
// The scales differ: across it is 720 / 720 = 1, down it is 540 / 350, about 1.54.
constexpr double kScaleX = (kPageWidth - 2 * kMargin) / (80 * 9);
constexpr double kScaleY = (kPageHeight - 2 * kMargin) / (25 * 14);
constexpr char kFont[] = "DejaVu Sans Mono";
constexpr double kFontSize = 13;
constexpr double kLineWidth = 0.8;

double X(double x) {
  return kMargin + x * kScaleX;
}
double Y(double y) {
  return kMargin + y * kScaleY;
}

// Cairo calls this for each piece of output; closure is the string in Render, which must outlive
// the surface.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void ChartPage::Text(int row, int col, const std::string& text) {
  if (row < 1 || row > 25) return;
  std::string& r = rows_[row - 1];
  for (size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    // Clipping is by character: "ABCD" at column 79 leaves A and B. A blank written over a
    // character erases it.
    if (c >= 1 && c <= 80) r[c - 1] = text[i];
  }
}

void ChartPage::Line(double x1, double y1, double x2, double y2, uint16_t style) {
  strokes_.push_back({false, x1, y1, x2, y2, style});
}

void ChartPage::FillBox(double x1, double y1, double x2, double y2) {
  // The style is a filler here, as Draw does not read it for a box.
  strokes_.push_back({true, x1, y1, x2, y2, 0xFFFF});
}

// The row must lie within 1 to 25, as it indexes rows_ directly.
std::string ChartPage::RowText(int row) const {
  return rows_[row - 1];
}

void ChartPage::Draw(cairo_t* cr) const {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kLineWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  for (const Stroke& s : strokes_) {
    if (s.box) {
      // A point of the chart: a square as wide as its box, whatever the page's stretch.
      const double side = (s.x2 - s.x1 + 1) * kScaleX;
      // A box from x 100 to 104 covers five points, so its side is 5. The same side is used for
      // the height, since kScaleY would make the mark taller than wide.
      const double cx = X((s.x1 + s.x2) / 2), cy = Y((s.y1 + s.y2) / 2);
      cairo_rectangle(cr, cx - side / 2, cy - side / 2, side, side);
      cairo_fill(cr);
      continue;
    }
    // The dash setting lasts from stroke to stroke, so a solid line has to clear it.
    if (s.style == 0xFFFF) {
      cairo_set_dash(cr, nullptr, 0, 0);
    } else {
      // The screen's pattern, four points on and four off, at the page's scale.
      const double dash[] = {4 * kScaleX, 4 * kScaleX};
      cairo_set_dash(cr, dash, 2, 0);
    }
    cairo_move_to(cr, X(s.x1), Y(s.y1));
    cairo_line_to(cr, X(s.x2), Y(s.y2));
    cairo_stroke(cr);
  }
  cairo_set_dash(cr, nullptr, 0, 0);

  // Text on top, each written cell on white as on the screen, where a glyph's cell has no
  // line through it.
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kFontSize);
  cairo_text_extents_t m;
  cairo_text_extents(cr, "M", &m);
  const double cell_w = 9 * kScaleX, cell_h = 14 * kScaleY;
  cairo_matrix_t font;
  // The width is scaled so that one "M" fills one cell: an advance of 7.8 at size 13 gives 13 * 9
  // / 7.8 = 15. Later characters stay in their columns only with a monospaced font.
  cairo_matrix_init_scale(&font, m.x_advance > 0 ? kFontSize * cell_w / m.x_advance : kFontSize,
                          kFontSize);
  cairo_set_font_matrix(cr, &font);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  for (int row = 1; row <= 25; ++row) {
    const std::string& cells = rows_[row - 1];
    const double top = Y((row - 1) * 14.0);
    // The row's white cells are painted before its glyphs, so that no cell wipes out part of its
    // neighbour's glyph.
    for (int col = 1; col <= 80; ++col) {
      if (cells[col - 1] == ' ') continue;
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_rectangle(cr, X((col - 1) * 9.0), top, cell_w, cell_h);
      cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Runs of written cells, so that a PDF reader finds the labels as words.
    for (int col = 1; col <= 80;) {
      if (cells[col - 1] == ' ') {
        ++col;
        continue;
      }
      // end is the run's last column, so cells[end] is the one after it. A single blank stays
      // inside a run and two end it: "UCL 4.2  LCL" gives "UCL 4.2" and "LCL".
      int end = col;
      while (end < 80 && (cells[end] != ' ' || (end + 1 < 80 && cells[end + 1] != ' '))) ++end;
      const std::string run = Cp437ToUtf8(cells.substr(col - 1, end - col + 1));
      // The baseline is set so that ascent and descent together sit centred in the cell's height.
      cairo_move_to(cr, X((col - 1) * 9.0), top + (cell_h + fe.ascent - fe.descent) / 2);
      cairo_show_text(cr, run.c_str());
      col = end + 1;
    }
  }
}

std::string ChartPage::Render(Format format) const {
  std::string out;
  cairo_surface_t* surface =
      format == Format::kPdf
          ? cairo_pdf_surface_create_for_stream(Append, &out, kPageWidth, kPageHeight)
          : cairo_svg_surface_create_for_stream(Append, &out, kPageWidth, kPageHeight);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::string();
  }
  cairo_t* cr = cairo_create(surface);
  Draw(cr);
  cairo_show_page(cr);
  // The status must be read before cairo_destroy releases the context.
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // Finishing flushes the remaining output through Append, so out is complete only after this.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return ok ? out : std::string();
}

}  // namespace spc

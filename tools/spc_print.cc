// spc-print: renders one job of the line printer to a PDF beside its byte file. The printer
// starts it without a shell at the end of every job:
//
//   spc-print JOB.PRN [--picture OFFSET FILE.PBM]... [--queue [--destination NAME]]
//
// Text sheets are set in a monospace font, 80 columns by 66 lines, with the code page 437
// characters drawn as they look on the PC; each print-screen picture becomes a sheet of its
// own and a PNG beside the PDF (JOB-1.PNG, ...), and its PBM is removed. --queue hands the
// PDF to the system's print queue (lp). Exit status 0 when the PDF was written.
#include <cairo-pdf.h>
#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/cp437.h"
#include "platform/graphics_view.h"
#include "platform/printer_pages.h"

namespace {

// US letter: 80 columns of 10.5-point type, 66 lines 11.5 points apart.
constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr double kFontSize = 10.5;
constexpr double kLineHeight = 11.5;
constexpr double kTopMargin = (kPageHeight - spc::kPrinterLines * kLineHeight) / 2;
constexpr char kFont[] = "DejaVu Sans Mono";

struct Picture {
  size_t offset = 0;
  std::string pbm;
  spc::Bitmap bitmap;
};

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// A binary PBM (P4) as the printer writes it.
bool ReadPbm(const std::string& path, spc::Bitmap& out) {
  std::string data;
  if (!ReadFile(path, data)) return false;
  std::istringstream in(data);
  std::string magic;
  int w = 0, h = 0;
  in >> magic >> w >> h;
  if (magic != "P4" || w <= 0 || h <= 0 || w > 4096 || h > 4096) return false;
  in.get();
  const size_t start = static_cast<size_t>(in.tellg());
  const size_t row_bytes = static_cast<size_t>(w + 7) / 8;
  if (data.size() < start + row_bytes * static_cast<size_t>(h)) return false;
  out = spc::Bitmap(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto byte = static_cast<unsigned char>(data[start + row_bytes * y + x / 8]);
      out.set(x, y, (byte >> (7 - x % 8)) & 1);
    }
  }
  return true;
}

// The picture as the screen showed it: pixels stretched to a 4:3 screen, black on white.
cairo_surface_t* PictureSurface(const spc::Bitmap& b) {
  const spc::Bitmap screen = spc::ScaleBitmap(b, b.width, b.width * 3 / 4);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, screen.width, screen.height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < screen.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(stride) * y);
    for (int x = 0; x < screen.width; ++x) row[x] = screen.at(x, y) ? 0x000000 : 0xFFFFFF;
  }
  cairo_surface_mark_dirty(s);
  return s;
}

void DrawTextPage(cairo_t* cr, const spc::PrintedPage& page) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kFontSize);
  cairo_text_extents_t m;
  cairo_text_extents(cr, "M", &m);
  // Narrow or widen the face so that its advance is the printer's pitch exactly.
  cairo_matrix_t font;
  cairo_matrix_init_scale(&font, kFontSize * spc::kPrinterPitch / m.x_advance, kFontSize);
  cairo_set_font_matrix(cr, &font);
  const double left = spc::kPrinterMarginColumns * spc::kPrinterPitch;
  for (size_t line = 0; line < page.lines.size(); ++line) {
    const std::string& text = page.lines[line];
    const double baseline = kTopMargin + kLineHeight * (static_cast<double>(line) + 0.8);
    // The whole line in one run, blanks included: the font is monospace, so every
    // character keeps its column, and a text extractor reads the blanks as written.
    std::string utf8;
    for (char c : text) spc::AppendUtf8(utf8, spc::Cp437ToUnicode(static_cast<uint8_t>(c)));
    cairo_move_to(cr, left, baseline);
    cairo_show_text(cr, utf8.c_str());
  }
}

void DrawPicturePage(cairo_t* cr, cairo_surface_t* picture) {
  const double w = cairo_image_surface_get_width(picture);
  const double h = cairo_image_surface_get_height(picture);
  const double scale = (kPageWidth - 72) / w;
  cairo_save(cr);
  cairo_translate(cr, 36, 36);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_set_line_width(cr, 0.5);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, 36, 36, w * scale, h * scale);
  cairo_stroke(cr);
}

int Queue(const std::string& pdf, const std::string& destination) {
  std::vector<std::string> args = {"lp"};
  if (!destination.empty()) args.insert(args.end(), {"-d", destination});
  args.push_back(pdf[0] == '/' ? pdf : "./" + pdf);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return 1;
  if (child == 0) {
    ::execvp("lp", argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int Usage() {
  std::cerr << "usage: spc-print JOB.PRN [--picture OFFSET FILE.PBM]... [--queue "
               "[--destination NAME]]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string job;
  std::vector<Picture> pictures;
  bool queue = false;
  std::string destination;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--picture" && i + 2 < argc) {
      Picture p;
      p.offset = std::strtoull(argv[i + 1], nullptr, 10);
      p.pbm = argv[i + 2];
      pictures.push_back(p);
      i += 2;
    } else if (a == "--queue") {
      queue = true;
    } else if (a == "--destination" && i + 1 < argc) {
      destination = argv[++i];
    } else if (job.empty() && !a.empty() && a[0] != '-') {
      job = a;
    } else {
      return Usage();
    }
  }
  if (job.empty()) return Usage();
  std::string bytes;
  if (!ReadFile(job, bytes)) {
    std::cerr << "spc-print: cannot read " << job << "\n";
    return 1;
  }
  const size_t dot = job.find_last_of('.');
  const size_t slash = job.find_last_of('/');
  const std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                               ? job.substr(0, dot)
                               : job;
  std::vector<size_t> offsets;
  for (Picture& p : pictures) {
    if (!ReadPbm(p.pbm, p.bitmap)) p.bitmap = spc::Bitmap(640, 200);
    offsets.push_back(p.offset);
  }

  const std::string pdf = base + ".PDF";
  const std::string part = pdf + ".part";
  cairo_surface_t* surface = cairo_pdf_surface_create(part.c_str(), kPageWidth, kPageHeight);
  cairo_t* cr = cairo_create(surface);
  for (const spc::PrintedPage& page : spc::LayOutJob(bytes, offsets)) {
    if (page.picture >= 0) {
      cairo_surface_t* picture = PictureSurface(pictures[static_cast<size_t>(page.picture)].bitmap);
      DrawPicturePage(cr, picture);
      const std::string png = base + "-" + std::to_string(page.picture + 1) + ".PNG";
      cairo_surface_write_to_png(picture, png.c_str());
      cairo_surface_destroy(picture);
    } else {
      DrawTextPage(cr, page);
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS || std::rename(part.c_str(), pdf.c_str()) != 0) {
    std::cerr << "spc-print: cannot write " << pdf << "\n";
    std::remove(part.c_str());
    return 1;
  }
  for (const Picture& p : pictures) std::remove(p.pbm.c_str());
  if (queue && Queue(pdf, destination) != 0) {
    std::cerr << "spc-print: lp did not take " << pdf << "\n";
    return 1;
  }
  return 0;
}

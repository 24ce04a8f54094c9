// spc-print: renders jobs of the line printer to PDFs beside their byte files. The printer
// starts it once a package session, without a shell, as the session's renderer:
//
//   spc-print --spool [IDLE_SECONDS]
//
// which renders, in order, each job sent on its standard input (a socket, print_spooler.h)
// until the session closes it or none came for IDLE_SECONDS (kRendererIdleSeconds). Run by hand, or
// by the tests' printer, it renders one job:
//
//   spc-print JOB.PRN [--picture|--report-picture OFFSET FILE.PBM]... [--queue [--destination
//   NAME]]
//
// Text sheets are set in a monospace font, 80 columns by 66 lines, with the code page 437
// characters drawn as they look on the PC; each picture becomes a landscape sheet of its own
// (a report picture under the lines of the sheet it came on, as its heading) and a PNG beside
// the PDF (JOB-1.PNG, ...), and its PBM is removed. --queue hands the
// PDF to the system's print queue (lp). Exit status 0 when the PDF was written. No file is
// written through a link.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/ccitt_g4.h"
#include "platform/cp437.h"
#include "platform/graphics_view.h"
#include "platform/png_writer.h"
#include "platform/print_spooler.h"
#include "platform/printer_pages.h"
#include "platform/run_cost.h"
#include "platform/version.h"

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
  bool headed = false;  // a report picture
  std::string pbm;
  spc::Bitmap bitmap;
  bool read = false;  // the file was a picture
};

// A regular file's bytes; false for anything else (a pipe is not waited on).
bool ReadFile(const std::string& path, std::string& out, bool follow_links = true) {
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW));
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  out.clear();
  char buf[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok;
}

// Makes a new file, never through a link: a name already there (an earlier rendering, a
// link) is removed first, and what a link points at stays as it was.
int CreateFresh(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  }
  return fd;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteNewFile(const std::string& path, const std::string& bytes) {
  const int fd = CreateFresh(path);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, bytes.data(), bytes.size());
  return ::close(fd) == 0 && ok;
}

// A binary PBM (P4) as the printer writes it.
bool ReadPbm(const std::string& path, spc::Bitmap& out) {
  std::string data;
  if (!ReadFile(path, data, /*follow_links=*/false)) return false;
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
  uint8_t* to = out.pixels.data();
  for (int y = 0; y < h; ++y) {
    const auto* from = reinterpret_cast<const unsigned char*>(data.data() + start + row_bytes * y);
    int x = 0;
    for (; x + 8 <= w; x += 8, ++from) {
      const unsigned bits = *from;
      for (int b = 0; b < 8; ++b) *to++ = (bits >> (7 - b)) & 1;
    }
    for (int b = 0; x < w; ++x, ++b) *to++ = (*from >> (7 - b)) & 1;
  }
  return true;
}

void DeleteString(void* s) {
  delete static_cast<std::string*>(s);
}

// Hands cairo the picture coded as Group 4 with the surface: cairo embeds that in the PDF as
// it is (CCITTFaxDecode) instead of making the surface one bit deep and deflating it, which
// took two fifths of the renderer's time a batch job.
void AttachGroup4(cairo_surface_t* s, const spc::Bitmap& screen) {
  if (screen.empty()) return;
  const auto attach = [s](const char* mime_type, std::string data) {
    auto* kept = new std::string(std::move(data));
    const auto* bytes = reinterpret_cast<const unsigned char*>(kept->data());
    // cairo owns the string only once it has taken it.
    if (cairo_surface_set_mime_data(s, mime_type, bytes, kept->size(), DeleteString, kept) !=
        CAIRO_STATUS_SUCCESS) {
      delete kept;
      return false;
    }
    return true;
  };
  if (attach(CAIRO_MIME_TYPE_CCITT_FAX_PARAMS, spc::Group4Parameters(screen))) {
    attach(CAIRO_MIME_TYPE_CCITT_FAX, spc::EncodeGroup4(screen));
  }
}

// The screen picture black on white, for the PDF: the pixels, which cairo draws from where
// it does not embed the picture, and the picture coded as Group 4, which it embeds.
cairo_surface_t* PictureSurface(const spc::Bitmap& screen) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, screen.width, screen.height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const size_t width = static_cast<size_t>(screen.width);
  for (int y = 0; y < screen.height; ++y) {
    unsigned char* to = data + static_cast<size_t>(stride) * y;
    const uint8_t* from = screen.pixels.data() + width * static_cast<size_t>(y);
    // A stretched picture repeats its rows: a row like the one before is copied whole.
    if (y > 0 && std::memcmp(from, from - width, width) == 0) {
      std::memcpy(to, to - stride, width * 4);
      continue;
    }
    auto* row = reinterpret_cast<uint32_t*>(to);
    for (size_t x = 0; x < width; ++x) row[x] = from[x] ? 0x000000 : 0xFFFFFF;
  }
  cairo_surface_mark_dirty(s);
  AttachGroup4(s, screen);
  return s;
}

// The lines in the printer's font and pitch, the first at `top`.
void DrawLines(cairo_t* cr, const std::vector<std::string>& lines, double top) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The face is looked up once a process: a renderer that renders many jobs matches the font
  // (fontconfig) and loads it (FreeType) only for its first.
  static cairo_font_face_t* const face =
      cairo_toy_font_face_create(kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, kFontSize);
  cairo_text_extents_t m;
  cairo_text_extents(cr, "M", &m);
  // Narrow or widen the face so that its advance is the printer's pitch exactly.
  cairo_matrix_t font;
  cairo_matrix_init_scale(&font, kFontSize * spc::kPrinterPitch / m.x_advance, kFontSize);
  cairo_set_font_matrix(cr, &font);
  const double left = spc::kPrinterMarginColumns * spc::kPrinterPitch;
  for (size_t line = 0; line < lines.size(); ++line) {
    const std::string& text = lines[line];
    const double baseline = top + kLineHeight * (static_cast<double>(line) + 0.8);
    // The whole line in one run, blanks included: the font is monospace, so every
    // character keeps its column, and a text extractor reads the blanks as written.
    std::string utf8;
    for (char c : text) spc::AppendUtf8(utf8, spc::Cp437ToUnicode(static_cast<uint8_t>(c)));
    cairo_move_to(cr, left, baseline);
    cairo_show_text(cr, utf8.c_str());
  }
}

void DrawTextPage(cairo_t* cr, const std::vector<std::string>& lines) {
  DrawLines(cr, lines, kTopMargin);
}

// The rows [first, last] of the picture that hold a mark: blank screen rows above and below
// (a report picture's heading and key rows left out) take no room on the sheet.
std::pair<int, int> InkedRows(const spc::Bitmap& b) {
  const auto inked = [&](int y) {
    const uint8_t* row = b.pixels.data() + static_cast<size_t>(b.width) * static_cast<size_t>(y);
    return std::any_of(row, row + b.width, [](uint8_t p) { return p != 0; });
  };
  int first = 0, last = b.height - 1;
  while (first < last && !inked(first)) ++first;
  while (last > first && !inked(last)) --last;
  return {first, last};
}

// A landscape sheet: the heading lines at the top, then the picture as large as the rest of
// the sheet holds, in a frame that keeps a margin round it so that no label touches it.
void DrawPicturePage(cairo_t* cr, cairo_surface_t* picture, const spc::Bitmap& screen,
                     const std::vector<std::string>& heading) {
  constexpr double kMargin = 36, kPadding = 8;
  const double page_w = kPageHeight, page_h = kPageWidth;
  double top = kMargin;
  if (!heading.empty()) {
    DrawLines(cr, heading, top);
    top += kLineHeight * static_cast<double>(heading.size()) + kPadding;
  }
  const auto [first, last] = InkedRows(screen);
  const double w = screen.width, h = last - first + 1;
  const double room_w = page_w - 2 * kMargin - 2 * kPadding;
  const double room_h = page_h - kMargin - top - 2 * kPadding;
  const double scale = std::min(room_w / w, room_h / h);
  const double left = (page_w - w * scale) / 2, y = top + kPadding;
  cairo_save(cr);
  cairo_translate(cr, left, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, picture, 0, -first);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_set_line_width(cr, 0.5);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, left - kPadding, y - kPadding, w * scale + 2 * kPadding,
                  h * scale + 2 * kPadding);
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
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
    }
    ::execvp("lp", argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

constexpr char kUsage[] =
    "usage: spc-print JOB.PRN [--picture|--report-picture OFFSET FILE.PBM]... [--queue "
    "[--destination NAME]]\n       spc-print --spool [IDLE_SECONDS]\n"
    "       spc-print --help | --version\n\n"
    "Renders a printer job of the package to its PDF (and its pictures to PNG); --spool is the\n"
    "renderer a package session starts and feeds.\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

struct Job {
  std::string bytes_file;
  std::vector<Picture> pictures;
  bool queue = false;
  std::string destination;
};

// A job from its arguments; none when they do not make one.
std::optional<Job> ParseJob(const std::vector<std::string>& args) {
  Job job;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--picture" || a == "--report-picture") && i + 2 < args.size()) {
      Picture p;
      p.headed = a == "--report-picture";
      p.offset = std::strtoull(args[i + 1].c_str(), nullptr, 10);
      p.pbm = args[i + 2];
      job.pictures.push_back(p);
      i += 2;
    } else if (a == "--queue") {
      job.queue = true;
    } else if (a == "--destination" && i + 1 < args.size()) {
      job.destination = args[++i];
    } else if (job.bytes_file.empty() && !a.empty() && a[0] != '-') {
      job.bytes_file = a;
    } else {
      return std::nullopt;
    }
  }
  if (job.bytes_file.empty()) return std::nullopt;
  return job;
}

// cairo hands the PDF over in many small pieces: they are gathered and written at once.
cairo_status_t Gather(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Renders one job; 0 when its PDF was written (and queued, if asked).
int RenderJob(Job& job) {
  std::string bytes;
  if (!ReadFile(job.bytes_file, bytes)) {
    std::cerr << "spc-print: cannot read " << job.bytes_file << "\n";
    return 1;
  }
  const std::string& path = job.bytes_file;
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  const std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                               ? path.substr(0, dot)
                               : path;
  std::vector<size_t> offsets;
  std::vector<bool> headed;
  for (Picture& p : job.pictures) {
    headed.push_back(p.headed);
    p.read = ReadPbm(p.pbm, p.bitmap);
    if (!p.read) p.bitmap = spc::Bitmap(640, 200);
    offsets.push_back(p.offset);
  }

  const std::string pdf = base + ".PDF";
  const std::string part = pdf + ".part";
  std::string out;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(Gather, &out, kPageWidth, kPageHeight);
  cairo_t* cr = cairo_create(surface);
  for (const spc::PrintedPage& page : spc::LayOutJob(bytes, offsets, headed)) {
    if (page.picture >= 0) {
      const spc::Bitmap screen =
          spc::AsShownOnScreen(job.pictures[static_cast<size_t>(page.picture)].bitmap);
      cairo_surface_t* picture = PictureSurface(screen);
      cairo_pdf_surface_set_size(surface, kPageHeight, kPageWidth);
      DrawPicturePage(cr, picture, screen, page.lines);
      cairo_surface_destroy(picture);
      const std::string png = base + "-" + std::to_string(page.picture + 1) + ".PNG";
      std::optional<std::string> encoded = spc::EncodePrintedPng(screen);
      if (!encoded || !WriteNewFile(png, *encoded))
        std::cerr << "spc-print: cannot write " << png << "\n";
    } else {
      cairo_pdf_surface_set_size(surface, kPageWidth, kPageHeight);
      DrawTextPage(cr, page.lines);
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS || !WriteNewFile(part, out) ||
      std::rename(part.c_str(), pdf.c_str()) != 0) {
    std::cerr << "spc-print: cannot write " << pdf << "\n";
    ::unlink(part.c_str());
    return 1;
  }
  // Only a picture file that was read as one is the job's own to remove.
  for (const Picture& p : job.pictures) {
    if (p.read) ::unlink(p.pbm.c_str());
  }
  if (job.queue && Queue(pdf, job.destination) != 0) {
    std::cerr << "spc-print: lp did not take " << pdf << "\n";
    return 1;
  }
  return 0;
}

// The session's renderer: each job as it comes on standard input, in order, until the input
// ends or nothing came for idle_ms; then the jobs are all rendered. Idle, it stops taking jobs
// first (a job sent after that finds it gone and goes to a new renderer), renders what came
// before, and ends.
int Spool(int idle_ms) {
  // Every job needs the same large buffers (the picture, its surface): kept in the heap from
  // one job to the next instead of mapped and faulted in anew each time.
  mallopt(M_MMAP_THRESHOLD, 8 << 20);
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
  std::string buffer;
  char chunk[65536];
  bool idle = false;
  for (;;) {
    if (!idle) {
      pollfd input{0, POLLIN, 0};
      const int ready = ::poll(&input, 1, idle_ms);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        idle = true;
        ::shutdown(0, SHUT_RD);
      }
    }
    const ssize_t n = ::read(0, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer.append(chunk, static_cast<size_t>(n));
    for (const std::vector<std::string>& args : spc::TakeSpoolJobs(buffer)) {
      if (std::optional<Job> job = ParseJob(args)) RenderJob(*job);
      // Done with it: the programs forget it. An answer nobody reads any more is no fault.
      ::send(0, &spc::kSpoolJobDone, 1, MSG_NOSIGNAL);
    }
  }
  spc::NoteRunCost("spc-print");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "spc-print (SPC package) " << spc::PackageVersion() << "\n";
    return 0;
  }
  if ((argc == 2 || argc == 3) && std::string(argv[1]) == "--spool") {
    const double idle_seconds = argc == 3 ? std::atof(argv[2]) : spc::kRendererIdleSeconds;
    if (idle_seconds <= 0) return Usage();
    return Spool(static_cast<int>(idle_seconds * 1000));
  }
  std::optional<Job> job = ParseJob(std::vector<std::string>(argv + 1, argv + argc));
  if (!job) return Usage();
  return RenderJob(*job);
}

// The Group 4 coder of the printer's pictures, checked by a decoder of its own: each picture
// goes into a PDF as spc-print hands it to cairo, and poppler (pdfimages) takes it out again,
// pixel for pixel; pdftoppm shows that a page looks as it did with the pixels deflated; and
// the pictures in a PDF of spc-print's own are Group 4 and the same as the PNGs beside it.
#include "platform/ccitt_g4.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics_view.h"
#include "platform/png_writer.h"
#include "platform/printer_host.h"
#include "tests/platform/printer_support.h"
#include "tests/support/test_machine.h"

namespace spc::test {
namespace {

// Pictures that take every part of the coder.

Bitmap Filled(int width, int height) {
  Bitmap b(width, height);
  std::fill(b.pixels.begin(), b.pixels.end(), 1);
  return b;
}

Bitmap Dot(int width, int height, int x, int y) {
  Bitmap b(width, height);
  b.set(x, y, 1);
  return b;
}

// For each length four rows: a black run from the left edge, a black row, a white run from
// the left edge, a white row. Each run lies far from the changes of the row above, so it is
// coded in horizontal mode by its length: make-up and terminating codes of its colour.
Bitmap Runs(int width, const std::vector<int>& lengths) {
  Bitmap b(width, 4 * static_cast<int>(lengths.size()));
  int y = 0;
  for (int run : lengths) {
    for (int x = 0; x < run; ++x) b.set(x, y, 1);
    for (int x = 0; x < width; ++x) b.set(x, y + 1, 1);
    for (int x = run; x < width; ++x) b.set(x, y + 2, 1);
    y += 4;
  }
  return b;
}

std::vector<int> OneTo(int n) {
  std::vector<int> all;
  for (int i = 1; i <= n; ++i) all.push_back(i);
  return all;
}

// Pixels alternating along rows and down columns: every change one pixel off the row above's,
// vertical modes VR1 and VL1 across the row.
Bitmap Checkerboard(int width, int height) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.set(x, y, static_cast<uint8_t>((x + y) & 1));
  return b;
}

// Bands of stripes four pixels wide every sixteen, moved by -3 to 3 pixels a row: every
// vertical mode from VL3 to VR3, band by band.
Bitmap SlantedStripes(int width) {
  Bitmap b(width, 7 * 8);
  for (int shift = -3; shift <= 3; ++shift) {
    for (int r = 0; r < 8; ++r) {
      const int y = (shift + 3) * 8 + r;
      for (int x = 0; x < width; ++x) b.set(x, y, ((x - shift * y) % 16 + 16) % 16 < 4);
    }
  }
  return b;
}

// Short runs under rows without them (pass mode over each), the rows below holding a run of
// their own further on, so that passes come before other modes and after them.
Bitmap Passes(int width) {
  Bitmap b(width, 40);
  for (int y = 0; y < b.height; y += 2) {
    for (int x = 5 + y % 7; x + 3 <= width; x += 9)
      for (int i = 0; i < 3; ++i) b.set(x + i, y, 1);
    for (int x = width / 2 + y; x < width / 2 + y + 10 && x < width; ++x) b.set(x, y + 1, 1);
  }
  return b;
}

// Noise with a fixed seed: `percent` of the pixels ink, each ink pixel one of the nonzero
// bytes in `inks`.
Bitmap Noise(int width, int height, int percent, unsigned seed,
             const std::vector<uint8_t>& inks = {1}) {
  std::mt19937 random(seed);
  Bitmap b(width, height);
  for (uint8_t& p : b.pixels)
    if (static_cast<int>(random() % 100) < percent) p = inks[random() % inks.size()];
  return b;
}

// A reviewed chart screen of the report program (tests/report/pictures/): the framebuffer.
Bitmap Frame(const std::string& name) {
  const auto png = ReadPng(std::string(SPC_SOURCE_DIR) + "/tests/report/pictures/" + name);
  EXPECT_TRUE(png) << name;
  if (!png) return Bitmap(640, 200);
  Bitmap frame(png->width, png->height);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) frame.set(x, y, png->At(x, y) != 0);
  return frame;
}

// The chart stretched as spc-print draws it.
Bitmap Chart(const std::string& name) {
  return AsShownOnScreen(Frame(name));
}

// A PNG black on white as a picture, a black pixel 1.
Bitmap OfPng(const RgbImage& png) {
  Bitmap b(png.width, png.height);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) b.set(x, y, png.At(x, y) == 0);
  return b;
}

struct Case {
  std::string name;
  Bitmap picture;
};

std::vector<Case> Pictures() {
  std::vector<Case> cases = {
      {"all white", Bitmap(640, 480)},
      {"all black", Filled(640, 480)},
      {"a dot at the top left", Dot(640, 480, 0, 0)},
      {"a dot at the top right", Dot(640, 480, 639, 0)},
      {"a dot at the bottom left", Dot(640, 480, 0, 479)},
      {"a dot at the bottom right", Dot(640, 480, 639, 479)},
      {"every run length up to the width", Runs(640, OneTo(640))},
      {"runs past the colour's own make-up codes",
       Runs(3000, {1728, 1791, 1792, 2559, 2560, 2623, 2624, 2687, 3000})},
      {"alternating pixels", Checkerboard(640, 480)},
      {"alternating pixels, an odd width", Checkerboard(641, 5)},
      {"stripes moved by each vertical step", SlantedStripes(640)},
      {"short runs passed over", Passes(640)},
      {"noise, half ink", Noise(640, 480, 50, 1)},
      {"noise, sparse", Noise(640, 480, 3, 2)},
      {"noise, ink of any nonzero byte", Noise(640, 48, 50, 3, {1, 2, 0x7F, 0x80, 0xFF})},
      {"noise, rows repeated as a stretched screen", AsShownOnScreen(Noise(640, 200, 20, 4))},
      {"widths about a word of pixels", Noise(63, 9, 50, 5)},
      {"widths about a word of pixels", Noise(64, 9, 50, 6)},
      {"widths about a word of pixels", Noise(65, 9, 50, 7)},
      {"one pixel", Filled(1, 1)},
      {"one column", Noise(1, 30, 50, 8)},
      {"the textbook chart", Chart("chart_textbook_640.png")},
      {"the monochrome display's chart", Chart("chart_stored_limits_720.png")},
  };
  for (int run : {63, 64, 127, 128, 639, 640}) {
    cases.push_back({"runs of " + std::to_string(run), Runs(640, {run})});
  }
  return cases;
}

// Whether the data ends as its parameters say: the end-of-facsimile block (two end-of-line
// codes, eleven zeros and a one each) and fewer than eight zero bits to the byte's end.
// poppler stops after the rows it was told of, and does not look.
bool EndsWithEndOfBlock(const std::string& data) {
  uint64_t last = 0;  // the last eight bytes, the last lowest
  for (size_t i = data.size() >= 8 ? data.size() - 8 : 0; i < data.size(); ++i)
    last = last << 8 | static_cast<uint8_t>(data[i]);
  if (last == 0) return false;
  const int padding = std::countr_zero(last);
  return padding < 8 && (last >> padding & 0xFFFFFF) == 0x001001;
}

// Where two pictures differ: empty when they are the same.
std::string Difference(const Bitmap& want, const Bitmap& got) {
  if (want.width != got.width || want.height != got.height) {
    return "a picture of " + std::to_string(got.width) + " x " + std::to_string(got.height);
  }
  int differ = 0, first = -1;
  for (size_t i = 0; i < want.pixels.size(); ++i) {
    if ((want.pixels[i] != 0) == (got.pixels[i] != 0)) continue;
    if (differ++ == 0) first = static_cast<int>(i);
  }
  if (differ == 0) return "";
  std::ostringstream s;
  s << differ << " pixels differ, the first at (" << first % want.width << ", "
    << first / want.width << ")";
  return s.str();
}

void RunCommand(const std::string& command) {
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

class Group4Pdf : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A PDF page with the picture on it, drawn as spc-print draws it (the pixels black on white
  // in an RGB surface, the nearest pixel at each point) at `scale` points a pixel, away from
  // the page's edges by a fraction of a point; with the Group 4 data attached when asked.
  std::string WritePdf(const Bitmap& picture, bool group4, double scale = 1, double margin = 0) {
    const std::string path = dir + "/page" + std::to_string(++pdfs) + ".pdf";
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < picture.height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(stride) * y);
      for (int x = 0; x < picture.width; ++x) row[x] = picture.at(x, y) ? 0x000000 : 0xFFFFFF;
    }
    cairo_surface_mark_dirty(image);
    std::string coded, parameters;
    if (group4) {
      coded = EncodeGroup4(picture);
      parameters = Group4Parameters(picture);
      cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_CCITT_FAX,
                                  reinterpret_cast<const unsigned char*>(coded.data()),
                                  coded.size(), nullptr, nullptr);
      cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_CCITT_FAX_PARAMS,
                                  reinterpret_cast<const unsigned char*>(parameters.data()),
                                  parameters.size(), nullptr, nullptr);
    }
    cairo_surface_t* pdf = cairo_pdf_surface_create(
        path.c_str(), picture.width * scale + 2 * margin, picture.height * scale + 2 * margin);
    cairo_t* cr = cairo_create(pdf);
    cairo_translate(cr, margin, margin);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, picture.width, picture.height);
    cairo_fill(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    EXPECT_EQ(cairo_surface_status(pdf), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(pdf);
    cairo_surface_destroy(image);  // after the PDF is written: the data lives as long
    return path;
  }

  // The n-th image of the PDF as poppler decodes it, a black pixel 1.
  std::optional<Bitmap> Decoded(const std::string& pdf, int n = 0) {
    const std::string root = pdf + "-image";
    RunCommand("pdfimages -png '" + pdf + "' '" + root + "'");
    const std::string number = std::to_string(n);
    const auto png = ReadPng(root + "-" + std::string(3 - std::min<size_t>(3, number.size()), '0') +
                             number + ".png");
    if (!png) return std::nullopt;
    return OfPng(*png);
  }

  // The page as pdftoppm shows it at 72 dots an inch, in grey.
  std::string Rendered(const std::string& pdf) {
    RunCommand("pdftoppm -r 72 -gray -singlefile '" + pdf + "' '" + pdf + "'");
    return ReadHostFile(pdf + ".pgm");
  }

  std::string dir = MakeScratchDir();
  int pdfs = 0;
};

TEST_F(Group4Pdf, PopplerDecodesEveryPictureAsItWasDrawn) {
  for (const Case& c : Pictures()) {
    SCOPED_TRACE(c.name + " (" + std::to_string(c.picture.width) + " x " +
                 std::to_string(c.picture.height) + ")");
    const std::string pdf = WritePdf(c.picture, /*group4=*/true);
    ASSERT_NE(ReadHostFile(pdf).find("/CCITTFaxDecode"), std::string::npos)
        << "cairo embedded the pixels, not the Group 4 data";
    const std::optional<Bitmap> decoded = Decoded(pdf);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(Difference(c.picture, *decoded), "");
    EXPECT_TRUE(EndsWithEndOfBlock(EncodeGroup4(c.picture)));
  }
}

TEST_F(Group4Pdf, APageLooksAsItDidWithThePixelsDeflated) {
  // At a scale and place of the picture that are no whole numbers of device pixels, as on
  // a printed sheet, so that any difference in how the image is drawn shows too.
  const Case cases[] = {
      {"the textbook chart", Chart("chart_textbook_640.png")},
      {"the monochrome display's chart", Chart("chart_stored_limits_720.png")},
      {"alternating pixels", Checkerboard(320, 240)},
      {"noise", Noise(320, 240, 30, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string deflated = Rendered(WritePdf(c.picture, false, 1.1, 36.4));
    const std::string coded = Rendered(WritePdf(c.picture, true, 1.1, 36.4));
    ASSERT_FALSE(deflated.empty());
    EXPECT_TRUE(coded == deflated) << "the pages differ";
  }
}

TEST(Group4CodeTables, EachColourIsACompletePrefixCode) {
  struct Colour {
    const char* name;
    const FaxCode* terminating;
    const FaxCode* make_up;
  };
  for (const Colour& c : {Colour{"white", kWhiteTerminatingCodes, kWhiteMakeUpCodes},
                          Colour{"black", kBlackTerminatingCodes, kBlackMakeUpCodes}}) {
    SCOPED_TRACE(c.name);
    std::vector<FaxCode> codes(c.terminating, c.terminating + 64);
    codes.insert(codes.end(), c.make_up, c.make_up + 27);
    codes.insert(codes.end(), kSharedMakeUpCodes, kSharedMakeUpCodes + 13);
    // Kraft's sum in units of 2^-13, the longest code's length. Eight zeros begin only the
    // end-of-line code: the words of a colour take all the rest of the code space.
    int sum = 0;
    for (const FaxCode& code : codes) {
      ASSERT_GE(code.length, 2);
      ASSERT_LE(code.length, 13);
      EXPECT_LT(code.bits, 1u << code.length);
      if (code.length >= 8) {
        EXPECT_NE(code.bits >> (code.length - 8), 0) << code.bits;
      }
      sum += 1 << (13 - code.length);
    }
    EXPECT_EQ(sum, (1 << 13) - (1 << 5));
    for (size_t i = 0; i < codes.size(); ++i) {
      for (size_t j = 0; j < codes.size(); ++j) {
        const FaxCode &a = codes[i], &b = codes[j];
        if (i == j || a.length > b.length) continue;
        EXPECT_NE(b.bits >> (b.length - a.length), a.bits) << "code " << i << " begins code " << j;
      }
    }
  }
}

TEST_F(Group4Pdf, SpcPrintEmbedsEachPictureAsThePngBesideThePdf) {
  const std::string settings = dir + "/PRINTER";
  std::ofstream(settings) << "FOLDER=" << dir << "/PRINTS\n";
  HostPrinter p(settings, PrintRenderer(), /*wait=*/true);
  p.PrintScreen(Frame("chart_textbook_640.png"));
  p.Write("HEADING\r\n");
  p.PrintReportPicture(Frame("chart_stored_limits_720.png"));
  p.Write("\x0c");
  p.EndJob();
  const std::string base = dir + "/PRINTS/PRINT-0001";
  const std::string pdf = ReadHostFile(base + ".PDF");
  ASSERT_FALSE(pdf.empty());
  size_t coded = 0;
  for (size_t at = pdf.find("/CCITTFaxDecode"); at != std::string::npos;
       at = pdf.find("/CCITTFaxDecode", at + 1))
    ++coded;
  EXPECT_EQ(coded, 2u) << "each picture embedded as Group 4";
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE("picture " + std::to_string(n + 1));
    const auto png = ReadPng(base + "-" + std::to_string(n + 1) + ".PNG");
    ASSERT_TRUE(png);
    const std::optional<Bitmap> decoded = Decoded(base + ".PDF", n);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(Difference(OfPng(*png), *decoded), "");
  }
}

}  // namespace
}  // namespace spc::test

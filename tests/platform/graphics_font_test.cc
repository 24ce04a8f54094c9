#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console_font.h"

namespace spc {
namespace {

// A PSF1 font of 256 glyphs two rows high: glyph g has rows g and 0xFF - g; its table maps
// glyph 0 to 'A' and U+00C1, glyph 1 to U+2500 with the sequence 'B' + U+0301 after it.
std::string Psf1Font() {
  std::string b = {0x36, 0x04, 0x02, 0x02};
  for (int g = 0; g < 256; ++g) {
    b += static_cast<char>(g);
    b += static_cast<char>(0xFF - g);
  }
  auto u16 = [&](uint16_t u) {
    b += static_cast<char>(u & 0xFF);
    b += static_cast<char>(u >> 8);
  };
  u16('A');
  u16(0x00C1);
  u16(0xFFFF);
  u16(0x2500);
  u16(0xFFFE);
  u16('B');
  u16(0x0301);
  u16(0xFFFF);
  for (int g = 2; g < 256; ++g) u16(0xFFFF);
  return b;
}

void Le32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i) & 0xFF);
}

// A PSF2 font of three glyphs, ten points wide (two bytes a row) and three rows high.
std::string Psf2Font() {
  std::string b = {'\x72', '\xB5', '\x4A', '\x86'};
  Le32(b, 0);   // version
  Le32(b, 32);  // header size
  Le32(b, 1);   // has a table
  Le32(b, 3);   // glyphs
  Le32(b, 6);   // bytes a glyph
  Le32(b, 3);   // height
  Le32(b, 10);  // width
  const unsigned char glyphs[18] = {0x80, 0x40, 0,    0, 0, 0, 0xFF, 0xC0, 0,
                                    0,    0xFF, 0xC0, 0, 0, 0, 0,    0,    0x40};
  b.append(reinterpret_cast<const char*>(glyphs), sizeof glyphs);
  b += "A\xFF";
  b += "\xE2\x94\x80\xFE"
       "B\xCC\x81\xFF";     // U+2500, then the sequence B + U+0301
  b += "\xE2\x96\xB6\xFF";  // U+25B6
  return b;
}

TEST(ConsoleFont, ReadsPsf1WithItsUnicodeTable) {
  std::string error;
  std::optional<ConsoleFont> f = ConsoleFont::Parse(Psf1Font(), error);
  ASSERT_TRUE(f) << error;
  EXPECT_EQ(f->width(), 8);
  EXPECT_EQ(f->height(), 2);
  EXPECT_EQ(f->glyph_count(), 256);
  EXPECT_EQ(f->GlyphOf('A'), 0);
  EXPECT_EQ(f->GlyphOf(0x00C1), 0);
  EXPECT_EQ(f->GlyphOf(0x2500), 1);
  EXPECT_EQ(f->GlyphOf('B'), std::nullopt);  // only part of a sequence
  EXPECT_EQ(f->GlyphOf(0x0301), std::nullopt);
  // Glyph 3: rows 0x03 and 0xFC.
  EXPECT_TRUE(f->Pixel(3, 7, 0));
  EXPECT_FALSE(f->Pixel(3, 5, 0));
  EXPECT_TRUE(f->Pixel(3, 0, 1));
  EXPECT_FALSE(f->Pixel(3, 6, 1));
}

TEST(ConsoleFont, ReadsPsf2RowsWiderThanAByte) {
  std::string error;
  std::optional<ConsoleFont> f = ConsoleFont::Parse(Psf2Font(), error);
  ASSERT_TRUE(f) << error;
  EXPECT_EQ(f->width(), 10);
  EXPECT_EQ(f->height(), 3);
  EXPECT_EQ(f->GlyphOf('A'), 0);
  EXPECT_EQ(f->GlyphOf(0x2500), 1);
  EXPECT_EQ(f->GlyphOf(0x25B6), 2);
  EXPECT_EQ(f->GlyphOf('B'), std::nullopt);
  EXPECT_TRUE(f->Pixel(0, 0, 0));
  EXPECT_TRUE(f->Pixel(0, 9, 0));  // the second byte of the row
  EXPECT_FALSE(f->Pixel(0, 1, 0));
  EXPECT_TRUE(f->Pixel(1, 9, 0));
  EXPECT_FALSE(f->Pixel(1, 0, 1));
  EXPECT_TRUE(f->Pixel(2, 9, 2));
  EXPECT_FALSE(f->Pixel(2, 10, 2));  // outside the glyph
}

TEST(ConsoleFont, RefusesBrokenFiles) {
  struct Case {
    std::string name;
    std::string bytes;
  };
  const std::string psf1 = Psf1Font(), psf2 = Psf2Font();
  std::string bad_header = psf2;
  bad_header[20] = 7;  // bytes a glyph that do not fit width and height
  for (const Case& c : std::vector<Case>{{"empty", ""},
                                         {"not a font", "hello, world"},
                                         {"psf1 cut in its glyphs", psf1.substr(0, 300)},
                                         {"psf2 cut in its glyphs", psf2.substr(0, 40)},
                                         {"psf2 header", bad_header}}) {
    std::string error;
    EXPECT_FALSE(ConsoleFont::Parse(c.bytes, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(ConsoleFont, LoadsGzipCompressedFiles) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "spc-font-test.psf.gz").string();
  const std::string bytes = Psf1Font();
  gzFile out = gzopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(out);
  std::string error;
  std::optional<ConsoleFont> f = ConsoleFont::Load(path, error);
  std::filesystem::remove(path);
  ASSERT_TRUE(f) << error;
  EXPECT_EQ(f->GlyphOf(0x2500), 1);
  EXPECT_FALSE(ConsoleFont::Load(path, error));
  EXPECT_NE(error.find(path), std::string::npos);
}

TEST(Cp437Glyphs, EachCharacterFromTheFirstFontThatHasIt) {
  std::string error;
  ConsoleFont narrow = *ConsoleFont::Parse(Psf1Font(), error);
  ConsoleFont wide = *ConsoleFont::Parse(Psf2Font(), error);
  std::string other = Psf1Font();
  other[3] = 1;  // one row high: another cell height
  ConsoleFont short_font =
      *ConsoleFont::Parse(other.substr(0, 4 + 256) + std::string(600, '\xFF'), error);
  Cp437Glyphs g = BuildCp437Glyphs({short_font, narrow}, 2);
  EXPECT_EQ(g.Row('A', 0), 0x00);  // glyph 0 of the two-row font
  EXPECT_EQ(g.Row('A', 1), 0xFF);
  EXPECT_EQ(g.Row(0xC4, 0), 0x01);  // U+2500 is glyph 1
  EXPECT_EQ(g.Row(0xC4, 1), 0xFE);
  EXPECT_EQ(g.Row('Z', 0), 0x00);  // in no font: blank
  EXPECT_EQ(g.Row('Z', 1), 0x00);
  // Fonts wider than a cell's eight points are passed over.
  EXPECT_EQ(BuildCp437Glyphs({wide}, 3).Row('A', 0), 0x00);
}

TEST(Cp437Glyphs, AGlyphOfItsOwnWinsOverALookAlike) {
  // The first font shows the double corner with the single corner's glyph 1.
  std::string lookalike = Psf1Font();
  const size_t table = 4 + 256 * 2;
  std::string t;
  auto u16 = [&](uint16_t u) {
    t += static_cast<char>(u & 0xFF);
    t += static_cast<char>(u >> 8);
  };
  u16(0xFFFF);
  u16(0x250C);
  u16(0x2554);
  u16(0xFFFF);
  u16(0x2500);
  u16(0xFFFF);
  for (int g = 3; g < 256; ++g) u16(0xFFFF);
  lookalike = lookalike.substr(0, table) + t;
  std::string own = Psf1Font().substr(0, table);
  t.clear();
  for (int g = 0; g < 5; ++g) u16(0xFFFF);
  u16(0x2554);  // glyph 5
  u16(0xFFFF);
  for (int g = 6; g < 256; ++g) u16(0xFFFF);
  own += t;
  std::string error;
  const ConsoleFont first = *ConsoleFont::Parse(lookalike, error);
  const ConsoleFont second = *ConsoleFont::Parse(own, error);
  const Cp437Glyphs g = BuildCp437Glyphs({first, second}, 2);
  EXPECT_EQ(g.Row(0xDA, 0), 0x01);  // the single corner from the first font
  EXPECT_EQ(g.Row(0xC9, 0), 0x05);  // the double corner from the second
  EXPECT_EQ(g.Row(0xC4, 0), 0x02);
  // With no font of its own, the look-alike is better than a blank.
  EXPECT_EQ(BuildCp437Glyphs({first}, 2).Row(0xC9, 0), 0x01);
}

TEST(Cp437Glyphs, InstalledFontsDrawDoubleLinesDouble) {
  for (int height : {8, 14}) {
    const Cp437Glyphs& g = Cp437GlyphsFor(height);
    const std::pair<uint8_t, uint8_t> pairs[] = {
        {0xC9, 0xDA}, {0xCD, 0xC4}, {0xBA, 0xB3}, {0xCE, 0xC5}};
    for (auto [twin, single] : pairs) {
      bool differ = false;
      for (int r = 0; r < height; ++r) differ |= g.Row(twin, r) != g.Row(single, r);
      EXPECT_TRUE(differ) << static_cast<int>(twin) << " in the " << height << "-row font";
    }
  }
}

TEST(Cp437Glyphs, InstalledFontsCoverTheLineAndBlockCharacters) {
  for (int height : {8, 14}) {
    const Cp437Glyphs& g = Cp437GlyphsFor(height);
    ASSERT_EQ(g.height, height);
    for (int ch = 0xB0; ch <= 0xDF; ++ch) {
      int lit = 0;
      for (int r = 0; r < height; ++r) lit += g.Row(static_cast<uint8_t>(ch), r) != 0;
      EXPECT_GT(lit, 0) << "character " << ch << " in the " << height << "-row font";
    }
    // The triangles of bytes 16 and 17 come from their look-alike characters.
    int lit = 0;
    for (int r = 0; r < height; ++r) lit += g.Row(16, r) != 0 && g.Row(17, r) != 0;
    EXPECT_GT(lit, 0) << height;
    for (int r = 0; r < height; ++r) EXPECT_EQ(g.Row(' ', r), 0);
  }
}

}  // namespace
}  // namespace spc

namespace spc {
namespace {

// The decoded glyphs kept between program starts: used only while made from the same fonts
// as they are now, whole.
class GlyphCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir =
        std::filesystem::temp_directory_path() / ("spc-glyph-cache-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    font = (dir / "font.psf.gz").string();
    gzFile out = gzopen(font.c_str(), "wb");
    const std::string bytes = Psf1Font();
    gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(out);
    cache = (dir / "cache" / "spc" / "glyphs").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  std::string font, cache;
};

TEST_F(GlyphCacheTest, IsUsedOnlyForTheFontsItWasMadeFrom) {
  const Cp437Glyphs decoded = LoadCp437Glyphs({font}, 2, std::nullopt);
  ASSERT_EQ(decoded.Row('A', 0), 0x00);  // glyph 0
  ASSERT_EQ(decoded.Row('A', 1), 0xFF);
  EXPECT_EQ(LoadCp437Glyphs({font}, 2, cache).rows, decoded.rows) << "made and written";
  ASSERT_TRUE(std::filesystem::exists(cache));

  // A cache of other glyphs for the same fonts as they are: it is what is used.
  Cp437Glyphs marked = decoded;
  marked.rows[0] = 0x5A;
  const std::vector<FontStamp> stamps = {StampOf(font)};
  auto write_cache = [&](const std::string& bytes) {
    std::filesystem::remove(cache);
    FILE* f = std::fopen(cache.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  write_cache(EncodeGlyphCache(stamps, marked));
  EXPECT_EQ(LoadCp437Glyphs({font}, 2, cache).rows[0], 0x5A);

  const std::string good = EncodeGlyphCache(stamps, marked);
  FontStamp other_path = stamps[0], other_size = stamps[0], other_time = stamps[0],
            other_inode = stamps[0], missing = stamps[0];
  other_path.path += "x";
  other_size.size += 1;
  other_time.mtime_ns += 1;
  other_inode.inode += 1;
  missing.size = -1;
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string damaged = good;
  damaged[damaged.size() - 10] ^= 1;
  const Case stale[] = {
      {"another font file", EncodeGlyphCache({other_path}, marked)},
      {"a font of another size", EncodeGlyphCache({other_size}, marked)},
      {"a font changed since", EncodeGlyphCache({other_time}, marked)},
      {"a font file put in its place", EncodeGlyphCache({other_inode}, marked)},
      {"a font that was missing", EncodeGlyphCache({missing}, marked)},
      {"one font more", EncodeGlyphCache({stamps[0], stamps[0]}, marked)},
      {"a damaged byte", damaged},
      {"cut short", good.substr(0, good.size() - 1)},
      {"empty", ""},
  };
  for (const Case& c : stale) {
    EXPECT_FALSE(DecodeGlyphCache(c.bytes, stamps, 2)) << c.what;
    write_cache(c.bytes);
    EXPECT_EQ(LoadCp437Glyphs({font}, 2, cache).rows, decoded.rows) << c.what;
    // ... and the cache is made anew.
    EXPECT_EQ(LoadCp437Glyphs({font}, 2, cache).rows, decoded.rows) << c.what;
  }
  EXPECT_FALSE(DecodeGlyphCache(good, stamps, 14)) << "another cell height";

  // The font file rewritten: the cache made before is not used.
  write_cache(EncodeGlyphCache(stamps, marked));
  std::filesystem::last_write_time(
      font, std::filesystem::last_write_time(font) + std::chrono::seconds(1));
  EXPECT_EQ(LoadCp437Glyphs({font}, 2, cache).rows, decoded.rows);
}

TEST_F(GlyphCacheTest, AGlyphCacheThatIsALinkIsNotRead) {
  Cp437Glyphs marked = LoadCp437Glyphs({font}, 2, std::nullopt);
  marked.rows[0] = 0x5A;
  const std::string elsewhere = (dir / "elsewhere").string();
  FILE* f = std::fopen(elsewhere.c_str(), "wb");
  const std::string bytes = EncodeGlyphCache({StampOf(font)}, marked);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  std::filesystem::create_directories(std::filesystem::path(cache).parent_path());
  std::filesystem::create_symlink(elsewhere, cache);
  EXPECT_NE(LoadCp437Glyphs({font}, 2, cache).rows[0], 0x5A);
}

}  // namespace
}  // namespace spc

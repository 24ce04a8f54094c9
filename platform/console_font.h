// Glyphs of the PC's character set for the graphics modes, read at run time from the console
// fonts (PSF, gzip-compressed) that the system's console-setup package installs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace spc {

// Where the console fonts are installed.
inline constexpr const char* kConsoleFontDir = "/usr/share/consolefonts";

// One console font in PSF version 1 or 2, with its table from Unicode to glyphs.
class ConsoleFont {
 public:
  // Decodes the bytes of a font file (already uncompressed); on failure nothing, with the
  // reason in error.
  static std::optional<ConsoleFont> Parse(std::string_view bytes, std::string& error);
  // Reads a font file, gzip-compressed or not.
  static std::optional<ConsoleFont> Load(const std::string& path, std::string& error);

  int width() const { return width_; }
  int height() const { return height_; }
  int glyph_count() const { return count_; }
  // The glyph that shows a Unicode character; none when the font has no such glyph.
  std::optional<int> GlyphOf(char32_t ch) const;
  // Whether point (x, y) of a glyph is set.
  bool Pixel(int glyph, int x, int y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  int count_ = 0;
  int row_bytes_ = 0;
  std::vector<uint8_t> glyphs_;
  std::unordered_map<char32_t, int> unicode_;
};

// The 256 characters of code page 437 in one cell height, eight points wide: row r of
// character ch is rows[ch * height + r], bit 7 the leftmost point.
struct Cp437Glyphs {
  int height = 0;
  std::vector<uint8_t> rows;
  uint8_t Row(uint8_t ch, int r) const { return rows[static_cast<size_t>(ch) * height + r]; }
};

// Takes each character from the first of the fonts that has a glyph of its own for it, else
// from the first that shows it with a look-alike's glyph (fonts of another height or wider
// than eight points are passed over); a character none has stays blank.
Cp437Glyphs BuildCp437Glyphs(const std::vector<ConsoleFont>& fonts, int height);

// A font file as it is on disk, to tell whether glyphs decoded from it are still its own.
struct FontStamp {
  std::string path;
  int64_t size = -1;  // -1: no such file
  int64_t mtime_ns = 0;
  uint64_t inode = 0;
  bool operator==(const FontStamp&) const = default;
};
FontStamp StampOf(const std::string& path);

// The glyphs decoded from fonts, as kept in the glyph cache: "SPCGLYPHS1", the height, the
// stamps of the font files in their order, the rows, and a 32-bit check of all that.
std::string EncodeGlyphCache(const std::vector<FontStamp>& fonts, const Cp437Glyphs& glyphs);
// The glyphs of a cache made from exactly `fonts` as they are now, at `height`; none for a
// cache of other fonts, of a font changed since, or that does not decode whole.
std::optional<Cp437Glyphs> DecodeGlyphCache(std::string_view bytes,
                                            const std::vector<FontStamp>& fonts, int height);

// The glyphs of `height` from the font files (BuildCp437Glyphs), through the cache file
// `cache` (none: no cache): taken from it while it was made from these files as they are,
// else decoded and the cache written anew.
Cp437Glyphs LoadCp437Glyphs(const std::vector<std::string>& font_files, int height,
                            const std::optional<std::string>& cache);

// The glyphs of a cell height of the graphics modes (8 or 14) from kConsoleFontDir, on first
// use and kept, through a cache in the user's cache folder ($XDG_CACHE_HOME or ~/.cache,
// spc/) so that a program start reads one small file instead of inflating and decoding the
// fonts. Without the font files every character is blank.
const Cp437Glyphs& Cp437GlyphsFor(int height);

}  // namespace spc

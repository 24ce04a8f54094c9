/*
 * Reads PSF console fonts and merges them into 256 one-byte-wide glyphs in CP437 order, keeping
 * the result in memory and in a cache file. A request for a height goes through a mutex-guarded
 * table; the first one for each height tries the cache file, which counts only while the stamps of
 * the font files still match. Otherwise each font is unpacked and parsed, the best glyph for each
 * byte is picked across the fonts, and the cache is written again. Fonts and caches that cannot be
 * read are passed over without a message, so the worst outcome is blank glyphs. The order of the
 * font list matters: earlier fonts win.
 */
#include "platform/console_font.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/cp437.h"
#include "platform/little_endian.h"

namespace spc {
namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTable = 0x02;
constexpr uint16_t kPsf1Separator = 0xFFFF;
constexpr uint16_t kPsf1StartSequence = 0xFFFE;

constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2HasTable = 0x01;
constexpr size_t kPsf2HeaderSize = 32;
// Neither 0xFF nor 0xFE occurs in UTF-8, so one byte is enough to tell these marks from a
// character.
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2StartSequence = 0xFE;

// The caller makes sure that four bytes stand at `at`; Parse checks for the 32-byte header first.
// Each byte goes through uint8_t because a signed char of 0x80 or more would spread its sign over
// the higher bits.
uint32_t Le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// Decodes one UTF-8 character at b[i]; advances i. Nothing for a broken sequence.
std::optional<char32_t> NextUtf8(std::string_view b, size_t& i) {
  const auto lead = static_cast<uint8_t>(b[i]);
  int len = lead < 0x80         ? 1
            : (lead >> 5) == 6  ? 2
            : (lead >> 4) == 14 ? 3
            : (lead >> 3) == 30 ? 4
                                : 0;
  // A stray continuation byte, or a character cut off by the end, costs one byte: `i` moves on
  // even here, so the caller's loop ends and picks up at the next lead byte.
  if (len == 0 || i + len > b.size()) {
    ++i;
    return std::nullopt;
  }
  // The mask drops the length bits of the lead byte. E2 96 B6: 0xE2 & 0x0F is 2, then 2 << 6 |
  // 0x16 is 0x96, then 0x96 << 6 | 0x36 is 0x25B6.
  char32_t ch = len == 1 ? lead : lead & (0x7F >> len);
  for (int k = 1; k < len; ++k) ch = ch << 6 | (static_cast<uint8_t>(b[i + k]) & 0x3F);
  i += len;
  return ch;
}

// The characters that CP437 bytes stand for where a font may have only a look-alike.
std::optional<char32_t> Cp437Alternative(uint8_t byte) {
  // Asked when the font lacks the character that Cp437ToUnicode gives, so a font with the exact
  // one keeps it.
  switch (byte) {
    case 16:
      return U'\u25B6';  // black right-pointing triangle
    case 17:
      return U'\u25C0';
    case 255:
      return U' ';  // no-break space
    default:
      return std::nullopt;
  }
}

}  // namespace

// The magic bytes choose between the two formats; both branches fill in the same fields and leave
// `table` just past the glyphs, where the character table starts. On failure `error` says why; on
// success it is left alone.
std::optional<ConsoleFont> ConsoleFont::Parse(std::string_view b, std::string& error) {
  ConsoleFont f;
  size_t table = 0;
  bool has_table = false;
  bool psf1 = false;
  if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == kPsf1Magic[0] &&
      static_cast<uint8_t>(b[1]) == kPsf1Magic[1]) {
    psf1 = true;
    const auto mode = static_cast<uint8_t>(b[2]);
    f.width_ = 8;
    f.height_ = static_cast<uint8_t>(b[3]);
    f.count_ = mode & kPsf1Mode512 ? 512 : 256;
    f.row_bytes_ = 1;
    has_table = mode & kPsf1ModeHasTable;
    // A glyph takes one byte a row here: 256 glyphs of 14 rows are 3584 bytes, so their table
    // starts at 3588.
    const size_t size = static_cast<size_t>(f.count_) * f.height_;
    if (b.size() < 4 + size) {
      error = "the font file is cut short";
      return std::nullopt;
    }
    f.glyphs_.assign(b.begin() + 4, b.begin() + 4 + size);
    table = 4 + size;
  } else if (b.size() >= kPsf2HeaderSize && static_cast<uint8_t>(b[0]) == kPsf2Magic[0] &&
             static_cast<uint8_t>(b[1]) == kPsf2Magic[1] &&
             static_cast<uint8_t>(b[2]) == kPsf2Magic[2] &&
             static_cast<uint8_t>(b[3]) == kPsf2Magic[3]) {
    const uint32_t header = Le32(b, 8), flags = Le32(b, 12), count = Le32(b, 16),
                   glyph_bytes = Le32(b, 20), height = Le32(b, 24), width = Le32(b, 28);
    // These limits also keep the sizes below small: at most 65536 glyphs of 8 * 64 bytes, and
    // values that fit an int. An 8 by 14 glyph must give (8 + 7) / 8 * 14 = 14 bytes.
    if (width == 0 || height == 0 || count == 0 || width > 64 || height > 64 || count > 65536 ||
        glyph_bytes != (width + 7) / 8 * height) {
      error = "the font header is not sound";
      return std::nullopt;
    }
    f.width_ = static_cast<int>(width);
    f.height_ = static_cast<int>(height);
    f.count_ = static_cast<int>(count);
    f.row_bytes_ = static_cast<int>((width + 7) / 8);
    has_table = flags & kPsf2HasTable;
    const size_t size = static_cast<size_t>(count) * glyph_bytes;
    // The order counts: b.size() - header is unsigned and would wrap to a huge number if the
    // header were longer than the file. The glyphs start where the header says it ends, which may
    // be past byte 32.
    if (header < kPsf2HeaderSize || b.size() < header || b.size() - header < size) {
      error = "the font file is cut short";
      return std::nullopt;
    }
    f.glyphs_.assign(b.begin() + header, b.begin() + header + size);
    table = header + size;
  } else {
    error = "not a PSF console font";
    return std::nullopt;
  }
  if (!has_table) {
    // Without a table the glyphs stand in their own positions.
    for (int g = 0; g < f.count_; ++g) f.unicode_.emplace(static_cast<char32_t>(g), g);
    return f;
  }
  // Per glyph: its characters, then optionally sequences of combining characters, then the
  // separator. Only single characters map to a glyph; sequences are passed over.
  size_t i = table;
  // A table that ends early is no error: the remaining glyphs simply have no characters.
  for (int g = 0; g < f.count_ && i < b.size(); ++g) {
    bool in_sequence = false;
    if (psf1) {
      for (; i + 1 < b.size(); i += 2) {
        const uint16_t u =
            static_cast<uint16_t>(static_cast<uint8_t>(b[i]) | static_cast<uint8_t>(b[i + 1]) << 8);
        if (u == kPsf1Separator) {
          i += 2;
          break;
        }
        // Stays set up to the separator, so everything after the first sequence mark of a glyph is
        // skipped.
        if (u == kPsf1StartSequence) in_sequence = true;
        if (!in_sequence) f.unicode_.emplace(u, g);
      }
    } else {
      while (i < b.size()) {
        const auto byte = static_cast<uint8_t>(b[i]);
        if (byte == kPsf2Separator) {
          ++i;
          break;
        }
        if (byte == kPsf2StartSequence) {
          in_sequence = true;
          ++i;
          continue;
        }
        // Moves `i` by at least one byte, so broken text cannot hold up the loop; it just adds no
        // character.
        std::optional<char32_t> ch = NextUtf8(b, i);
        if (ch && !in_sequence) f.unicode_.emplace(*ch, g);
      }
    }
  }
  return f;
}

std::optional<ConsoleFont> ConsoleFont::Load(const std::string& path, std::string& error) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are
  if (file == nullptr) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  std::string bytes;
  std::array<char, 16384> buf;
  int n = 0;
  // gzread gives 0 at the end and a negative number on an error, so both end the loop and the sign
  // tells them apart afterwards.
  while ((n = gzread(file, buf.data(), static_cast<unsigned>(buf.size()))) > 0) {
    bytes.append(buf.data(), static_cast<size_t>(n));
  }
  const bool failed = n < 0;
  gzclose(file);
  if (failed) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::optional<ConsoleFont> font = Parse(bytes, error);
  if (!font) error = path + ": " + error;
  return font;
}

std::optional<int> ConsoleFont::GlyphOf(char32_t ch) const {
  auto it = unicode_.find(ch);
  if (it == unicode_.end()) return std::nullopt;
  return it->second;
}

// Any place outside the glyph or the font reads as background.
bool ConsoleFont::Pixel(int glyph, int x, int y) const {
  if (glyph < 0 || glyph >= count_ || x < 0 || x >= width_ || y < 0 || y >= height_) return false;
  // Rows are padded to whole bytes, the leftmost pixel highest. Glyph 65, row 3 of an 8 by 14 font
  // is byte 65 * 14 + 3 = 913; in a font 12 wide, x = 9 is bit 0x40 of the row's second byte.
  const size_t at = (static_cast<size_t>(glyph) * height_ + y) * row_bytes_ + x / 8;
  return glyphs_[at] & (0x80 >> (x % 8));
}

// Byte 0, and each byte that no font can show, keeps its blank rows.
Cp437Glyphs BuildCp437Glyphs(const std::vector<ConsoleFont>& fonts, int height) {
  Cp437Glyphs out;
  out.height = height;
  out.rows.assign(static_cast<size_t>(256) * height, 0);
  // A font may map a character it lacks onto the glyph of a look-alike (a double line onto
  // the single one). A glyph that shows several characters of the code page is taken only
  // when no font has one of the character's own.
  struct Pick {
    std::optional<int> glyph;
    bool own = false;
  };
  std::vector<std::array<Pick, 256>> picks(fonts.size());
  for (size_t f = 0; f < fonts.size(); ++f) {
    const ConsoleFont& font = fonts[f];
    // A skipped font keeps its empty picks, so that picks[f] still belongs to fonts[f]. A row of
    // the result is one byte, hence no wider fonts; narrower ones stand at the left.
    if (font.height() != height || font.width() > 8) continue;
    std::map<int, int> uses;
    for (int byte = 1; byte < 256; ++byte) {
      const auto b = static_cast<uint8_t>(byte);
      std::optional<int> glyph = font.GlyphOf(Cp437ToUnicode(b));
      if (!glyph) {
        if (std::optional<char32_t> alt = Cp437Alternative(b)) glyph = font.GlyphOf(*alt);
      }
      picks[f][byte].glyph = glyph;
      if (glyph) ++uses[*glyph];
    }
    // A second pass, since the counts are complete only after all bytes are looked up. If bytes
    // 179 and 186 both lead to glyph 40, uses[40] is 2 and neither has it as its own.
    for (int byte = 1; byte < 256; ++byte) {
      Pick& p = picks[f][byte];
      p.own = p.glyph && uses[*p.glyph] == 1;
    }
  }
  for (int byte = 1; byte < 256; ++byte) {
    std::optional<size_t> from;
    // First round: the earliest font with a glyph of the byte's own. The second round settles for
    // a shared glyph, again from the earliest font that has one.
    for (size_t f = 0; f < fonts.size() && !from; ++f) {
      if (picks[f][byte].own) from = f;
    }
    for (size_t f = 0; f < fonts.size() && !from; ++f) {
      if (picks[f][byte].glyph) from = f;
    }
    if (!from) continue;
    const ConsoleFont& font = fonts[*from];
    const int glyph = *picks[*from][byte].glyph;
    for (int r = 0; r < height; ++r) {
      uint8_t bits = 0;
      for (int x = 0; x < font.width(); ++x) {
        if (font.Pixel(glyph, x, r)) bits |= static_cast<uint8_t>(0x80 >> x);
      }
      out.rows[static_cast<size_t>(byte) * height + r] = bits;
    }
  }
  return out;
}

namespace {

// To be changed along with the layout or the way glyphs are picked: a cache from before would
// otherwise pass all the checks of DecodeGlyphCache.
constexpr std::string_view kCacheMagic = "SPCGLYPHS1";
constexpr size_t kMostCacheBytes = 1 << 16;

void Put64(std::string& out, uint64_t v) {
  PutLittleEndian(out, v, 8);
}

// Takes the number off the front of `in`; when fewer than eight bytes are left, both arguments
// stay as they were.
bool Take64(std::string_view& in, uint64_t& v) {
  if (in.size() < 8) return false;
  v = GetLittleEndian(in, 0, 8);
  in.remove_prefix(8);
  return true;
}

// FNV-1a: enough to tell a damaged file from a whole one.
uint32_t CacheCheck(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (char c : bytes) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

std::optional<std::string> ReadCache(const std::string& path) {
  // A symbolic link as the last part of the path is refused, and a FIFO does not block the open.
  // The checks then look at the open descriptor, so they hold for the very file that is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> bytes;
  // Only a cache of this user's own: glyphs are what the screens are drawn with.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
      static_cast<size_t>(st.st_size) <= kMostCacheBytes) {
    std::string b(static_cast<size_t>(st.st_size), '\0');
    // A short read counts as no cache at all.
    if (::pread(fd, b.data(), b.size(), 0) == static_cast<ssize_t>(b.size())) bytes = std::move(b);
  }
  ::close(fd);
  return bytes;
}

// Written whole under another name and renamed, so that a reader never sees half of it.
void WriteCache(const std::string& path, const std::string& bytes) {
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos) {
    // Makes the folder and its parent, no more levels. The results are ignored, as the folders
    // usually exist and the open below fails if they do not.
    const std::string dir = path.substr(0, slash);
    const size_t parent = dir.find_last_of('/');
    if (parent != std::string::npos) ::mkdir(dir.substr(0, parent).c_str(), 0700);
    ::mkdir(dir.c_str(), 0700);
  }
  // The process number keeps two programs starting together from writing to one name. It lies in
  // the same folder as the target, so the rename replaces the old cache in one step.
  const std::string fresh = path + "." + std::to_string(::getpid());
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool written =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  // The close comes first so that it happens even after a failed write, and because it can itself
  // report a write error. The rename is reached only when both went well.
  if (::close(fd) != 0 || !written || ::rename(fresh.c_str(), path.c_str()) != 0) {
    ::unlink(fresh.c_str());
  }
}

// A variable that is unset, empty or a relative path is passed over; with neither usable there is
// no cache.
std::optional<std::string> CacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/spc";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/spc";
  return std::nullopt;
}

}  // namespace

// A file that cannot be examined keeps the initial values but still gets a stamp, so stamps and
// font files match one to one.
FontStamp StampOf(const std::string& path) {
  FontStamp stamp;
  stamp.path = path;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    stamp.size = st.st_size;
    stamp.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = st.st_ino;
  }
  return stamp;
}

// Layout: magic, a byte each for height and number of fonts, then per font the path's length, the
// path and three 8-byte numbers, then 256 * height rows and a 4-byte check of all before it.
// Height and number must each fit a byte. Height 14 without fonts gives 10 + 2 + 3584 + 4 = 3600
// bytes.
std::string EncodeGlyphCache(const std::vector<FontStamp>& fonts, const Cp437Glyphs& glyphs) {
  std::string out(kCacheMagic);
  out += static_cast<char>(glyphs.height);
  out += static_cast<char>(fonts.size());
  for (const FontStamp& f : fonts) {
    Put64(out, f.path.size());
    out += f.path;
    Put64(out, static_cast<uint64_t>(f.size));
    Put64(out, static_cast<uint64_t>(f.mtime_ns));
    Put64(out, f.inode);
  }
  out.append(glyphs.rows.begin(), glyphs.rows.end());
  const uint32_t check = CacheCheck(out);
  PutLittleEndian(out, check, 4);
  return out;
}

std::optional<Cp437Glyphs> DecodeGlyphCache(std::string_view bytes,
                                            const std::vector<FontStamp>& fonts, int height) {
  // Makes sure of the two bytes read as in[0] and in[1], and keeps the size less 4 from wrapping.
  if (bytes.size() < kCacheMagic.size() + 2 + 4) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  const uint64_t check = GetLittleEndian(bytes, body.size(), 4);
  if (check != CacheCheck(body) || body.substr(0, kCacheMagic.size()) != kCacheMagic) {
    return std::nullopt;
  }
  std::string_view in = body.substr(kCacheMagic.size());
  if (static_cast<uint8_t>(in[0]) != height || static_cast<uint8_t>(in[1]) != fonts.size()) {
    return std::nullopt;
  }
  in.remove_prefix(2);
  for (const FontStamp& f : fonts) {
    uint64_t length = 0, size = 0, mtime = 0, inode = 0;
    // The length must equal that of the expected path before it is used, and the comparison fails
    // if fewer bytes are left, so remove_prefix stays within the view.
    if (!Take64(in, length) || length != f.path.size() || in.substr(0, length) != f.path) {
      return std::nullopt;
    }
    in.remove_prefix(length);
    if (!Take64(in, size) || !Take64(in, mtime) || !Take64(in, inode) ||
        static_cast<int64_t>(size) != f.size || static_cast<int64_t>(mtime) != f.mtime_ns ||
        inode != f.inode) {
      return std::nullopt;
    }
  }
  // What remains must be exactly the glyph rows, so missing or surplus bytes refuse the cache.
  if (in.size() != static_cast<size_t>(256) * height) return std::nullopt;
  Cp437Glyphs glyphs;
  glyphs.height = height;
  glyphs.rows.assign(in.begin(), in.end());
  return glyphs;
}

// Without `cache` no cache file is read or written, and the fonts are parsed on each call.
Cp437Glyphs LoadCp437Glyphs(const std::vector<std::string>& font_files, int height,
                            const std::optional<std::string>& cache) {
  std::vector<FontStamp> stamps;
  if (cache) {
    // Stamped before the fonts are read, so that the comparison at the end can notice a change in
    // between.
    for (const std::string& path : font_files) stamps.push_back(StampOf(path));
    if (std::optional<std::string> bytes = ReadCache(*cache)) {
      if (std::optional<Cp437Glyphs> glyphs = DecodeGlyphCache(*bytes, stamps, height)) {
        return std::move(*glyphs);
      }
    }
  }
  std::vector<ConsoleFont> fonts;
  for (const std::string& path : font_files) {
    std::string error;
    if (std::optional<ConsoleFont> font = ConsoleFont::Load(path, error)) {
      fonts.push_back(std::move(*font));
    }
  }
  Cp437Glyphs glyphs = BuildCp437Glyphs(fonts, height);
  // A font that changed while it was read is stamped anew next time: the cache never names
  // a state of the files it was not made from.
  if (cache) {
    std::vector<FontStamp> after;
    for (const std::string& path : font_files) after.push_back(StampOf(path));
    if (after == stamps) WriteCache(*cache, EncodeGlyphCache(stamps, glyphs));
  }
  return glyphs;
}

const Cp437Glyphs& Cp437GlyphsFor(int height) {
  // The VGA fonts are the PC's own look; the others fill the characters they lack.
  static const std::map<int, std::vector<const char*>> kFontFiles = {
      {8, {"FullGreek-VGA8", "Uni2-VGA8", "Lat15-VGA8"}},
      {14, {"FullGreek-VGA14", "Uni2-VGA14", "FullGreek-Fixed14", "Uni2-Fixed14"}},
  };
  static std::mutex mutex;
  static std::map<int, std::unique_ptr<Cp437Glyphs>> loaded;
  // Held while loading too: a second thread asking for the same height waits and finds it done
  // instead of loading it again.
  std::lock_guard<std::mutex> lock(mutex);
  // Entries are never removed or replaced, so the reference returned stays good after the lock is
  // released.
  std::unique_ptr<Cp437Glyphs>& slot = loaded[height];
  if (!slot) {
    std::vector<std::string> paths;
    auto files = kFontFiles.find(height);
    // A height without a list leaves `paths` empty and gets 256 blank glyphs.
    if (files != kFontFiles.end()) {
      for (const char* name : files->second) {
        paths.push_back(std::string(kConsoleFontDir) + "/" + name + ".psf.gz");
      }
    }
    std::optional<std::string> cache = CacheFolder();
    if (cache) *cache += "/cp437-glyphs-" + std::to_string(height);
    slot = std::make_unique<Cp437Glyphs>(LoadCp437Glyphs(paths, height, cache));
  }
  return *slot;
}

}  // namespace spc

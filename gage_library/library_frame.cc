#include "gage_library/library_frame.h"

#include <algorithm>

#include "basic/leading_number.h"
#include "basic/rounding.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

constexpr char kTopLeft = '\xC9';
constexpr char kTopRight = '\xBB';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';
constexpr char kVertical = '\xBA';
constexpr char kHorizontal = '\xCD';
constexpr char kTeeLeft = '\xCC';
constexpr char kTeeRight = '\xB9';

void Use(TextDisplay& d, LibraryColours::Pair c) {
  d.Color(c.fg, c.bg);
}

std::string Line(char left, char right) {
  return left + std::string(78, kHorizontal) + right;
}

}  // namespace

LibraryColours LibraryColoursFor(std::string_view colour_set) {
  if (colour_set == "M") return {{7, 0}, {7, 0}, {7, 0}};
  return {};
}

void DrawLibraryFrame(Pc& pc, const LibraryColours& colours, std::string_view title, bool prompt) {
  TextDisplay& d = pc.display();
  Use(d, colours.normal);
  d.Cls();
  Use(d, colours.frame);
  d.PrintAt(kMessageRow, 1, std::string(80, ' '));
  d.PrintAt(1, 1, Line(kTopLeft, kTopRight));
  d.PrintAt(24, 1, Line(kBottomLeft, kBottomRight));
  for (int row = 2; row <= 23; ++row) {
    d.PrintAt(row, 1, std::string(1, kVertical));
    d.PrintAt(row, 80, std::string(1, kVertical));
  }
  for (int row : {3, 16, 18}) d.PrintAt(row, 1, Line(kTeeLeft, kTeeRight));
  d.PrintAt(2, 2, std::string(78, ' '));
  d.PrintAt(17, 2, std::string(78, ' '));
  if (prompt) d.PrintAt(17, 3, "Enter Selection:");
  Use(d, colours.title);
  d.PrintAt(2, 9, std::string(title.substr(0, 70)));
  Use(d, colours.normal);
}

void ShowMessage(Pc& pc, const LibraryColours& colours, std::string_view text) {
  TextDisplay& d = pc.display();
  const int fg = d.foreground();
  const int bg = d.background();
  Use(d, colours.frame);
  d.PrintAt(kMessageRow, 1, std::string(80, ' '));
  Use(d, colours.normal);
  if (!text.empty()) d.PrintAt(kMessageRow, 1, std::string(text.substr(0, 80)));
  d.Color(fg, bg);
}

bool AskOnMessageRow(Pc& pc, const LibraryColours& colours, std::string_view question) {
  ShowMessage(pc, colours, std::string(question) + " Y/N");
  pc.display().Locate(kMessageRow, static_cast<int>(std::min<size_t>(question.size() + 5, 80)));
  for (;;) {
    const Key k = GetKey(pc);
    if (IsKey(k, 'Y') || IsKey(k, 'N')) {
      ShowMessage(pc, colours, "");
      return IsKey(k, 'Y');
    }
  }
}

int ItemNumberOf(const std::string& text, int count) {
  const double v = LeadingNumber(text);
  if (!(v > -1 && v < count + 1)) return 0;
  const int n = RoundHalfEven(v);
  return n >= 1 && n <= count ? n : 0;
}

}  // namespace spc

/*
 * Handles row 25 and the numbers typed at a selection. A question is shown as a message and
 * cleared again once answered.
 */
#include "gage_library/library_frame.h"

#include <algorithm>

#include "basic/leading_number.h"
#include "basic/rounding.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

void Use(TextDisplay& d, LibraryColours::Pair c) {
  d.Color(c.fg, c.bg);
}

}  // namespace

void ShowMessage(Pc& pc, const LibraryColours& colours, std::string_view text) {
  TextDisplay& d = pc.display();
  // The caller's colours are put back at the end, so a message can be shown in the middle of
  // drawing.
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
  // Tested before rounding, so a huge number never reaches the int. With 23 items 23.5 passes,
  // rounds to 24 and is refused below.
  if (!(v > -1 && v < count + 1)) return 0;
  const int n = RoundHalfEven(v);
  return n >= 1 && n <= count ? n : 0;
}

}  // namespace spc

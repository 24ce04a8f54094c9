#include "gage/gage_trap.h"

#include <vector>

#include "basic/number_text.h"
#include "ui/edit_field.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

// Row 25 as it stood before the prompt covered it, text page or graphics screen, put back
// when the prompt goes: a chart printed again after the prompt is printed whole.
class SavedBottomRow {
 public:
  explicit SavedBottomRow(Pc& pc) : pc_(pc) {
    Graphics& g = pc.graphics();
    if (g.graphics()) {
      top_ = (kScreenRows - 1) * g.cell_height();
      picture_ = g.GetRect(0, top_, g.width() - 1, g.height() - 1);
      return;
    }
    const Page& p = pc.display().active();
    for (int col = 1; col <= kScreenCols; ++col) cells_.push_back(p.at(kScreenRows, col));
  }
  void Restore() {
    Graphics& g = pc_.graphics();
    if (g.graphics()) {
      g.PutRect(0, top_, picture_);
      return;
    }
    TextDisplay& d = pc_.display();
    const int fg = d.foreground(), bg = d.background();
    // The last cell is written apart: printing there would move the cursor past the screen.
    for (int col = 1; col < kScreenCols; ++col) {
      const Cell& c = cells_[static_cast<size_t>(col - 1)];
      d.Color((c.attr & 15) + (c.blink ? 16 : 0), c.attr >> 4);
      d.PrintAt(kScreenRows, col, std::string(1, static_cast<char>(c.ch)));
    }
    d.Color(fg, bg);
  }

 private:
  Pc& pc_;
  int top_ = 0;
  Bitmap picture_;
  std::vector<Cell> cells_;
};

}  // namespace

TrapAction GageTrap::Handle(int place, int code) {
  // A full disk has no class word of the table; it is the failure a user can most often mend.
  const std::string_view word = code == dos::kDiskFull ? "DISK FULL," : DeviceErrorClassWord(code);
  const std::string where = "DOS ERROR " + NumText(code) + " AT LINE # " + NumText(place);
  last_failure_ = word.empty() ? where : std::string(word) + " " + where;
  if (unattended_) return TrapAction::kAbandon;
  SavedBottomRow row(pc_);
  TextDisplay& d = pc_.display();
  d.PrintAt(25, 1, std::string(79, ' '));
  d.PrintAt(25, 1, last_failure_ + "  <F10> RETRY  <F2> MENU");
  for (;;) {
    const uint8_t k = key::ExtendedCode(GetKey(pc_));
    if (k == key::kF10 || k == key::kF2) {
      d.PrintAt(25, 1, std::string(79, ' '));
      row.Restore();
      return k == key::kF10 ? TrapAction::kRetry : TrapAction::kAbandon;
    }
  }
}

}  // namespace spc

/*
 * Answers failures for programs that can retry or give up. Handle lets the places listed by the
 * program go on at once; for others it saves row 25, prompts over it, waits for F10 or F2 and puts
 * the row back before returning the choice.
 */
#include "handed/retry_trap.h"

#include <algorithm>
#include <string_view>

#include "basic/number_text.h"
#include "platform/keys.h"
#include "ui/edit_field.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr int kPromptRow = 25;

// Row 25 as it stood before the prompt covered it.
class SavedPromptRow {
 public:
  explicit SavedPromptRow(Pc& pc) : pc_(pc) {
    Graphics& g = pc.graphics();
    if (g.graphics()) {
      top_ = (kScreenRows - 1) * g.cell_height();
      picture_ = g.GetRect(0, top_, g.width() - 1, g.height() - 1);
      for (int col = 1; col <= kScreenCols; ++col) text_.push_back(g.CellText(kPromptRow, col));
    } else {
      page_ = pc.display().active();
    }
  }
  // The screen mode must be the one the constructor saw: text_ is filled only in graphics mode and
  // page_ only in text mode.
  void Restore() {
    Graphics& g = pc_.graphics();
    if (g.graphics()) {
      g.PutRect(0, top_, picture_);
      // The last row of the 720 mode is not whole on the screen: its text is drawn again.
      for (int col = 1; col <= kScreenCols; ++col)
        if (text_[static_cast<size_t>(col - 1)]) g.DrawChar(kPromptRow, col, *text_[col - 1]);
      return;
    }
    // The whole page was saved, but only the prompt row is copied back, so other rows keep their
    // present content.
    Page& now = pc_.display().page(pc_.display().active_page());
    for (int col = 1; col <= kScreenCols; ++col)
      now.at(kPromptRow, col) = page_.at(kPromptRow, col);
  }

 private:
  Pc& pc_;
  int top_ = 0;
  Bitmap picture_;
  std::vector<std::optional<uint8_t>> text_;
  Page page_;
};

}  // namespace

TrapAction RetryTrap::Handle(int place, int code) {
  // Kept before the answered test, so the caller can also read the code of a failure that goes on.
  last_code_ = code;
  if (std::find(answered_.begin(), answered_.end(), place) != answered_.end())
    return TrapAction::kGoOn;
  TextDisplay& d = pc_.display();
  SavedPromptRow row(pc_);
  std::string word(DeviceErrorClassWord(code));
  if (word.empty()) word = "ERROR";
  if (word.back() == ',') word.pop_back();
  const std::string prompt = word + " #" + PrintNumber(code) + "AT LINE #" + PrintNumber(place) +
                             " <F10> RETRY  <F2> " + give_up_;
  // Blanked first, as a short prompt would leave old text behind it; both writes stop one column
  // before the last.
  d.PrintAt(kPromptRow, 1, std::string(kScreenCols - 1, ' '));
  d.PrintAt(kPromptRow, 1, prompt.substr(0, kScreenCols - 1));
  for (;;) {
    const uint8_t k = key::ExtendedCode(GetKey(pc_));
    if (k != key::kF10 && k != key::kF2) continue;
    row.Restore();
    return k == key::kF10 ? TrapAction::kRetry : TrapAction::kAbandon;
  }
}

}  // namespace spc

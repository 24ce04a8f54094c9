/*
 * Prints prompts, legends, notices and questions at fixed rows of the right-hand panel, plus one
 * full-screen refusal. Functions write just their own cells, so an older, longer text on a row
 * stays unless that row is blanked first. The panel pieces that wait for a key blank their rows
 * before returning, while ShowRefusal leaves its page standing. WrapText does the line breaking
 * for both PrintPanelText and ShowRefusal.
 */
#include "ui/screen_pieces.h"

#include <algorithm>
#include <string>

#include "ui/edit_field.h"
#include "ui/screen.h"

namespace spc {
namespace {

constexpr int kPanelColumn = 49;
constexpr int kPanelWidth = 30;
constexpr int kPanelLastRow = 24;
const std::string kPanelBlanks(kPanelWidth, ' ');

}  // namespace

void ShowOptionPrompt(Pc& pc) {
  TextDisplay& d = pc.display();
  d.PrintAt(13, kPanelColumn, "ENTER OPTION:");
  for (int row = 14; row <= 23; ++row) d.PrintAt(row, kPanelColumn, kPanelBlanks);
}

void ShowInvalidData(Pc& pc) {
  pc.display().PrintAt(13, kPanelColumn, "INVALID DATA.  Correct and");
  pc.display().PrintAt(14, 64, "Continue.");
}

void ShowFieldKeysLegend(Pc& pc) {
  TextDisplay& d = pc.display();
  d.PrintAt(19, kPanelColumn, "<Enter>     Next Field");
  // The escapes are a bar and an arrowhead that together form an arrow. A hex escape swallows any
  // hex digits that follow it, so the character after it must not be one.
  d.PrintAt(20, kPanelColumn, "<Ctrl>+<\xCD\x10> Next Field");
  d.PrintAt(21, kPanelColumn, "<Ctrl>+<\x11\xCD> Prev Field");
}

void ShowExitQuickExitLegend(Pc& pc) {
  pc.display().PrintAt(24, kPanelColumn, "<F2> EXIT   <F10> QUICK EXIT");
}

void ShowExitLegend(Pc& pc) {
  pc.display().PrintAt(24, kPanelColumn, "<F2> Exit");
}

// The search for a blank includes index `width` itself, so a full row can end just before it: "AB
// CD EF" at width 5 gives "AB CD" and "EF".
std::vector<std::string> WrapText(std::string_view text, int width) {
  const size_t w = static_cast<size_t>(std::max(width, 1));
  std::vector<std::string> rows;
  while (text.size() > w) {
    // The last blank that leaves the row at most w long; none (or only a leading one) breaks
    // the word itself.
    size_t cut = text.rfind(' ', w);
    size_t next = cut;
    // A blank at or before the first non-blank would give an empty row, so " ABCDEF" at width 3 is
    // cut as " AB", "CDE" and "F".
    if (cut == std::string_view::npos || text.find_first_not_of(' ') >= cut) {
      cut = w;
      next = w;
    }
    const size_t end = text.find_last_not_of(' ', cut - 1);
    rows.emplace_back(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
    next = text.find_first_not_of(' ', next);
    // Only blanks were left, and they make no further row. An overlong text of blanks alone
    // therefore gives one empty row.
    if (next == std::string_view::npos) return rows;
    text.remove_prefix(next);
  }
  rows.emplace_back(text);
  return rows;
}

int PrintPanelText(Pc& pc, int row, std::string_view text) {
  for (const std::string& line : WrapText(text, kPanelWidth)) {
    // Rows that do not fit are dropped silently; a text that reaches the last row returns 25.
    if (row > kPanelLastRow) break;
    pc.display().PrintAt(row++, kPanelColumn, line);
  }
  return row;
}

void BlankPanelRow(Pc& pc, int row) {
  pc.display().PrintAt(row, kPanelColumn, kPanelBlanks);
}

void ClearMessageRows(Pc& pc) {
  for (int row = 15; row <= 18; ++row) BlankPanelRow(pc, row);
}

void ShowPanelNotice(Pc& pc, std::string_view first, std::string_view second) {
  TextDisplay& d = pc.display();
  d.PrintAt(15, kPanelColumn, std::string(first));
  d.PrintAt(16, kPanelColumn, std::string(second));
  d.PrintAt(18, kPanelColumn, "ANY KEY TO CONTINUE.");
  GetKey(pc);
  ClearMessageRows(pc);
}

Key AskYesNo(Pc& pc, const ScreenContext& ctx, int row) {
  TextDisplay& d = pc.display();
  SetNormalColours(pc, ctx);
  d.PrintAt(row, kPanelColumn, "ARE YOU SURE? Y/N");
  d.PrintAt(row, 68, std::string(1, kPadMark));
  Key answer;
  do {
    // Repeated on each pass so that every read starts with the cursor on the mark.
    d.Locate(row, 68);
    answer = GetKey(pc);
  } while (answer != "Y" && answer != "N");
  BlankPanelRow(pc, row);
  return answer;
}

std::string_view StateMessageText(int code) {
  switch (code) {
    case 2:
      return "NO STUDY IN MEMORY";
    case 3:
      return "STUDY HAS NO SAMPLES";
    case 4:
      return "DELETED STUDY IN MEMORY";
    default:
      // Code 0 lands here too. ShowStateMessage does not test for it, so a call with nothing
      // pending still shows this text and waits.
      return "NO PART IN MEMORY";
  }
}

void ShowStateMessage(Pc& pc, const ScreenContext& ctx, int& code) {
  TextDisplay& d = pc.display();
  SetNormalAttributes(pc, ctx);
  d.PrintAt(15, kPanelColumn, std::string(StateMessageText(code)));
  d.PrintAt(17, kPanelColumn, "Any Key to Continue");
  d.Locate(18, kPanelColumn);
  pc.WaitKey();
  // The code is the caller's own variable; zero marks the message as dealt with.
  code = 0;
  ClearMessageRows(pc);
}

std::string_view DeviceErrorClassWord(int code) {
  switch (code) {
    case 69:
      return "COMMUNICATION ERROR,";
    case 24:
    case 25:
    case 57:
    case 68:
      return "DEVICE ERROR,";
    case 70:
    case 71:
    case 72:
      return "DISK ERROR,";
    case 27:
      return "OUT OF PAPER,";
    default:
      return "";
  }
}

void ShowDeviceErrorClass(Pc& pc, int code) {
  pc.display().Print(DeviceErrorClassWord(code));
}

void ShowRefusal(Pc& pc, const std::string& headline, const std::string& reason,
                 const std::string& prompt) {
  TextDisplay& d = pc.display();
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  d.Color(7, 0);
  d.Cls();
  d.PrintAt(12, 1, headline);
  int row = 13;
  for (const std::string& line : WrapText(reason, 80)) {
    if (row > 23) break;  // the prompt keeps its two rows
    d.PrintAt(row++, 1, line);
  }
  // One row of reason leaves `row` at 14 and the prompt at 15; eleven rows fill 13 to 23 and put
  // it at 25.
  d.PrintAt(std::max(row + 1, 15), 1, prompt);
  pc.WaitKey();
}

}  // namespace spc

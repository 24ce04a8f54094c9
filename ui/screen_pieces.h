// The small pieces the entry screens print around their fields in the right-hand panel
// (column 49): prompts, legends, the yes/no question and the message boxes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pc.h"
#include "ui/screen_context.h"

namespace spc {

// "ENTER OPTION:" at row 13, column 49, and rows 14 to 23 of the panel blanked.
void ShowOptionPrompt(Pc& pc);
// "INVALID DATA.  Correct and" at row 13 and "Continue." at row 14, column 64.
void ShowInvalidData(Pc& pc);
// Rows 19 to 21: Enter and Ctrl+Right next field, Ctrl+Left previous field.
void ShowFieldKeysLegend(Pc& pc);
// "<F2> EXIT   <F10> QUICK EXIT" at row 24.
void ShowExitQuickExitLegend(Pc& pc);
// "<F2> Exit" at row 24.
void ShowExitLegend(Pc& pc);

// `text` in rows of at most `width` characters, broken at blanks (the blanks at a break are
// dropped); a word longer than a row is broken where the row ends. A text that fits is one
// row as it is; an empty text is one empty row.
std::vector<std::string> WrapText(std::string_view text, int width);
// `text` wrapped to the panel's 30 columns, at column 49 from `row` on, never past row 24 (the
// bottom line is the error prompt's). Gives the row after the last one written.
int PrintPanelText(Pc& pc, int row, std::string_view text);

// 30 blanks at column 49 of `row`.
void BlankPanelRow(Pc& pc, int row);
// 30 blanks at column 49 of rows 15 to 18.
void ClearMessageRows(Pc& pc);
// `first` at row 15 and `second` at row 16, column 49, with "ANY KEY TO CONTINUE." at row 18;
// waits for a key and blanks rows 15 to 18.
void ShowPanelNotice(Pc& pc, std::string_view first, std::string_view second);

// A program that cannot go on says why on a cleared page 0: `headline` at row 12, column 1,
// `reason` wrapped over the rows after it, `prompt` a blank row below; then waits for a key.
void ShowRefusal(Pc& pc, const std::string& headline, const std::string& reason,
                 const std::string& prompt);

// "ARE YOU SURE? Y/N" at row `row`, column 49; reads keys until Y or N (either case), blanks
// the row and returns "Y" or "N".
Key AskYesNo(Pc& pc, const ScreenContext& ctx, int row);

// The text of a state message code: 2 "NO STUDY IN MEMORY", 3 "STUDY HAS NO SAMPLES",
// 4 "DELETED STUDY IN MEMORY", any other "NO PART IN MEMORY".
std::string_view StateMessageText(int code);
// Shows the message of `code` at row 15 with "Any Key to Continue" at row 17, waits for a
// key, sets code to 0 and blanks rows 15 to 18.
void ShowStateMessage(Pc& pc, const ScreenContext& ctx, int& code);

// The class word of a device error, written at the cursor without a line end:
// "COMMUNICATION ERROR," 69; "DEVICE ERROR," 24, 25, 57, 68; "DISK ERROR," 70, 71, 72;
// "OUT OF PAPER," 27; nothing for other codes.
void ShowDeviceErrorClass(Pc& pc, int code);
std::string_view DeviceErrorClassWord(int code);

}  // namespace spc

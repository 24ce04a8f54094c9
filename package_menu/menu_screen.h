// What the package menu and its set-up share on the screen: the look that SP.DAT gives, and
// the questions and notices of the right-hand panel.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc.h"
#include "store/system_parameters.h"
#include "ui/screen_context.h"

namespace spc {

inline constexpr char kFamilyCode[] = "IRX";
inline constexpr int kPanelColumn = 49;

// The defaults of a new set-up: a data folder C:\SPC\, colour display and colours.
SystemParameters DefaultSystemParameters();

// Sets the display up as the data manager would for these parameters (cursor, attributes;
// "H" takes the monochrome set) and gives the screens' context on volume A with `label`.
ScreenContext MenuLook(Pc& pc, const SystemParameters& p, const std::string& label);

// Blanks rows `first` to `last` of the panel (30 blanks from column 49).
void BlankPanelRows(Pc& pc, int first, int last);
// `question` then " Y/N" and a pad mark at `row`, column 49, the cursor on the mark; reads
// keys until Y or N (either case) and blanks the row. True for Y.
bool AskPanelYesNo(Pc& pc, const ScreenContext& ctx, int row, std::string_view question);
// "ANY KEY TO CONTINUE." at `row`; waits for a key.
void WaitPanelKey(Pc& pc, int row);

}  // namespace spc

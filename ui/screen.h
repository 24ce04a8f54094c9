// Colours, the screen frame with its volume line, and the display pages of the data manager's
// screens.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc.h"
#include "ui/screen_context.h"

namespace spc {

// The four attributes of a colour set: "M" monochrome, anything else the colour set.
DisplayAttributes AttributesFor(std::string_view colour_set);
// Yields the attributes of the colour set and sets up the adapter: on display type "C" and
// "H" a visible block cursor (scan lines 0 to 7).
DisplayAttributes SetDisplayAttributes(Pc& pc, DisplayType display, std::string_view colour_set);

// Unless the display type is "H": the normal pair (and border 0 on a colour set).
void SetNormalColours(Pc& pc, const ScreenContext& ctx);
// On display type "C" only: the normal pair, or the highlight pair.
void SetNormalAttributes(Pc& pc, const ScreenContext& ctx);
void SetHighlightAttributes(Pc& pc, const ScreenContext& ctx);

// Column of a frame title: 21 - length / 2, halves to even (12 characters start at 15).
int FrameTitleColumn(std::string_view title);
// Clears the active page and draws the double-line frame with the family code, the title,
// the date, the volume line and "INSTRUCTION". Leaves the normal attributes set on "C".
void DrawFrame(Pc& pc, const ScreenContext& ctx, std::string_view title);
// Rewrites the volume letter and label on row 1 from column 54 of the active page (in the
// highlight attributes on "C", which stay set).
void ShowVolumeLine(Pc& pc, const ScreenContext& ctx);

// Display pages: 0 product menu, 1 study menu, 2 samples menu, 3 work page. Each does
// nothing on display types other than "C".
inline constexpr int kSamplesMenuPage = 2;
inline constexpr int kWorkPage = 3;
// Clears page 3 while page `visible_page` stays visible, then shows page 3 and writes there.
void UseWorkPage(Pc& pc, const ScreenContext& ctx, int visible_page);
// Makes the page of menu level 1, 2 or 3 active and visible; other levels do nothing.
void ShowMenuPage(Pc& pc, const ScreenContext& ctx, int level);
// Makes each of the four pages active in turn and clears it (start-up on "C").
void EraseAllPages(Pc& pc, const ScreenContext& ctx);

}  // namespace spc

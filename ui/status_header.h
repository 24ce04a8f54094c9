// The status header at the top of the right-hand panel (column 49): product, study,
// characteristic and sample range in memory. Each piece first sets the normal colours.
#pragma once

#include <array>
#include <string_view>

#include "platform/pc.h"
#include "ui/screen_context.h"

namespace spc {

// Rows 3 and 4: "PRODUCT: " name (16 wide), "IDENTIFICATION: " identification (8 wide).
void ShowProductHeader(Pc& pc, const ScreenContext& ctx, std::string_view name,
                       std::string_view id);
// Rows 5 and 6: "STUDY NO. : " the number in 3 columns; the user field 1 label, ":  " and
// the study's user field 1 value, each in 10 columns.
void ShowStudyHeader(Pc& pc, const ScreenContext& ctx, int study, std::string_view label,
                     std::string_view value);
// ShowStudyHeader when the study number is above 0, else nothing.
void ShowStudyHeaderIfAny(Pc& pc, const ScreenContext& ctx, int study, std::string_view label,
                          std::string_view value);
// Row 7: "CHARACTERISTIC NO.: " and the number in 2 columns.
void ShowCharacteristicNoHeader(Pc& pc, const ScreenContext& ctx, int characteristic);
// Rows 7 and 8: the number, then "CHAR. MEAS. : " and the name.
void ShowCharacteristicHeader(Pc& pc, const ScreenContext& ctx, int characteristic,
                              std::string_view name);
// Rows 9 and 10: "SAMPLES " first " TO " last (5 columns each); first date " TO " last date.
void ShowSampleRangeHeader(Pc& pc, const ScreenContext& ctx, int first, int last,
                           std::string_view first_date, std::string_view last_date);

// The same pieces from the values of a HeaderValues.
void ShowProductHeader(Pc& pc, const ScreenContext& ctx, const HeaderValues& h);
void ShowStudyHeaderIfAny(Pc& pc, const ScreenContext& ctx, const HeaderValues& h);
// A screen of a study: the frame with `title`, the normal colours, and the product and (when
// one is in memory) study lines.
void DrawStudyFrame(Pc& pc, const ScreenContext& ctx, std::string_view title,
                    const HeaderValues& h);

// On "C", with the work page visible: the product lines on page 0, then the product and
// study lines on the menu page last refreshed by RefreshMenuHeaders (1 or 2). The active page
// is given back as it was.
void RefreshHeaders(Pc& pc, const ScreenContext& ctx, const HeaderValues& h, int last_page);
// On "C", with the work page visible: the product lines on page 0, and the product and study
// lines on each of pages 1 and 2 whose drawn flag is set; last_page becomes the last page so
// handled. The active page is given back as it was.
void RefreshMenuHeaders(Pc& pc, const ScreenContext& ctx, const HeaderValues& h,
                        const std::array<bool, 3>& page_drawn, int& last_page);

}  // namespace spc

/*
 * Prints the product, study, characteristic and sample lines straight to the display, padding the
 * product and study texts so a new value covers the old one. Nothing is stored between calls: the
 * values arrive as arguments or in a HeaderValues, whose overloads unpack it and forward to the
 * plain versions. DrawStudyFrame builds a whole screen on the current page, while the two refresh
 * functions rewrite headers on other pages by switching the active page around the same printing
 * calls.
 */
#include "ui/status_header.h"

#include <string>

#include "basic/print_using.h"
#include "ui/screen.h"

namespace spc {
namespace {

constexpr int kHeaderColumn = 49;

// Cuts or pads to exactly width characters: with width 4, "AB" becomes "AB" and two blanks, and
// "ABCDEF" becomes "ABCD". The padding wipes the tail of a longer text printed there before.
std::string Fit(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// Runs f with `page` active, then gives the active page back.
template <class F>
void OnPage(Pc& pc, int page, F&& f) {
  TextDisplay& d = pc.display();
  int was = d.active_page();
  d.SetActivePage(page);
  f();
  d.SetActivePage(was);
}

}  // namespace

// The study lines' width: "STUDY NO. : ###" and a label, ":  " and a value of ten each.
constexpr int kStudyLineWidth = 23;

void ShowProductHeader(Pc& pc, const ScreenContext& ctx, std::string_view name,
                       std::string_view id) {
  SetNormalColours(pc, ctx);
  pc.display().PrintAt(3, kHeaderColumn, "PRODUCT: " + Fit(name, 16));
  pc.display().PrintAt(4, kHeaderColumn, "IDENTIFICATION: " + Fit(id, 8));
}

void ShowStudyHeader(Pc& pc, const ScreenContext& ctx, int study, std::string_view label,
                     std::string_view value) {
  SetNormalColours(pc, ctx);
  pc.display().PrintAt(5, kHeaderColumn, PrintUsing("STUDY NO. : ###", {study}));
  pc.display().PrintAt(6, kHeaderColumn, Fit(label, 10) + ":  " + Fit(value, 10));
}

void ShowStudyHeaderIfAny(Pc& pc, const ScreenContext& ctx, int study, std::string_view label,
                          std::string_view value) {
  // Zero and negative numbers count as no study and take the blanking path below.
  if (study > 0) {
    ShowStudyHeader(pc, ctx, study, label, value);
    return;
  }
  // No study in memory: a drawn menu page must not go on showing the last one's lines.
  SetNormalColours(pc, ctx);
  // 23 blanks cover the longer row 6 (10 + 3 + 10); the number line on row 5 needs only 15.
  pc.display().PrintAt(5, kHeaderColumn, std::string(kStudyLineWidth, ' '));
  pc.display().PrintAt(6, kHeaderColumn, std::string(kStudyLineWidth, ' '));
}

void ShowCharacteristicNoHeader(Pc& pc, const ScreenContext& ctx, int characteristic) {
  SetNormalColours(pc, ctx);
  pc.display().PrintAt(7, kHeaderColumn, PrintUsing("CHARACTERISTIC NO.: ##", {characteristic}));
}

void ShowCharacteristicHeader(Pc& pc, const ScreenContext& ctx, int characteristic,
                              std::string_view name) {
  // This call also sets the normal colours, so row 8 needs no call of its own.
  ShowCharacteristicNoHeader(pc, ctx, characteristic);
  pc.display().PrintAt(8, kHeaderColumn, "CHAR. MEAS. : " + std::string(name));
}

void ShowSampleRangeHeader(Pc& pc, const ScreenContext& ctx, int first, int last,
                           std::string_view first_date, std::string_view last_date) {
  SetNormalColours(pc, ctx);
  pc.display().PrintAt(9, kHeaderColumn, PrintUsing("SAMPLES ##### TO #####", {first, last}));
  pc.display().PrintAt(10, kHeaderColumn,
                       std::string(first_date) + " TO " + std::string(last_date));
}

void ShowProductHeader(Pc& pc, const ScreenContext& ctx, const HeaderValues& h) {
  ShowProductHeader(pc, ctx, h.product_name, h.product_id);
}

void ShowStudyHeaderIfAny(Pc& pc, const ScreenContext& ctx, const HeaderValues& h) {
  ShowStudyHeaderIfAny(pc, ctx, h.study_number, h.study_label, h.study_value);
}

void DrawStudyFrame(Pc& pc, const ScreenContext& ctx, std::string_view title,
                    const HeaderValues& h) {
  // The frame goes first so that the header lines are printed over it.
  DrawFrame(pc, ctx, title);
  SetNormalColours(pc, ctx);
  ShowProductHeader(pc, ctx, h);
  ShowStudyHeaderIfAny(pc, ctx, h);
}

void RefreshHeaders(Pc& pc, const ScreenContext& ctx, const HeaderValues& h, int last_page) {
  if (!ctx.colour()) return;
  OnPage(pc, 0, [&] { ShowProductHeader(pc, ctx, h); });
  // The product menu shows no study lines, so page 0 gets none here either.
  if (last_page == 1 || last_page == 2) {
    OnPage(pc, last_page, [&] {
      ShowProductHeader(pc, ctx, h);
      ShowStudyHeaderIfAny(pc, ctx, h);
    });
  }
}

void RefreshMenuHeaders(Pc& pc, const ScreenContext& ctx, const HeaderValues& h,
                        const std::array<bool, 3>& page_drawn, int& last_page) {
  if (!ctx.colour()) return;
  OnPage(pc, 0, [&] { ShowProductHeader(pc, ctx, h); });
  // Pages go in ascending order, so last_page ends as 2 when both are drawn. With neither drawn,
  // or without colour, it keeps the caller's value. Element 0 of page_drawn is not read.
  for (int page = 1; page <= 2; ++page) {
    if (!page_drawn[static_cast<size_t>(page)]) continue;
    OnPage(pc, page, [&] {
      ShowProductHeader(pc, ctx, h);
      ShowStudyHeaderIfAny(pc, ctx, h);
    });
    last_page = page;
  }
}

}  // namespace spc

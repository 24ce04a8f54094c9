/*
 * Holds the running state of a gage-study program and draws the parts its screens share. The
 * constructor gives display settings that work on their own, and ReadScreenSettings then replaces
 * those that SP.DAT supplies. DrawGageFrame draws the frame first and the study's lines after it;
 * ShowStudyHeader can also be called alone to refresh those lines. Messages go to rows 15 to 18 of
 * the same right-hand panel.
 */
#include "gage/gage_program.h"

#include "basic/list_input.h"
#include "basic/number_text.h"
#include "basic/trim.h"
#include "store/coding.h"
#include "store/places.h"
#include "store/transfer_block.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr int kPanel = 49;
constexpr size_t kPanelWidth = 31;
constexpr char kSystemParameters[] = "SP.DAT";

}  // namespace

GageProgram::GageProgram(Pc& p, Method method, bool unattended)
    : pc(p), rules(RulesOf(method)), trap(p, unattended), study(NewStudy(method, p.Date())) {
  ctx.display = DisplayType::kColour;
  ctx.colour_set = "C";
  ctx.family_code = rules.program;
  ctx.attrs = AttributesFor(ctx.colour_set);
}

void ReadScreenSettings(GageProgram& g) {
  if (!g.pc.files().Exists(kSystemParameters)) return;
  std::string text;
  if (!Guarded(g.trap, PlaceNumber(Place::kGageReadSystemParameters),
               [&] { text = g.pc.files().ReadFile(kSystemParameters); }))
    return;
  // Data root, display type, colour set, report heading.
  const std::vector<std::string> items = ReadListItems(text, 4);
  // Each setting is taken only when its item is present, so a short file keeps the constructor's
  // values for the rest: two items change the display type and leave colour set "C".
  if (items.size() >= 2) g.ctx.display = DecodeDisplayType(items[1]);
  if (items.size() >= 3) g.ctx.colour_set = items[2];
  if (items.size() >= 4) g.report_heading = Trim(items[3]);
  g.ctx.attrs = SetDisplayAttributes(g.pc, g.ctx.display, g.ctx.colour_set);
}

std::string CountsText(const GageStudy& s, size_t width) {
  const MethodRules& rules = RulesOf(s.method);
  std::string text;
  for (auto [rule, n] : {std::pair{rules.appraisers, s.appraisers}, std::pair{rules.parts, s.parts},
                         std::pair{rules.trials, s.trials}}) {
    // A count the method fixes at one tells the user nothing and is left out, except in the range
    // method, where it is still named.
    if (rule.fixed() && rule.least == 1 && s.method != Method::kRange) continue;
    if (!text.empty()) text += "  ";
    text += std::string(rule.name) + " " + NumText(n);
  }
  // "APPRAISERS 3  PARTS 10  TRIALS 3" is 32 characters, one too wide for the panel's 31; the
  // short word brings it to 27.
  if (text.size() > width && text.starts_with("APPRAISERS")) text.replace(0, 10, "APPR.");
  return text;
}

void ShowStudyHeader(GageProgram& g) {
  TextDisplay& d = g.pc.display();
  const GageStudy& s = g.study;
  const auto line = [&](int row, const std::string& text) {
    d.PrintAt(row, kPanel, FitText(text, kPanelWidth));
  };
  SetNormalColours(g.pc, g.ctx);
  line(3, "GAGE ID: " + s.gage_id);
  line(4, "DESCR. : " + s.description);
  line(5, "CHAR.  : " + s.characteristic);
  line(6, "UNITS  : " + s.units);
  line(7, CountsText(s, kPanelWidth));
  line(8, "VALUES ENTERED " + NumText(s.ValuesEntered()) + " OF " + NumText(s.ValuesWanted()));
  line(9, "STUDY: " + (s.name.empty() ? std::string("NOT SAVED") : s.name) +
              (s.changed && !s.name.empty() ? " (CHANGED)" : ""));
  line(10, "STUDY DATE: " + s.date);
}

void DrawGageFrame(GageProgram& g, std::string_view title) {
  TextDisplay& d = g.pc.display();
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  DrawFrame(g.pc, g.ctx, title);
  // The gage studies keep no volume: the method's name stands where the volume line would.
  SetHighlightAttributes(g.pc, g.ctx);
  // The rule is drawn across the whole panel first, so what a shorter name does not cover still
  // shows as the frame's top edge.
  d.PrintAt(1, kPanel, std::string(kPanelWidth, '\xCD'));
  d.PrintAt(1, kPanel, StudyTypeName(g.rules.study_type));
  SetNormalColours(g.pc, g.ctx);
  ShowStudyHeader(g);
}

void ShowMessages(Pc& pc, const std::vector<std::string>& lines) {
  ClearMessageRows(pc);
  int row = 15;
  for (const std::string& l : lines) {
    // Lines past the fourth are dropped, which keeps them off the rows below the message area.
    if (row > 18) break;
    pc.display().PrintAt(row++, kPanel, l.substr(0, 30));
  }
}

void ShowMessage(Pc& pc, std::string_view text) {
  ShowMessages(pc, WrapText(text, 30));
}

}  // namespace spc

/*
 * Shows a study's results as pages and acts on the keys pressed there. ShowResults computes the
 * study once, asks the method for its pages and loops on the keys until one of them leaves for the
 * menu or the transfer. ShowChart takes over the display in a graphics mode and returns it in text
 * mode, after which the page is drawn again. PrintStudy computes the study anew and reports
 * through g.messages, which its caller shows.
 */
#include "gage/results_screen.h"

#include "basic/number_text.h"
#include "gage/method.h"
#include "gage/printout.h"
#include "gage/study_file.h"
#include "store/places.h"
#include "ui/edit_field.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr int kFirstLine = 4;
// Rows 4 to 24 hold 21 lines. DrawPage leaves out what goes beyond them, so a method with more
// lines has to split them into pages.
constexpr int kLastLine = 24;

void DrawPage(GageProgram& g, const std::vector<ResultPage>& pages, int page, bool chart) {
  TextDisplay& d = g.pc.display();
  DrawGageFrame(g, "RESULTS");
  const ResultPage& p = pages[static_cast<size_t>(page)];
  d.PrintAt(2, 2, p.heading.substr(0, 46));
  int line_row = kFirstLine;
  for (const std::string& line : p.lines) {
    if (line_row > kLastLine) break;
    // From column 2, 46 characters end at column 47, clear of the panel that starts at 49.
    d.PrintAt(line_row++, 2, line.substr(0, 46));
  }
  d.PrintAt(13, 49, "PAGE " + NumText(page + 1) + " OF " + NumText(static_cast<int>(pages.size())));
  std::vector<const char*> legends;
  if (pages.size() > 1) legends.insert(legends.end(), {"<PgDn> NEXT PAGE", "<PgUp> PREVIOUS PAGE"});
  if (chart) legends.push_back("<F3> CHART");
  legends.insert(legends.end(), {"<P> PRINT", "<F1> TRANSFER RESULTS"});
  // Counts back from row 24 so that the last legend is on row 23: five legends start at row 19,
  // two at row 22.
  int row = 24 - static_cast<int>(legends.size());
  for (const char* legend : legends) d.PrintAt(row++, 49, legend);
  ShowExitLegend(g.pc);
}

// The chart until F2, Esc or Enter; P prints the screen as it is.
void ShowChart(GageProgram& g, const StudyResults& results) {
  Graphics& graphics = g.pc.graphics();
  const ScreenMode mode =
      g.ctx.display == DisplayType::kColour ? ScreenMode::kGraphics640 : ScreenMode::kGraphics720;
  if (!DrawStudyChart(graphics, mode, g.study, results)) return;
  Canvas c(graphics);
  // Written after the chart is drawn, so it shows here and in a print of this screen, but not in
  // the chart PrintResults prints.
  c.Text(25, 2, "<P> PRINT SCREEN   <F2> EXIT");
  for (;;) {
    const Key k = GetKey(g.pc);
    if (k == "P") {
      try {
        Guarded(g.trap, PlaceNumber(Place::kGagePrintChart),
                [&] { g.pc.printer().PrintScreen(graphics.frame()); });
        Guarded(g.trap, PlaceNumber(Place::kGagePrintChart), [&] { g.pc.printer().EndJob(); });
      } catch (const AbandonOperation&) {
        // Given up at the printer prompt: the chart stays on the screen.
      }
    } else if (key::ExtendedCode(k) == key::kF2 || k == "\x1b" || k == "\r") {
      break;
    }
  }
  graphics.SetMode(ScreenMode::kText);
}

}  // namespace

ReportHeading HeadingOf(const GageProgram& g) {
  // A study without a name has no file yet, so the report says its readings came from the screen.
  return ReportHeading{g.report_heading, g.rules.program, g.pc.Date(),
                       g.study.name.empty() ? std::string("THE SCREEN (NOT SAVED)")
                                            : StudyFilePath(g.rules, g.study.name)};
}

void PrintStudy(GageProgram& g) {
  const StudyResults results = ComputeStudy(g.study);
  // Stops for missing values alone. A study whose arithmetic gave an error is still printed, with
  // the reason in place of figures and no chart.
  if (!results.missing.empty()) {
    g.messages = {"NOTHING PRINTED:"};
    for (std::string& l : WrapText(results.missing, 30)) g.messages.push_back(std::move(l));
    return;
  }
  try {
    PrintResults(g.pc, g.trap, g.study, results, HeadingOf(g));
    g.messages = {"THE RESULTS ARE PRINTED."};
  } catch (const AbandonOperation&) {
    g.messages = {"THE PRINTOUT WAS GIVEN UP."};
  }
}

AfterResults ShowResults(GageProgram& g) {
  const StudyResults results = ComputeStudy(g.study);
  if (!results.missing.empty()) {
    g.messages = {"NO RESULTS YET:"};
    for (std::string& l : WrapText(results.missing, 30)) g.messages.push_back(std::move(l));
    return AfterResults::kMenu;
  }
  const StudyMethod& method = MethodOf(g.study.method);
  const std::vector<ResultPage> pages = method.pages(g.study, results);
  // The same two conditions DrawStudyChart tests, so F3 is offered just where a chart will be
  // drawn.
  const bool chart = method.chart && results.Problem().empty();
  const int last = static_cast<int>(pages.size()) - 1;
  int page = 0;
  bool draw = true;
  for (;;) {
    if (draw) DrawPage(g, pages, page, chart);
    // The page is drawn again only after a key that changed it or covered it; PgDn on the last
    // page draws nothing.
    draw = false;
    const Key k = GetKey(g.pc);
    switch (key::ExtendedCode(k)) {
      case key::kPgDn:
        draw = page < last;
        page = std::min(page + 1, last);
        continue;
      case key::kPgUp:
        draw = page > 0;
        page = std::max(page - 1, 0);
        continue;
      case key::kF3:
        if (chart) {
          ShowChart(g, results);
          draw = true;
        }
        continue;
      case key::kF1:
        return AfterResults::kTransfer;
      case key::kF2:
        return AfterResults::kMenu;
      // Keys without a case here, P and Esc among them, go on to the tests below the switch; the
      // cases above it return or start the next pass.
      default:
        break;
    }
    if (k == "P") {
      PrintStudy(g);
      ShowMessages(g.pc, g.messages);
      // Shown already, so they are cleared and don't wait in g.messages for a later screen.
      g.messages.clear();
    } else if (k == "\x1b") {
      return AfterResults::kMenu;
    }
  }
}

}  // namespace spc

/*
 * Builds the report as one string and sends it to the printer, followed by the chart as a picture
 * of the screen, in a single job. ResultsReport writes the heading, set-up and readings itself and
 * takes the results part from the method's table of functions. DrawStudyChart switches the display
 * to graphics and leaves it there, so its callers put the mode back. PrintResults runs the two in
 * turn with the printer calls under the trap, and closes the job last.
 */
#include "gage/printout.h"

#include <algorithm>

#include "basic/number_text.h"
#include "basic/trim.h"
#include "gage/gage_program.h"
#include "gage/grid.h"
#include "gage/method.h"
#include "store/places.h"
#include "store/transfer_block.h"

namespace spc {
namespace {

constexpr size_t kPrintWidth = 80;

// Text over 80 characters is cut first, which also keeps the unsigned subtraction from wrapping. A
// text of 70 characters gets 5 spaces before it.
std::string Centred(const std::string& text) {
  const size_t n = std::min(text.size(), kPrintWidth);
  return std::string((kPrintWidth - n) / 2, ' ') + text.substr(0, n);
}

std::string Given(const std::optional<double>& v) {
  return v ? ValueText(*v, 12) : "NOT GIVEN";
}

// The readings as a table after a label column, each value as its field of the grid holds it,
// as many whole groups of columns (an appraiser's trials) a block as the line holds.
std::vector<std::string> ReadingLines(const GageStudy& s) {
  constexpr size_t kLabel = 10;
  constexpr size_t kWidth = 9;
  // (80 - 10) / 9 gives 7 columns a line, with 7 characters to spare.
  constexpr size_t kPerLine = (kPrintWidth - kLabel) / kWidth;
  const GridLayout layout = LayoutOf(s);
  std::vector<std::string> lines;
  if (s.method == Method::kBias) {
    // A column of a hundred readings would take two sheets: seven readings a line instead.
    for (int t = 0; t < s.trials; t += static_cast<int>(kPerLine)) {
      const int end = std::min(s.trials, t + static_cast<int>(kPerLine));
      // The label is a range of reading numbers: ten readings give "1-7" and "8-10", eight give
      // "1-7" and a plain "8".
      std::string line =
          Column(NumText(t + 1) + (end > t + 1 ? "-" + NumText(end) : std::string()), kLabel);
      for (int k = t; k < end; ++k)
        line += Column(ValueText(s.reading(0, 0, k).value_or(0), kWidth - 1), kWidth, true);
      lines.push_back(line);
    }
    return lines;
  }
  const size_t n = layout.columns.size();
  // Each pass writes one block of columns, `first` up to `end`. With groups of three trials the
  // block takes 3, then 6 columns; a third group would make 9, over 7, so it opens the next block.
  for (size_t first = 0; first < n;) {
    // Whole groups while they fit the line.
    size_t end = first;
    while (end < n) {
      size_t group_end = end;
      while (group_end < n && layout.columns[group_end].group == layout.columns[end].group)
        ++group_end;
      // A block's first group is taken whatever its width, so `first` moves on with each pass and
      // the loop ends.
      if (group_end - first > kPerLine && end > first) break;
      end = group_end;
    }
    if (!lines.empty()) lines.push_back("");
    std::string head = Column(layout.corner, kLabel);
    for (size_t c = first; c < end; ++c) head += Column(layout.columns[c].heading, kWidth, true);
    lines.push_back(head);
    for (size_t r = 0; r < layout.row_labels.size(); ++r) {
      std::string line = Column(layout.row_labels[r], kLabel);
      for (size_t c = first; c < end; ++c) {
        const GridCell& cell = layout.columns[c].cells[r];
        // A reference column reads the part's reference value, the others a reading. A value not
        // entered prints as "-", so it can't be taken for a zero.
        const std::optional<double>& v = cell.reference ? s.references[static_cast<size_t>(cell.p)]
                                                        : s.reading(cell.a, cell.p, cell.t);
        line += Column(v ? ValueText(*v, kWidth - 1) : "-", kWidth, true);
      }
      lines.push_back(line);
    }
    first = end;
  }
  return lines;
}

}  // namespace

std::string ResultsReport(const GageStudy& s, const StudyResults& r, const ReportHeading& h) {
  const MethodRules& rules = RulesOf(s.method);
  std::string out;
  const auto line = [&](const std::string& text) {
    // The cut at 80 comes before the trim, so a line cut just after a space doesn't end in one.
    out += RightTrim(text.substr(0, kPrintWidth)) + "\r\n";
  };
  if (!h.heading.empty()) line(Centred(h.heading));
  line(Centred(rules.title));
  line(Column("PROGRAM " + h.program, 60) + "PRINTED " + h.date);
  line("");
  line(Column("GAGE ID       : " + s.gage_id, 40) + "DESCRIPTION  : " + s.description);
  line(Column("CHARACTERISTIC: " + s.characteristic, 40) + "UNITS        : " + s.units);
  line(Column("STUDY DATE    : " + s.date, 40) + "READINGS FROM: " + h.source);
  std::string given;
  if (rules.tolerance) given += Column("TOLERANCE     : " + Given(s.tolerance), 40);
  if (rules.process_sigma) given += "PROCESS SIGMA: " + Given(s.process_sigma);
  // Written even when the method takes neither value, which then leaves a blank line.
  line(given);
  if (rules.reference) line("REFERENCE     : " + Given(s.reference));
  line(CountsText(s));
  line("");
  line("READINGS");
  for (const std::string& l : ReadingLines(s)) line(l);
  line("");
  // With values missing no method has been computed, and a method's report reads its study without
  // testing that it is there. The reason is printed in its place.
  if (!r.missing.empty()) {
    line("NO RESULTS: " + r.missing);
  } else {
    for (const std::string& l : MethodOf(s.method).report(s, r)) line(l);
  }
  out += "\f";
  return out;
}

bool DrawStudyChart(Graphics& graphics, ScreenMode mode, const GageStudy& s,
                    const StudyResults& r) {
  const StudyMethod& method = MethodOf(s.method);
  // Tested before the mode is set, so a false return leaves the screen untouched.
  if (!method.chart || !r.Problem().empty()) return false;
  graphics.SetMode(mode);
  Canvas c(graphics);
  std::string subtitle = s.gage_id;
  // Empty parts are skipped with their separator: an ID and units without a characteristic stand
  // three spaces apart.
  for (const std::string& part : {s.characteristic, s.units})
    if (!part.empty()) subtitle += (subtitle.empty() ? "" : "   ") + part;
  ChartHeading(c, RulesOf(s.method).title, subtitle);
  method.chart(c, s, r);
  return true;
}

void PrintResults(Pc& pc, ErrorTrap& trap, const GageStudy& s, const StudyResults& r,
                  const ReportHeading& h) {
  Printer& printer = pc.printer();
  const std::string report = ResultsReport(s, r, h);
  try {
    Guarded(trap, PlaceNumber(Place::kGagePrint), [&] { printer.Write(report); });
    // Remembered before the chart changes it; put back below if a chart was drawn.
    const ScreenMode was = pc.graphics().mode();
    if (DrawStudyChart(pc.graphics(), ScreenMode::kGraphics720, s, r)) {
      Guarded(trap, PlaceNumber(Place::kGagePrintChart),
              [&] { printer.PrintScreen(pc.graphics().frame()); });
      pc.graphics().SetMode(was);
    }
    Guarded(trap, PlaceNumber(Place::kGagePrint), [&] { printer.EndJob(); });
  } catch (const AbandonOperation&) {
    // Giving up may come while the chart is on the screen, so text mode is set here whatever the
    // mode was before.
    pc.graphics().SetMode(ScreenMode::kText);
    // Called without the trap, so the user who has just given up isn't prompted again. The rethrow
    // below lets PrintStudy report the outcome.
    try {
      printer.EndJob();
    } catch (const DosError&) {
      // Given up already: the job ends as far as it came.
    }
    throw;
  }
}

}  // namespace spc

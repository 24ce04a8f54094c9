/*
 * Lists the points that break the chosen rule set and lets the user page through them or change
 * the rules. ShowSignals looks up the sample numbers once; for each redraw ChartSignals rebuilds
 * the samples from the shared block and tests them against r.chart_limits, which must therefore be
 * filled beforehand, and DrawPage prints one page of the result. Signals count samples from 0
 * while the value arrays of the block count rows from 1, and DrawPage bridges the two.
 */
#include "report/signals_view.h"

#include <algorithm>

#include "basic/number_text.h"
#include "basic/print_using.h"
#include "report/data_table.h"
#include "report/report_screen.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

constexpr int kLinesPerPage = 15;
constexpr int kFirstLine = 7;

// The sets form a ring: after the Nelson rules the package's own tests come round again.
RuleSet NextRuleSet(RuleSet set) {
  switch (set) {
    case RuleSet::kPackage:
      return RuleSet::kWesternElectric;
    case RuleSet::kWesternElectric:
      return RuleSet::kNelson;
    case RuleSet::kNelson:
      break;
  }
  return RuleSet::kPackage;
}

// Any side other than kLow takes the first wording.
std::string Above(Side side, const char* above, const char* below) {
  return side == Side::kLow ? below : above;
}

// What the point breaks, in at most 46 characters (columns 35 to 80).
std::string SignalText(const Signal& s) {
  const bool x = s.part == ChartPart::kIndividuals;
  // For moving ranges the side is ignored and the text names the upper limit.
  const std::string limit = x ? Above(s.side, "(ABOVE UCL)", "(BELOW LCL)") : "(ABOVE UCL)";
  const std::string side = Above(s.side, "ABOVE", "BELOW");
  switch (s.rule) {
    case Rule::kBeyondLimit:
      return "BEYOND CONTROL LIMIT " + limit;
    case Rule::kRunOfSeven:
      // A low run gives "RUN BELOW CENTRE LINE (7 IN A ROW)" for individuals and "RUN BELOW RBAR
      // (7 IN A ROW)" for moving ranges.
      return "RUN " + side + (x ? " CENTRE LINE" : " RBAR") + " (7 IN A ROW)";
    case Rule::kTrendOfEight:
      return Above(s.side, "UPWARD", "DOWNWARD") + " TREND (8 IN A ROW)";
    case Rule::kWe1:
      return "WE 1: BEYOND 3 SIGMA " + limit;
    case Rule::kWe2:
      return "WE 2: 2 OF 3 BEYOND 2 SIGMA " + side;
    case Rule::kWe3:
      return "WE 3: 4 OF 5 BEYOND 1 SIGMA " + side;
    case Rule::kWe4:
      return "WE 4: 8 IN A ROW " + side + " CENTRE LINE";
    case Rule::kNelson1:
      return "N 1: BEYOND 3 SIGMA " + limit;
    case Rule::kNelson2:
      return "N 2: 9 IN A ROW " + side + " CENTRE LINE";
    case Rule::kNelson3:
      return "N 3: 6 IN A ROW " + Above(s.side, "RISING", "FALLING");
    case Rule::kNelson4:
      return "N 4: 14 IN A ROW ALTERNATING";
    case Rule::kNelson5:
      return "N 5: 2 OF 3 BEYOND 2 SIGMA " + side;
    case Rule::kNelson6:
      return "N 6: 4 OF 5 BEYOND 1 SIGMA " + side;
    case Rule::kNelson7:
      return "N 7: 15 IN A ROW WITHIN 1 SIGMA";
    case Rule::kNelson8:
      return "N 8: 8 IN A ROW BEYOND 1 SIGMA";
  }
  return "";
}

void DrawPage(Pc& pc, const ReportState& r, const std::vector<Signal>& signals,
              const std::vector<int>& numbers, int page, int pages) {
  TextDisplay& d = pc.display();
  const SharedBlock& b = r.shared;
  d.Cls();
  d.PrintAt(1, 30, "OUT-OF-CONTROL SIGNALS");
  d.PrintAt(3, 1, "PDT: " + b.product_name);
  d.PrintAt(3, 31, "ID: " + b.product_id);
  d.PrintAt(3, 51, "C/M: " + b.characteristic_name);
  d.PrintAt(4, 1, "RULES: " + RuleSetName(r.signal_rules));
  d.PrintAt(4, 51, r.chart_limits.stored ? "LIMITS SPECIFIED" : "LIMITS CALCULATED");
  d.PrintAt(5, 3, "SAMPLE  CHART         VALUE     RULE");
  const int first = (page - 1) * kLinesPerPage;
  const int last = std::min<int>(first + kLinesPerPage, static_cast<int>(signals.size()));
  for (int k = first; k < last; ++k) {
    const Signal& s = signals[static_cast<size_t>(k)];
    const int row = s.sample + 1;
    const int line = kFirstLine + k - first;
    const bool x = s.part == ChartPart::kIndividuals;
    // A sample beyond the end of the number list shows its row number instead.
    const int number =
        s.sample < static_cast<int>(numbers.size()) ? numbers[static_cast<size_t>(s.sample)] : row;
    d.PrintAt(line, 3, PrintUsing("#####", {number}));
    d.PrintAt(line, 11, x ? "INDIVIDUAL" : "MOV. RANGE");
    const float value = x ? b.individual_values[static_cast<size_t>(row)]
                          : b.moving_ranges[static_cast<size_t>(row)];
    d.PrintAt(line, 24, PrintUsing(r.display_mask, {value}));
    d.PrintAt(line, 35, SignalText(s));
  }
  if (signals.empty()) {
    d.PrintAt(kFirstLine, 11, "NO POINT BREAKS THESE RULES");
  } else {
    d.PrintAt(23, 3,
              PrintUsing("PAGE ## OF ##   ", {page, pages}) +
                  PrintNumber(static_cast<int>(signals.size())) +
                  (signals.size() == 1 ? "SIGNAL" : "SIGNALS"));
  }
  d.PrintAt(25, 3, "F3 NEXT PAGE   R  NEXT RULES   F2 BACK TO THE CHART");
}

}  // namespace

std::vector<Signal> ChartSignals(const ReportState& r, RuleSet set) {
  const SharedBlock& b = r.shared;
  // Keeps the row index within 1 to kMaxSamples; a zero or negative count gives an empty sample
  // list.
  const int n = std::clamp<int>(b.retrieved_count, 0, kMaxSamples);
  // No row is skipped, whatever its flag, so that a signal's index plus 1 still leads to its row.
  std::vector<ChartSample> samples;
  for (int i = 1; i <= n; ++i)
    samples.push_back({RowFlag(b, i), b.individual_values[static_cast<size_t>(i)],
                       b.moving_ranges[static_cast<size_t>(i)]});
  return FindSignals(samples, r.chart_limits, set);
}

std::string RuleSetName(RuleSet set) {
  switch (set) {
    case RuleSet::kPackage:
      return "CHART TESTS";
    case RuleSet::kWesternElectric:
      return "WESTERN ELECTRIC RULES";
    case RuleSet::kNelson:
      return "NELSON RULES";
  }
  return "";
}

void ShowSignals(Pc& pc, ReportState& r) {
  const std::vector<int> numbers = RowSampleNumbers(pc, r);
  // Needed before the first page is drawn, since on display type "C" the chart leaves the screen
  // in a graphics mode.
  LeaveChartMode(pc, r);
  int page = 1;
  for (;;) {
    const std::vector<Signal> signals = ChartSignals(r, r.signal_rules);
    const int count = static_cast<int>(signals.size());
    // Rounds up: 31 signals give 45 / 15 = 3 pages. The minimum of 1 covers an empty list and
    // keeps the remainder taken for F3 from dividing by zero.
    const int pages = std::max(1, (count + kLinesPerPage - 1) / kLinesPerPage);
    DrawPage(pc, r, signals, numbers, page, pages);
    for (;;) {
      WaitKey(pc, r);
      // The chart's mode is not restored here, so on display type "C" the caller gets the screen
      // back in text mode.
      if (r.scan_code == key::kF2) return;
      if (UpperCase(r.key) == "R") {
        r.signal_rules = NextRuleSet(r.signal_rules);
        // The new rules may give fewer pages than the current page number.
        page = 1;
        break;
      }
      if (r.scan_code == key::kF3 || r.scan_code == key::kPgDn) {
        // Wraps round: of 3 pages, 2 leads to 3 and 3 leads to 1. A single page stays at 1.
        page = page % pages + 1;
        break;
      }
      // Paging back stops at page 1 instead of wrapping; there, as with unknown keys, the wait
      // goes on without a redraw.
      if (r.scan_code == key::kPgUp && page > 1) {
        --page;
        break;
      }
    }
  }
}

}  // namespace spc

// The signals view after the chart: every point that breaks a rule of the chosen rule set,
// with its sample number in the study, its value and the rule, on pages of a text screen.
#pragma once

#include <string>
#include <vector>

#include "platform/pc.h"
#include "report/report_state.h"
#include "stats/chart_rules.h"

namespace spc {

// The points of the chart drawn that break a rule of `set`, tested against the limits drawn
// (r.chart_limits); Signal::sample is the retrieved row less one.
std::vector<Signal> ChartSignals(const ReportState& r, RuleSet set);

// The name of a rule set as the view and the chart show it.
std::string RuleSetName(RuleSet set);

// The view of r.signal_rules: F3 or PgDn the next page (after the last the first again), PgUp
// the one before, "R" the next rule set (kept in r.signal_rules), F2 back. Leaves the screen
// as it is, in text mode on display type "C"; the caller draws the chart again.
void ShowSignals(Pc& pc, ReportState& r);

}  // namespace spc

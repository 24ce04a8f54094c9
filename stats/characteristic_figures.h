// The figures of one characteristic's retrieved samples as the report program and PK-CAP make
// them: the mean and moving ranges of the data manager, the limits in force, the first signal
// of the chart's tests and the capability against the tolerance. One place composes them, so
// that the status report and the zone program show what the reports show.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "stats/capability.h"
#include "stats/control_chart_values.h"
#include "stats/individuals.h"
#include "store/records.h"

namespace spc {

struct CharacteristicFigures {
  int valid = 0;                  // samples flagged valid: the report's non-deleted count
  std::vector<SampleFlag> flags;  // of each retrieved sample
  std::vector<float> values;      // reading 1 of each retrieved sample
  IndividualsSummary individuals;
  // The rest only with two valid samples or more, as a report needs.
  ControlValues limits;  // calculated, or the characteristic's own
  std::string signal;    // the message of the first test that fires, "" when none does
  ToleranceLimits tolerance;
  std::optional<Capability> capability;  // when the tolerance gives a limit
  // The index of the tolerance: Cpk of a bilateral one, Cpu or Cpl of a one-sided one;
  // nothing without a tolerance or without spread.
  std::optional<float> cpk;

  bool enough() const { return valid >= 2; }
};

// Whether a characteristic's tolerance gives a limit: a nominal value, or the one limit of
// a one-sided tolerance, that is not the unset mark.
bool HasTolerance(const Characteristic& c);

// The figures of `samples` (in order, as retrieved) of characteristic `c`: readings 1..R of
// each valid sample enter the capability (R = readings_per_sample within 1..6), sigma by
// the product's `basis`.
CharacteristicFigures FiguresOf(std::span<const RetrievedSample> samples, int readings_per_sample,
                                const Characteristic& c, SigmaBasis basis);

}  // namespace spc

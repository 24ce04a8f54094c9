// Samples menu option 5: the four report parameters of the product.
#pragma once

#include <array>
#include <string>

#include "manager/state/manager_state.h"
#include "platform/pc.h"
#include "store/data_store.h"  // kRolloverMin, kRolloverMax

namespace spc {

// RunReportParameters: starts from the product record as stored; F1 takes the four items
// into memory and the record only when all of them are valid, F2 changes nothing.
void RunReportParameters(Pc& pc, ManagerState& s);

// The four entries of the screen: sigma basis ("A"/"E"), deleted samples display ("T"/"F"),
// the rollover point as typed, corrective action codes display (" "/"N").
using ReportEntries = std::array<std::string, 4>;

// The settings the entries stand for, when all four are valid: the rollover point is the
// typed value rounded to a whole number, from 1 to 100.
struct ReportSettings {
  std::string sigma_basis;
  std::string deleted_display;
  int16_t rollover_point = 0;
  std::string corrective_display;
};
bool ValidateReportParameters(const ReportEntries& entries, ReportSettings& settings);

// Writes the four settings into the current product's record, keeping every other byte, and
// takes them into memory (the display flags then hold the deleted samples display alone).
void SaveReportParameters(Pc& pc, ManagerState& s, const ReportSettings& settings);

}  // namespace spc

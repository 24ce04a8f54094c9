// Samples menu option 6: control limits of the current characteristic, calculated or
// entered.
#pragma once

#include <array>
#include <string>

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// RunControlLimits: the choice and the three limits, saved on F1 into the characteristic
// record and the characteristic in memory.
void RunControlLimits(Pc& pc, ManagerState& s);

// What the screen holds: choice "C" calculated or "S" entered, and the texts of UCL.X,
// LCL.X and UCL.R.
struct LimitEntries {
  std::string choice;
  std::array<std::string, 3> texts;
  // The texts the screen opened with and the stored singles they stand for: a text left as
  // it was keeps its single exactly, even one that eight characters cannot write.
  std::array<std::string, 3> loaded{};
  std::array<float, 3> stored{};
  bool has_loaded = false;

  // The value of text i: its leading number as a single (empty 0), or the stored single.
  float Value(int i) const;
};

// Stored limits need UCL.X at or above LCL.X; UCL.R takes any value. Calculated limits
// are always valid.
bool ValidateLimits(const LimitEntries& entries);

// Reads the current characteristic's record and writes it back with the limits: stored
// writes the three values as singles, calculated writes only the mark into LCL.X. Every
// other byte stays; the characteristic in memory takes the same values. Closes all files.
void SaveLimits(Pc& pc, ManagerState& s, const LimitEntries& entries);

}  // namespace spc

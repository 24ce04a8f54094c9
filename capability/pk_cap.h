// PK-CAP, the package's histogram, capability and normal-probability report program. It is
// started by the report program with the shared block: the report type code "HIS", "CAP" or
// "NORM" shows that report, "RNG" (batch) prints the capability report after the batch
// chart. With hand-off code 200 it starts the data manager again, otherwise the report
// program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "stats/capability.h"
#include "stats/normal_probability.h"
#include "store/shared_block.h"

namespace spc {

void PkCapMain(Pc& pc);

// What the reports are made of, drawn from the block.
struct CapabilityData {
  std::vector<float> readings;     // every reading of the valid samples
  std::vector<float> individuals;  // reading 1 of each valid sample, in order
  int valid_samples = 0;
  ToleranceLimits limits;
  SigmaBasis basis = SigmaBasis::kActual;
  Capability capability;  // by the product's sigma basis, as the first page shows it
  CapabilityStudy study;  // both sigmas by their usual names, for the second page
  std::optional<NormalityTest> normality;
  // The first signal of the report program's chart tests in the same samples and limits;
  // empty when none fires.
  std::string chart_signal;
};
CapabilityData CapabilityDataOf(const SharedBlock& b);

// The report of the block's report type, then the hand-back; never returns.
[[noreturn]] void RunCapabilityProgram(Pc& pc, SharedBlock& b);

// The capability report as printed: 80-column lines ending CR LF, then a form feed.
std::string CapabilityPrintout(const SharedBlock& b, const CapabilityData& data);

}  // namespace spc

// The gage-study programs: GR-QUICK (range method), GR-FULL (average-and-range and ANOVA),
// GR-BIAS (gage accuracy) and GR-SLOPE (gage linearity). Each sets up a study, takes its
// readings on a grid or from a CSV file, shows and prints the results, saves and opens
// studies, and hands the results to CALXFER (docs/gage-studies-guide.md). Started with
// arguments, it runs unattended (gage/unattended.h).
#pragma once

#include "platform/pc.h"

namespace spc {

void GrQuickMain(Pc& pc);
void GrFullMain(Pc& pc);
void GrBiasMain(Pc& pc);
void GrSlopeMain(Pc& pc);

}  // namespace spc

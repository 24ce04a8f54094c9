// Faults of PK-CAP's reports, each with the block that showed it.
#include <gtest/gtest.h>

#include "capability/pk_cap.h"
#include "tests/capability/capability_block.h"

namespace spc::test {
namespace {

// The mean is shown rounded from the double it is computed in: 18387 / 20 = 919.35 (the
// single nearest is 919.3499756, which rounded to 919.3) and 249999852 / 25 = 9999994.08
// (the single nearest is 9999994).
TEST(PkCapFaults, TheMeanIsRoundedFromItsDouble) {
  std::vector<float> small(13, 919.0f), large(23, 9999994.0f);
  small.insert(small.end(), 7, 920.0f);
  large.insert(large.end(), 2, 9999995.0f);
  struct Case {
    const std::vector<float>* values;
    const char* capability;  // the capability screen's line
    const char* plot;        // the normal plot's, at row 6, column 62
  };
  const Case cases[] = {
      {&small, "MEAN              : 919.4", "MEAN : 919.4"},
      {&large, "MEAN              : 9999994.1", "MEAN : 9999994.1"},
  };
  for (const Case& c : cases) {
    const Readings r{
        .values = *c.values, .nominal = (*c.values)[0], .upper_slot = 5, .lower_slot = 5};
    TestPc screen, plot;
    RunCapability(screen, CapabilityBlock("CAP", 2, r));
    RunCapability(plot, CapabilityBlock("NORM", 2, r));
    EXPECT_NE(WorkArea(screen).find(c.capability), std::string::npos) << WorkArea(screen);
    EXPECT_EQ(GraphicsRow(plot.pc().graphics(), 6).substr(61, std::string(c.plot).size()), c.plot);
  }
}

}  // namespace
}  // namespace spc::test

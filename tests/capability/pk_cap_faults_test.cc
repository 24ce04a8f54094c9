// Faults of PK-CAP's reports, each with the block that showed it.
#include <gtest/gtest.h>

#include "capability/pk_cap.h"
#include "tests/capability/capability_block.h"

namespace spc::test {
namespace {

// Michelson's 1879 speeds of light (first run of 20, km/s less 299000), one reading a sample.
const std::vector<float> kMichelson = {850,  740, 900, 1070, 930, 850, 950,  980,  980, 880,
                                       1000, 980, 930, 650,  760, 810, 1000, 1000, 960, 960};

// The report menu's batch printout (code 210) follows whatever histogram was set up before
// it, even one given up with F2: its cells are the automatic ones all the same. Five cells
// for 20 readings, 105 wide from 597.5 (the first midvalue on the smallest reading, 650).
TEST(PkCapFaults, BatchPrintoutOfTheReportMenuHasAutomaticCells) {
  TestPc t;
  SharedBlock b = CapabilityBlock(
      "RNG", handoff::kReportBatchChart,
      {.values = kMichelson, .nominal = 900, .upper_slot = 200, .lower_slot = -150});
  b.cell_setup_text = " 3/ 5000/ 1/ 0/ 0/ 0/";  // left by an interactive histogram
  RunCapability(t, b);
  const auto jobs = PrinterOf(t).jobs();
  ASSERT_EQ(jobs.size(), 1u);
  const std::string& text = jobs[0].bytes;
  for (const char* want :
       {"       597.5       702.5      1  ***\r\n", "       702.5       807.5      2  ******\r\n",
        "       807.5       912.5      5  **************\r\n",
        "       912.5      1017.5     11  ******************************\r\n",
        "      1017.5      1122.5      1  ***\r\n",
        "AT OR BELOW THE FIRST CELL: 0   ABOVE THE LAST CELL: 0"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
}

// The same through the programs: a histogram set up with boundary 5000 and given up with F2
// at its cell width, then the report menu's batch printout.
TEST(PkCapFaults, BatchAfterAnAbandonedHistogramSetUpHasAutomaticCells) {
  TestMachine m;
  m.StopAt("IRX-REPA");  // PK-CAP's hand-back
  m.Keys("\"3\" Enter Enter \"3\" Enter \"5000\" Enter F2 \"7\" Enter Enter");
  m.Run("IRX-REPA",
        EncodeSharedBlock(CapabilityBlock(
            "XBR", 2,
            {.values = kMichelson, .nominal = 900, .upper_slot = 200, .lower_slot = -150})));
  ASSERT_EQ(m.starts().size(), 2u);
  EXPECT_EQ(m.starts()[0].name, "PK-CAP");
  const auto jobs = m.printer().jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].screens.size(), 1u);  // the chart
  for (const char* want : {"       912.5      1017.5     11  ******************************\r\n",
                           "AT OR BELOW THE FIRST CELL: 0   ABOVE THE LAST CELL: 0"})
    EXPECT_NE(jobs[0].bytes.find(want), std::string::npos) << want << "\n" << jobs[0].bytes;
}

// A tolerance (+) typed with the wrong sign: 900 + (-200) = 700 lies below 900 - 150 = 750.
// The report says so instead of Cp -0.079 and 105 % outside (19 readings above 700 and 2
// below 750, one of them both).
TEST(PkCapFaults, LimitsThatCrossAreReportedNotComputed) {
  const Readings crossed{
      .values = kMichelson, .nominal = 900, .upper_slot = -200, .lower_slot = -150};
  TestPc screen, batch;
  screen.Keys("F2");
  RunCapability(screen, CapabilityBlock("CAP", 2, crossed));
  RunCapability(batch, CapabilityBlock("RNG", handoff::kBatch, crossed));
  ASSERT_EQ(PrinterOf(batch).jobs().size(), 1u);
  const std::string shown[] = {WorkArea(screen), PrinterOf(batch).jobs()[0].bytes};
  for (const std::string& text : shown) {
    for (const char* want : {"UPPER LIMIT (USL) : 700", "LOWER LIMIT (LSL) : 750",
                             "THE LIMITS CROSS: USL LIES BELOW LSL."})
      EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    for (const char* not_there : {"Cp ", "Cpk", "TOTAL", "105.000"})
      EXPECT_EQ(text.find(not_there), std::string::npos) << not_there << "\n" << text;
  }
}

// Readings 900 and 900.001 (the single 900.0009765625) in turn: s = .000500966, so that
// Cp = 350 / 6s = 116441.7 (the mask "####.###" showed "%116441.700"); about the nominal 0
// with +/-1, Cpu = (1 - 900.000488) / 3s = -598178.
TEST(PkCapFaults, AnIndexTooLargeForItsMaskShowsTheBoundItPasses) {
  std::vector<float> values;
  for (int i = 0; i < 10; ++i) values.insert(values.end(), {900.0f, 900.001f});
  struct Case {
    float nominal, plus, minus;
    std::vector<const char*> shown;
  };
  const Case cases[] = {
      {900,
       200,
       -150,
       {"Cp                :>9999.99", "CAP. RATIO (1/Cp) :   0.000", "Cpk               :>9999.99",
        "Cpu               :>9999.99", "Cpl               :>9999.99"}},
      {0,
       1,
       1,
       {"Cp                : 665.381", "Cpk               :<-999.99", "Cpu               :<-999.99",
        "Cpl               :>9999.99"}},
  };
  for (const Case& c : cases) {
    TestPc t;
    RunCapability(t, CapabilityBlock("CAP", 2,
                                     {.values = values,
                                      .digits_right = 3,
                                      .nominal = c.nominal,
                                      .upper_slot = c.plus,
                                      .lower_slot = c.minus}));
    const std::string area = WorkArea(t);
    EXPECT_EQ(area.find(":%"), std::string::npos) << area;
    for (const char* want : c.shown)
      EXPECT_NE(area.find(want), std::string::npos) << want << "\n" << area;
  }
}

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

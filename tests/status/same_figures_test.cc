// The status report's figures against those of the programs that report the same samples:
// the data manager retrieves a characteristic and hands it to the report program (run here by
// keys, stopped at the start of IRX-REPA), the report program draws its chart and runs its
// tests on the block, PK-CAP computes the capability of it. The status report and the zone
// program read the same files themselves. Every figure must come out the same, to the bit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/trim.h"
#include "basic/value_masks.h"
#include "capability/pk_cap.h"
#include "report/control_chart.h"
#include "report/report_menu.h"
#include "status/status_data.h"
#include "tests/support/manager_fixture.h"
#include "tests/support/test_machine.h"
#include "tests/support/volume_files.h"
#include "zone/zone_data.h"

namespace spc::test {
namespace {

// Michelson's 1879 determinations of the speed of light (km/s - 299000), first twenty.
const std::vector<float> kSpeeds = {850,  740, 900, 1070, 930, 850, 950,  980,  980, 880,
                                    1000, 980, 930, 650,  760, 810, 1000, 1000, 960, 960};
// Twenty weekly costs of processing mortgage loan applications.
const std::vector<float> kCosts = {310, 288, 297, 298, 307, 303, 294, 297, 308, 306,
                                   294, 299, 297, 299, 314, 295, 293, 306, 301, 304};
// The last eight rise: a trend among the last fifteen.
const std::vector<float> kRising = {5.0f, 5.2f, 4.9f, 5.1f, 5.0f, 4.8f, 5.1f, 5.0f, 4.9f, 5.2f,
                                    5.0f, 4.9f, 4.5f, 4.6f, 4.7f, 4.8f, 4.9f, 5.0f, 5.1f, 5.3f};

std::string Sample(char flag, float value) {
  return std::string(1, flag) + " " + std::to_string(value);
}

// The same volume in both places.
void WriteVolume(DosFiles& files) {
  VolumeFiles v(files);
  NewProduct light;
  light.name = "LIGHT";
  light.deleted_display = "F";
  Characteristic speed = BilateralCharacteristic("SPEED", 900, 200, 4, 0);
  speed.tolerance_minus = -150;
  Characteristic upper = BilateralCharacteristic("UPPER", kNotSpecified, 0, 4, 1);
  upper.tolerance_plus = 1100;
  upper.tolerance_minus = kNotSpecified;
  light.characteristics = {speed, upper};
  const int p1 = v.AddProduct(light);
  std::vector<std::string> samples;
  for (size_t i = 0; i < kSpeeds.size(); ++i) {
    if (i == 3) samples.push_back("F 5000|F 5000");
    if (i == 7) samples.push_back("S -5000|S -5000");
    samples.push_back(Sample('T', kSpeeds[i]) + "|" + Sample('T', kSpeeds[i]));
  }
  v.AddStudy(p1, 1, samples);

  NewProduct loan;
  loan.name = "LOAN";
  loan.sigma_basis = "E";
  loan.rollover_point = 15;
  Characteristic cost = BilateralCharacteristic("COST", kNotSpecified, 0, 3, 2);
  cost.tolerance_plus = kNotSpecified;
  cost.tolerance_minus = 285;
  cost.lcl_x = 280;
  cost.ucl_x = 320;
  cost.ucl_r = 25;
  loan.characteristics = {cost, BilateralCharacteristic("RATE", 5, 0.5f, 1, 2)};
  const int p2 = v.AddProduct(loan);
  samples.clear();
  for (size_t i = 0; i < kCosts.size(); ++i)
    samples.push_back(Sample('T', kCosts[i]) + "|" + Sample(i == 8 ? 'S' : 'T', kRising[i]));
  v.AddStudy(p2, 1, samples);

  NewProduct later;
  later.name = "LATER";
  later.characteristics = {BilateralCharacteristic("GAP", 2, 0.1f, 1, 3)};
  const int p3 = v.AddProduct(later);
  v.AddStudy(p3, 1, {"T 1", "T 3"});
  v.AddStudy(p3, 2, {"T 2.01", "T 1.98", "F 9", "T 2.04", "T 1.97", "T 2.02"});
  v.AddDeletedStudy(p3, 3);
}

class SameFigures : public ManagerFixture {
 protected:
  SameFigures() {
    WriteVolume(m.files());
    WriteVolume(files());
    m.WriteFile("SP.DAT", "\r\nC\r\nC\r\nTEST PLANT\r\n");
    m.StopAt("IRX-REPA");
    trap.action = TrapAction::kGoOn;  // a study without corrective action codes has none
  }

  // The block the data manager hands the report program for characteristic c of product p.
  SharedBlock Handed(int product, int characteristic, int characteristics) {
    std::string keys = "\"2\" Enter \"" + std::to_string(product) + "\" Enter \"6\" Enter";
    if (characteristics > 1) keys += " Backspace \"" + std::to_string(characteristic) + "\" Enter";
    m.Keys(keys);
    m.Run("IRX-MAN");
    EXPECT_EQ(m.starts().back().name, "IRX-REPA") << m.Screen();
    std::string error;
    auto block = DecodeSharedBlock(m.starts().back().block.value_or(""), error);
    EXPECT_TRUE(block) << error;
    return block.value_or(SharedBlock{});
  }

  TestMachine m;
};

TEST_F(SameFigures, AsTheReportProgramAndPkCapMakeThem) {
  DataStore store(pc(), trap, Volume{"", "IRX", "A"}, StatusPlaces());
  const VolumeStatus status = GatherVolumeStatus(store);
  ASSERT_EQ(status.products.size(), 3u);
  struct Case {
    int product, characteristic, characteristics;
    const char* signal;  // what the data set is made to give
  };
  // Michelson's 650 lies below the lower limit (909 - 2.66 x 1750 / 19 = 664).
  const Case cases[] = {{1, 1, 2, "INDIV. BEYOND CONTROL LIMIT"},
                        {1, 2, 2, "INDIV. BEYOND CONTROL LIMIT"},
                        {2, 1, 2, ""},
                        {2, 2, 2, "UPWARD TREND"},
                        {3, 1, 1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE("product " + std::to_string(c.product) + " characteristic " +
                 std::to_string(c.characteristic));
    const ProductStatus& p = status.products[static_cast<size_t>(c.product) - 1];
    const CharacteristicFigures& f =
        p.characteristics[static_cast<size_t>(c.characteristic) - 1].figures;
    SharedBlock block = Handed(c.product, c.characteristic, c.characteristics);
    EXPECT_EQ(block.study_number, p.study.number);
    EXPECT_EQ(block.range_from, p.study.range.from);
    EXPECT_EQ(block.range_to, p.study.range.to);
    EXPECT_EQ(block.non_deleted_count, f.valid);
    EXPECT_EQ(block.mean, f.individuals.mean);
    EXPECT_EQ(block.average_moving_range, f.individuals.average_moving_range);
    ASSERT_EQ(static_cast<size_t>(block.retrieved_count), f.values.size());
    for (size_t i = 0; i < f.values.size(); ++i) {
      EXPECT_EQ(block.individual_values[i + 1], f.values[i]) << i;
      EXPECT_EQ(block.moving_ranges[i + 1], f.individuals.moving_ranges[i]) << i;
      EXPECT_EQ(RowFlag(block, static_cast<int>(i) + 1), f.flags[i]) << i;
    }

    const CapabilityData cap = CapabilityDataOf(block);
    ReportState r;
    r.shared = block;
    r.trap = &trap;
    TakeDisplayFlagsAndMasks(r);
    DrawControlChart(pc(), r);
    EXPECT_EQ(r.chart_limits.stored, f.limits.stored);
    EXPECT_EQ(r.chart_limits.ucl, f.limits.ucl);
    EXPECT_EQ(r.chart_limits.lcl, f.limits.lcl);
    EXPECT_EQ(r.chart_limits.xbar, f.limits.xbar);
    EXPECT_EQ(r.chart_limits.uclr, f.limits.uclr);
    EXPECT_EQ(r.chart_limits.rbar, f.limits.rbar);
    EXPECT_EQ(Trim(r.chart_message), f.signal);
    EXPECT_EQ(f.signal, c.signal);

    ASSERT_TRUE(f.capability);
    EXPECT_EQ(cap.capability.mean, f.capability->mean);
    EXPECT_EQ(cap.capability.sigma, f.capability->sigma);
    const std::optional<float> index =
        cap.limits.type == Tolerancing::kBilateral   ? cap.capability.cpk
        : cap.limits.type == Tolerancing::kUpperOnly ? cap.capability.cpu
                                                     : cap.capability.cpl;
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(index, f.cpk);

    // The zone program's charts are of the same samples.
    DataStore zone_store(pc(), trap, Volume{"", "IRX", "A"}, ZonePlaces());
    const StudyCharts charts = ReadStudyCharts(zone_store, c.product, kLatestStudy);
    ASSERT_EQ(charts.problem, "");
    const CharacteristicFigures& z =
        charts.characteristics[static_cast<size_t>(c.characteristic) - 1].figures;
    EXPECT_EQ(z.values, f.values);
    EXPECT_EQ(z.individuals.mean, block.mean);
    EXPECT_EQ(z.individuals.average_moving_range, block.average_moving_range);
    EXPECT_EQ(z.limits.ucl, r.chart_limits.ucl);
    EXPECT_EQ(z.limits.lcl, r.chart_limits.lcl);
  }
}

TEST(SameMasks, TheValueMasksAreTheReportProgramsOwn) {
  for (int left = -1; left <= 9; ++left) {
    for (int right = -1; right <= 9; ++right) {
      EXPECT_EQ(ValueMask(left, right), DisplayMask(left, right)) << left << "," << right;
      EXPECT_EQ(CentreValueMask(left, right), CentreLineMask(left, right)) << left << "," << right;
    }
  }
}

}  // namespace
}  // namespace spc::test

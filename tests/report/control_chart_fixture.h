// A report program state on a headless PC, handed the textbook individuals set: twenty weekly
// costs of processing mortgage loan applications (mean 300.5, mean moving range 148 / 19),
// with two digits right of the point.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/printer.h"
#include "report/report_state.h"
#include "store/records.h"
#include "tests/support/manager_fixture.h"
#include "tests/support/test_machine.h"

namespace spc::test {

inline const std::vector<float> kMortgageCosts{310, 288, 297, 298, 307, 303, 294, 297, 308, 306,
                                               294, 299, 297, 299, 314, 295, 293, 306, 301, 304};

class ChartFixture : public ::testing::Test {
 protected:
  ChartFixture() {
    r.trap = &trap;
    trap.action = TrapAction::kGoOn;
    auto p = std::make_unique<MemoryPrinter>();
    printer = p.get();
    pc().SetPrinter(std::move(p));
    SharedBlock& b = r.shared;
    b.family_code = "IRX";
    b.volume_letter = "A";
    b.display_type = "C";
    b.product_number = 3;
    b.study_number = 12;
    b.characteristic_number = 1;
    b.product_name = "LOAN PROCESSING ";
    b.product_id = "MTG-01  ";
    b.characteristic_name = "COST PER LOAN  ";
    b.units = "DOLLARS   ";
    b.range_start_date = "01-03-1994";
    b.range_end_date = "05-16-1994";
    b.display_flags = "T";
    b.lcl_x = kNotSpecified;
    SetDigits(3, 2);
    r.corrective_display = "N";
    SetValues(std::string(kMortgageCosts.size(), 'T'), kMortgageCosts);
  }

  // The display masks as the report program builds them at start-up.
  void SetDigits(int left, int right) {
    r.shared.digits_left = static_cast<int16_t>(left);
    r.shared.digits_right = static_cast<int16_t>(right);
    r.display_mask = (std::string(left, '#') + "." + std::string(right, '#') + "        ");
    r.display_mask.resize(8);
    r.centre_line_mask = (std::string(left, '#') + "." + std::string(right + 1, '#') + "         ");
    r.centre_line_mask.resize(9);
  }

  // Samples with their flags; moving ranges, the valid count, the mean and the mean moving
  // range as the data manager hands them over.
  void SetValues(const std::string& flags, const std::vector<float>& values) {
    SharedBlock& b = r.shared;
    b.retrieved_count = static_cast<int16_t>(flags.size());
    b.range_from = 1;
    b.range_to = static_cast<int16_t>(flags.size());
    double sum = 0, range_sum = 0;
    int valid = 0;
    float last = 0;
    for (size_t j = 0; j < flags.size(); ++j) {
      const int i = static_cast<int>(j) + 1;
      b.sample_flags[i] = std::string(1, flags[j]);
      b.individual_values[i] = values[j];
      b.moving_ranges[i] = 0;
      if (flags[j] != 'T') continue;
      if (valid > 0) {
        b.moving_ranges[i] = values[j] > last ? values[j] - last : last - values[j];
        range_sum += b.moving_ranges[i];
      }
      sum += values[j];
      last = values[j];
      ++valid;
    }
    b.non_deleted_count = static_cast<int16_t>(valid);
    b.mean = valid ? static_cast<float>(sum / valid) : 0.0f;
    b.average_moving_range = valid > 1 ? static_cast<float>(range_sum / (valid - 1)) : 0.0f;
  }

  Pc& pc() { return tpc.pc(); }
  std::string Text(int row, int col, int len) const { return tpc.Text(row, col, len); }
  bool Pixel(int x, int y) { return pc().graphics().frame().at(x, y) != 0; }
  // Whether every pixel of the rectangle is set.
  bool Filled(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (!Pixel(x, y)) return false;
    return true;
  }

  TestPc tpc;
  RecordingTrap trap;
  ReportState r;
  MemoryPrinter* printer = nullptr;
};

}  // namespace spc::test

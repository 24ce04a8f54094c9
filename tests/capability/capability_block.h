// The block that PK-CAP is started with, made from a list of readings as the data manager
// makes it (flags, individual values, moving ranges, mean and average moving range), and
// ways to run the program on it and read what it shows.
#pragma once

#include <string>
#include <vector>

#include "capability/pk_cap.h"
#include "manager/reporting/report_data.h"
#include "platform/headless.h"
#include "stats/histogram.h"
#include "store/coding.h"
#include "tests/support/test_machine.h"

namespace spc::test {

struct Readings {
  std::vector<float> values;  // per_sample readings a sample, in sample order
  int per_sample = 1;
  int digits_right = 0;
  float nominal = kNotSpecified;  // the characteristic's three tolerance fields
  float upper_slot = kNotSpecified;
  float lower_slot = kNotSpecified;
  std::string basis = "A";
};

inline SharedBlock CapabilityBlock(const std::string& type, int16_t code, const Readings& r) {
  SharedBlock b;
  b.display_type = "C";
  b.colour_set = "M";
  b.family_code = "IRX";
  b.volume_letter = "A";
  b.product_name = FitText("PART", 16);
  b.product_id = FitText("P-1", 8);
  b.characteristic_number = 1;
  b.characteristic_name = FitText("LENGTH", 15);
  b.units = FitText("MM", 10);
  b.report_heading = "QUALITY DEPT.";
  b.report_type_code = type;
  b.handoff_code = code;
  b.sigma_basis = r.basis;
  b.specified_value = r.nominal;
  b.tolerance_plus = r.upper_slot;
  b.tolerance_minus = r.lower_slot;
  b.lcl_x = kNotSpecified;
  b.digits_left = 7;
  b.digits_right = static_cast<int16_t>(r.digits_right);
  b.readings_per_sample = static_cast<int16_t>(r.per_sample);
  const int samples = static_cast<int>(r.values.size()) / r.per_sample;
  for (int i = 1; i <= samples; ++i) {
    b.sample_flags[static_cast<size_t>(i)] = "T";
    for (int k = 1; k <= r.per_sample; ++k)
      b.readings[static_cast<size_t>(i)][static_cast<size_t>(k)] =
          r.values[static_cast<size_t>((i - 1) * r.per_sample + k - 1)];
  }
  b.retrieved_count = static_cast<int16_t>(samples);
  b.non_deleted_count = static_cast<int16_t>(samples);
  b.range_from = 1;
  b.range_to = static_cast<int16_t>(samples);
  ComputeMeanAndMovingRanges(b);
  b.histogram_cells = static_cast<int16_t>(DefaultCellCount(samples * r.per_sample));
  b.cell_setup_text = " 1/ 0/ 0/ 0/ 0/ 0/";
  return b;
}

// Runs PK-CAP on the block until it hands back or waits for a key after the script.
inline void RunCapability(TestPc& t, SharedBlock b) {
  try {
    RunCapabilityProgram(t.pc(), b);
  } catch (const ProgramStart&) {
  } catch (const KeysExhausted&) {
  }
}

// The work area of a text screen, rows 3 to 23, one line a row.
inline std::string WorkArea(const TestPc& t) {
  std::string s;
  for (int row = 3; row <= 23; ++row) s += t.Text(row, 2, 46) + "\n";
  return s;
}

// The text cells of a graphics screen's row.
inline std::string GraphicsRow(const Graphics& g, int row) {
  std::string s;
  for (int col = 1; col <= kScreenCols; ++col)
    s += static_cast<char>(g.CellText(row, col).value_or(' '));
  return s;
}

inline MemoryPrinter& PrinterOf(TestPc& t) {
  return dynamic_cast<MemoryPrinter&>(t.pc().printer());
}

}  // namespace spc::test

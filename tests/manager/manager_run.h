// Runs the data manager on the headless PC in a scratch directory that holds an SP.DAT, and
// builds the shared blocks other programs hand back to it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/shared_block.h"
#include "tests/support/test_machine.h"

namespace spc::test {

// Empty data root (the working directory), colour display, colour set.
inline constexpr char kColourSpDat[] = "\r\nC\r\nC\r\nTEST PLANT\r\n";

inline std::string Frame205(int n) {
  return std::string(static_cast<size_t>(n), '\xCD');
}
// Row 25 of the screen frame.
inline std::string BottomLine() {
  std::string row = Frame205(80);
  row[0] = '\xC8';
  row[47] = '\xCA';
  row[79] = '\xBC';
  return row;
}

class ManagerRun : public ::testing::Test {
 protected:
  ManagerRun() {
    m.WriteFile("SP.DAT", kColourSpDat);
    m.StopAt("PK-MAN");
  }

  // Runs IRX-MAN on `keys`; the keys running out ends the run (the screen then is the one
  // that waits).
  RunResult Start(const std::string& keys, std::optional<std::string> block = std::nullopt) {
    m.Keys(keys);
    return m.Run("IRX-MAN", std::move(block), {}, /*expect_keys_exhausted=*/true);
  }

  // What another program hands back: volume A, product 5 "WIDGET" with one study, colour.
  static SharedBlock HandBack(int16_t code) {
    SharedBlock b;
    b.volume_letter = "A";
    b.product_number = 5;
    b.study_number = 1;
    b.study_count = 1;
    b.characteristic_count = 1;
    b.product_name = "WIDGET";
    b.product_id = "W-1";
    b.data_root = "";
    b.display_type = "C";
    b.colour_set = "C";
    b.report_heading = "TEST PLANT";
    b.family_code = "IRX";
    b.handoff_code = code;
    return b;
  }

  // The block handed to the last program started.
  SharedBlock LastBlock() {
    EXPECT_FALSE(m.starts().empty());
    if (m.starts().empty() || !m.starts().back().block) return {};
    std::string error;
    auto b = DecodeSharedBlock(*m.starts().back().block, error);
    EXPECT_TRUE(b.has_value()) << error;
    return b.value_or(SharedBlock{});
  }

  std::string Row(int row) const { return m.Row(row); }
  std::string Text(int row, int col, int len) const { return m.Text(row, col, len); }

  TestMachine m;
};

}  // namespace spc::test

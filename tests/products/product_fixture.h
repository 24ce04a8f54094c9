// A data manager state on a headless PC with an empty data root (IRXDATA\A made) and a trap
// that records what it was asked; plus builders of product libraries and characteristics.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/trap.h"
#include "store/characteristic_record.h"
#include "store/file_names.h"
#include "store/manager_state.h"
#include "store/product_record.h"
#include "tests/support/test_machine.h"

namespace spc::test {

// Records every failure and answers with `action`: end by default, so that a failure the
// test did not plan stops it.
class ProductTrap : public ErrorTrap {
 public:
  TrapAction Handle(int place, int code) override {
    asked.emplace_back(place, code);
    return action;
  }
  TrapAction action = TrapAction::kEnd;
  std::vector<std::pair<int, int>> asked;
};

class ProductFixture : public ::testing::Test {
 protected:
  ProductFixture() {
    s.trap = &trap;
    s.shared.family_code = "IRX";
    s.shared.volume_letter = "A";
    s.shared.data_root = "";
    s.shared.display_type = "C";
    s.shared.colour_set = "C";
    s.shared.product_name = std::string(16, ' ');
    s.shared.product_id = std::string(8, ' ');
    files().MakeDir("IRXDATA");
    files().MakeDir("IRXDATA\\A");
  }

  DosFiles& files() { return tpc.files(); }
  Pc& pc() { return tpc.pc(); }
  TextDisplay& display() { return tpc.display(); }
  std::string Text(int row, int col, int len) const { return tpc.Text(row, col, len); }

  std::string LibraryName() const { return LibraryFileName(s.shared); }
  std::string CharName(int product) const { return CharacteristicFileName(s.shared, product); }
  std::string SampleName(int product, int study) const {
    return SampleFileName(s.shared, product, study);
  }
  std::string Bytes(const std::string& name) { return files().ReadFile(name); }

  // A library record as another program might have left it: bytes 69..99 hold `tail`.
  static std::string ProductBytes(const std::string& status, const std::string& name,
                                  const std::string& id, int characteristics, int studies,
                                  char tail = '\0') {
    // The encoder writes into an existing buffer, so a tail such as 0x55 survives encoding and
    // shows later whether a save kept the bytes behind the fields.
    std::string rec(100, tail);
    ProductRecord p;
    p.status = status;
    p.name = name;
    p.id = id;
    p.user_labels = {"OPERATOR", "SHIFT", "LOT"};
    p.characteristic_count = static_cast<int16_t>(characteristics);
    p.readings_per_sample = 1;
    p.study_count = static_cast<int16_t>(studies);
    // These settings differ from those of a newly created product, which gets "AT" and a rollover
    // of 25, so a lost or defaulted value shows up in a comparison.
    p.sigma_basis = "E";
    p.deleted_display = "F";
    p.rollover_point = 40;
    p.corrective_display = "N";
    p.reserved = "R";
    EncodeProductRecord(rec, p);
    return rec;
  }

  // A bilateral characteristic with the given name.
  static Characteristic Bilateral(const std::string& name) {
    Characteristic c;
    c.name = name;
    c.units = "MM";
    c.specified_value = 10.13f;
    c.tolerance_plus = 0.05f;
    c.tolerance_minus = -0.05f;
    c.digits_left = 3;
    c.digits_right = 2;
    c.base_value = 0;
    c.multiplier = 1;
    c.com_port = " ";
    c.device_code = " ";
    c.equation = "";
    return c;
  }

  // The fill fills the bytes the encoder leaves alone, so two results compare equal only if they
  // were built with the same fill.
  static std::string CharBytes(const Characteristic& c, char fill = '\0') {
    std::string rec(100, fill);
    EncodeCharacteristicRecord(rec, c);
    return rec;
  }

  TestPc tpc;
  ProductTrap trap;
  ManagerState s;
};

}  // namespace spc::test

// The data manager fixture with builders of product libraries and characteristics.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "manager/state/current_records.h"
#include "manager/state/manager_state.h"
#include "platform/trap.h"
#include "store/characteristic_record.h"
#include "store/file_names.h"
#include "store/product_record.h"
#include "tests/support/manager_fixture.h"

namespace spc::test {

// Adds file names and record builders to the manager fixture. The names are worked out from the
// volume in the shared state at each call, so they follow a change of volume made by a test.
class ProductFixture : public ManagerFixture {
 protected:
  // Blank texts of full field width, 16 and 8, the same state ClearProduct leaves behind.
  ProductFixture() {
    s.shared.product_name = std::string(16, ' ');
    s.shared.product_id = std::string(8, ' ');
  }

  std::string LibraryName() const { return LibraryFileName(VolumeOf(s.shared)); }
  std::string CharName(int product) const {
    return CharacteristicFileName(VolumeOf(s.shared), product);
  }
  std::string SampleName(int product, int study) const {
    return SampleFileName(VolumeOf(s.shared), product, study);
  }
  std::string Bytes(const std::string& name) { return files().ReadFile(name); }

  // A library record as another program might have left it: bytes 69..99 hold `tail`.
  static std::string ProductBytes(const std::string& status, const std::string& name,
                                  const std::string& id, int characteristics, int studies,
                                  char tail = '\0') {
    // The buffer is filled first and encoded into afterwards, so `tail` survives behind the
    // encoded fields. Status 3, name 16, ID 8, labels 30 and 12 bytes of counts and flags add up
    // to 69.
    std::string rec(100, tail);
    ProductRecord p;
    p.status = status;
    p.name = name;
    p.id = id;
    p.user_labels = {"OPERATOR", "SHIFT", "LOT"};
    // Counts are 16-bit in the record, so a test has to stay within 32767.
    p.characteristic_count = static_cast<int16_t>(characteristics);
    p.readings_per_sample = 1;
    p.study_count = static_cast<int16_t>(studies);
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

  // `fill` remains wherever the encoder writes nothing, which matters to tests that compare whole
  // records.
  static std::string CharBytes(const Characteristic& c, char fill = '\0') {
    std::string rec(100, fill);
    EncodeCharacteristicRecord(rec, c);
    return rec;
  }
};

}  // namespace spc::test

// A data manager state on a headless PC with a product in memory, its volume directory made,
// and a trap that records what it was asked; plus small builders of sample files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "manager/state/current_records.h"
#include "manager/state/manager_state.h"
#include "platform/trap.h"
#include "store/file_names.h"
#include "store/sample_file.h"
#include "tests/support/manager_fixture.h"

namespace spc::test {

class StudyFixture : public ManagerFixture {
 protected:
  StudyFixture() { SetProduct(5, 3, 0); }

  void SetProduct(int product, int characteristics, int studies) {
    s.product_in_memory = true;
    s.product_status = "IRX";
    s.shared.product_number = static_cast<int16_t>(product);
    s.shared.characteristic_count = static_cast<int16_t>(characteristics);
    s.shared.study_count = static_cast<int16_t>(studies);
  }

  int L() const { return SampleRecordLength(s.shared.characteristic_count); }
  std::string SampleName(int study) const {
    return SampleFileName(VolumeOf(s.shared), s.shared.product_number, study);
  }
  std::string SampleBytes(int study) { return files().ReadFile(SampleName(study)); }

  // Record `record` (from 1) of a byte string of L-byte records.
  std::string Record(const std::string& bytes, int record) const {
    return bytes.substr(static_cast<size_t>((record - 1) * L()), static_cast<size_t>(L()));
  }

  // Writes study `study` as a header with `field1` and `samples` dated samples (or, deleted,
  // as the marker), bypassing the routines under test.
  void WriteStudy(int study, const std::string& field1, int samples, bool deleted = false) {
    std::string bytes;
    std::string header(static_cast<size_t>(L()), '\0');
    EncodeStudyHeader(header, StudyHeader{{field1, "F2", "F3"}});
    bytes += header;
    for (int k = 1; k <= (deleted ? 1 : samples); ++k) {
      std::string rec(static_cast<size_t>(L()), '\0');
      SampleRecord r;
      r.date =
          deleted ? "DLT" : "01-" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "-1994";
      r.time = "08:00";
      r.comment = "C" + std::to_string(k);
      for (int c = 1; c <= s.shared.characteristic_count; ++c)
        r.slots.push_back(EncodeSlot(SampleSlot{SampleFlag::kValid, {float(k), 0, 0, 0, 0, 0}}));
      EncodeSampleRecord(rec, r);
      bytes += rec;
    }
    files().WriteFile(SampleName(study), bytes);
  }
};

}  // namespace spc::test

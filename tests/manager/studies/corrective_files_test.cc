// The corrective action file of a study goes when the study is deleted or its number is
// used again, and with its product, so that new samples never show the codes of old ones.
#include <gtest/gtest.h>

#include <string>

#include "manager/products/products.h"
#include "manager/state/current_records.h"
#include "manager/studies/study_screens.h"
#include "store/file_names.h"
#include "store/product_record.h"
#include "store/purge_files.h"
#include "tests/manager/studies/study_fixture.h"

namespace spc::test {
namespace {

class CorrectiveFiles : public StudyFixture {
 protected:
  CorrectiveFiles() {
    SetProduct(5, 2, 3);
    std::string lib(5 * kProductRecordLength, '\0');
    std::string rec(kProductRecordLength, '\0');
    ProductRecord p;
    p.status = "IRX";
    p.name = "BRACKET";
    p.characteristic_count = 2;
    p.study_count = 3;
    EncodeProductRecord(rec, p);
    lib.replace(4 * kProductRecordLength, kProductRecordLength, rec);
    files().WriteFile(LibraryFileName(VolumeOf(s.shared)), lib);
    for (int study = 1; study <= 3; ++study) {
      WriteStudy(study, "OP", 4);
      files().WriteFile(Corrective(study), std::string(4 * 45, 'c'));
    }
  }
  std::string Corrective(int study) const {
    return CorrectiveActionFileName(VolumeOf(s.shared), 5, study);
  }
  void Run(void (*screen)(Pc&, ManagerState&), const std::string& keys) {
    tpc.Keys(keys);
    screen(pc(), s);
    EXPECT_EQ(tpc.pending_keys(), 0u);
  }
};

TEST_F(CorrectiveFiles, GoWithADeletedStudyAndItsPurgeLeftovers) {
  s.shared.study_number = 2;
  files().WriteFile(NewCorrectiveFileName(VolumeOf(s.shared), 5, 2), std::string(45, 'n'));
  Run(DeleteStudy, "F1");
  EXPECT_FALSE(files().Exists(Corrective(2)));
  EXPECT_FALSE(files().Exists(NewCorrectiveFileName(VolumeOf(s.shared), 5, 2)));
  EXPECT_TRUE(files().Exists(Corrective(1)));
  EXPECT_TRUE(files().Exists(Corrective(3)));
}

TEST_F(CorrectiveFiles, GoWhenAStudyNumberIsUsedAgain) {
  // A file left under the next number belongs to no study.
  files().WriteFile(Corrective(4), std::string(45, 'o'));
  s.shared.study_number = 0;
  SaveStudy(pc(), s);
  EXPECT_EQ(s.shared.study_number, 4);
  EXPECT_FALSE(files().Exists(Corrective(4)));

  // A deleted study saved anew starts without codes, even when its file came back.
  s.shared.study_number = 1;
  MarkStudyDeleted(pc(), s);
  files().WriteFile(Corrective(1), std::string(45, 'o'));
  SaveStudy(pc(), s);
  EXPECT_FALSE(files().Exists(Corrective(1)));
  EXPECT_TRUE(files().Exists(Corrective(3)));
}

TEST_F(CorrectiveFiles, GoWithTheirProduct) {
  s.shared.study_number = 1;
  Run(DeleteProductScreen, "F3");
  for (int study = 1; study <= 3; ++study) EXPECT_FALSE(files().Exists(Corrective(study)));
}

}  // namespace
}  // namespace spc::test

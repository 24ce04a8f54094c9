// A study count of 32,767 refuses a new study and changes nothing.
#include <gtest/gtest.h>

#include "manager/studies/study_screens.h"
#include "store/file_names.h"
#include "store/product_record.h"
#include "tests/manager/studies/study_fixture.h"

namespace spc::test {
namespace {

class StudyCountLimit : public StudyFixture {};

TEST_F(StudyCountLimit, TheLastStudyNumberRefusesANewStudy) {
  SetProduct(5, 1, 32767);
  std::string lib(5 * kProductRecordLength, '\0');
  std::string rec(kProductRecordLength, '\0');
  ProductRecord p;
  p.status = "IRX";
  p.name = "BRACKET";
  p.characteristic_count = 1;
  p.study_count = 32767;
  EncodeProductRecord(rec, p);
  lib.replace(4 * kProductRecordLength, kProductRecordLength, rec);
  files().WriteFile(LibraryFileName(VolumeOf(s.shared)), lib);
  WriteStudy(32767, "LAST", 1);
  s.shared.study_number = 32767;
  LoadStudyHeader(pc(), s);
  const std::string last = files().ReadFile(SampleFileName(VolumeOf(s.shared), 5, 32767));

  // F3 (save as a new study): the message, a key, and the screen goes on; F2 Y leaves.
  tpc.Keys("\"NEWOP\" F3 \" \" F2 \"Y\"");
  EnterEditStudy(pc(), s);

  EXPECT_EQ(s.shared.study_count, 32767);
  EXPECT_EQ(s.shared.study_number, 32767);
  EXPECT_EQ(files().ReadFile(LibraryFileName(VolumeOf(s.shared))), lib);
  EXPECT_EQ(files().ReadFile(SampleFileName(VolumeOf(s.shared), 5, 32767)), last);
  EXPECT_FALSE(files().Exists(SampleFileName(VolumeOf(s.shared), 5, -32768)));
}

}  // namespace
}  // namespace spc::test

/*
 * Checks the DOS paths built from a volume's data root, family code and letter, and the length of
 * a sample record.
 */
#include "store/file_names.h"

#include <gtest/gtest.h>

namespace spc {
namespace {

TEST(FileNames, FollowTheNamingRules) {
  SharedBlock b;
  b.data_root = "C:\\SPC\\";
  b.family_code = "IRX";
  b.volume_letter = "B";
  EXPECT_EQ(FamilyDirName(VolumeOf(b)), "C:\\SPC\\IRXDATA");
  EXPECT_EQ(VolumeDirName(VolumeOf(b)), "C:\\SPC\\IRXDATA\\B");
  EXPECT_EQ(LibraryFileName(VolumeOf(b)), "C:\\SPC\\IRXDATA\\IRX-LIB.B");
  EXPECT_EQ(VolumeLabelFileName(VolumeOf(b)), "C:\\SPC\\IRXDATA\\VOL-LBL");
  EXPECT_EQ(CharacteristicFileName(VolumeOf(b), 12), "C:\\SPC\\IRXDATA\\B\\IRX-12");
  EXPECT_EQ(SampleFileName(VolumeOf(b), 12, 3), "C:\\SPC\\IRXDATA\\B\\IRX-12.3");
  EXPECT_EQ(SampleFileName(VolumeOf(b), 5, 10), "C:\\SPC\\IRXDATA\\B\\IRX-5.10");
  EXPECT_EQ(CorrectiveActionFileName(VolumeOf(b), 12, 3), "C:\\SPC\\IRXDATA\\B\\IRXX-12.3");
  b.data_root = "";  // the current directory
  EXPECT_EQ(SampleFileName(VolumeOf(b), 112, 1), "IRXDATA\\B\\IRX-112.1");
  // The root is joined as it stands: a bare drive gets no backslash, so the name stays relative to
  // that drive's current directory.
  b.data_root = "C:";
  EXPECT_EQ(LibraryFileName(VolumeOf(b)), "C:IRXDATA\\IRX-LIB.B");
  // 25 bytes for each of the 3 characteristics plus 50: 75 + 50 = 125.
  EXPECT_EQ(SampleRecordLength(3), 125);
}

}  // namespace
}  // namespace spc

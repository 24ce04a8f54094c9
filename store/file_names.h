// Every data file and directory name of the package, built from the data root, the family
// code and the volume letter of the shared block. Numbers are written with NumText.
#pragma once

#include <string>

#include "store/shared_block.h"

namespace spc {

// File numbers by role in the data manager; opening a number first closes what it held.
inline constexpr int kLibraryFile = 1;  // product library, or the volume label file
inline constexpr int kCharacteristicFile = 2;
inline constexpr int kSampleFile = 3;

inline constexpr int kProductRecordLength = 100;
inline constexpr int kCharacteristicRecordLength = 100;
inline constexpr int kVolumeLabelRecordLength = 20;
inline constexpr int kCorrectiveRecordLength = 45;

// root + fam + "DATA"
std::string FamilyDirName(const SharedBlock& b);
// root + fam + "DATA\" + V
std::string VolumeDirName(const SharedBlock& b);
// root + fam + "DATA\" + fam + "-LIB." + V
std::string LibraryFileName(const SharedBlock& b);
// root + fam + "DATA\VOL-LBL"
std::string VolumeLabelFileName(const SharedBlock& b);
// root + fam + "DATA\" + V + "\" + fam + "-" + p
std::string CharacteristicFileName(const SharedBlock& b, int product);
// root + fam + "DATA\" + V + "\" + fam + "-" + p + "." + s
std::string SampleFileName(const SharedBlock& b, int product, int study);
// root + fam + "DATA\" + V + "\" + fam + "X-" + p + "." + s
std::string CorrectiveActionFileName(const SharedBlock& b, int product, int study);
// A file of the volume directory by its plain name (the purge's TMP-DATA.1 and the like).
std::string VolumeFileName(const SharedBlock& b, const std::string& name);

// Sample record length: 25 per characteristic plus 50.
inline int SampleRecordLength(int characteristics) {
  return 25 * characteristics + 50;
}

}  // namespace spc

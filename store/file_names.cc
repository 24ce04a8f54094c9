/*
 * Builds the names in layers, each function extending a shorter path, so a change to the directory
 * functions moves every file below them.
 */
#include "store/file_names.h"

#include "basic/number_text.h"

namespace spc {

std::string FamilyDirName(const SharedBlock& b) {
  // No separator is added after the root, so it must bring its own.
  return b.data_root + b.family_code + "DATA";
}

std::string VolumeDirName(const SharedBlock& b) {
  return FamilyDirName(b) + "\\" + b.volume_letter;
}

std::string LibraryFileName(const SharedBlock& b) {
  return FamilyDirName(b) + "\\" + b.family_code + "-LIB." + b.volume_letter;
}

std::string VolumeLabelFileName(const SharedBlock& b) {
  return FamilyDirName(b) + "\\VOL-LBL";
}

std::string CharacteristicFileName(const SharedBlock& b, int product) {
  return VolumeDirName(b) + "\\" + b.family_code + "-" + NumText(product);
}

std::string SampleFileName(const SharedBlock& b, int product, int study) {
  // With root "C:\", family "AB", volume "D", product 12 and study 3 this gives
  // "C:\ABDATA\D\AB-12.3".
  return CharacteristicFileName(b, product) + "." + NumText(study);
}

std::string CorrectiveActionFileName(const SharedBlock& b, int product, int study) {
  return VolumeDirName(b) + "\\" + b.family_code + "X-" + NumText(product) + "." + NumText(study);
}

std::string VolumeFileName(const SharedBlock& b, const std::string& name) {
  return VolumeDirName(b) + "\\" + name;
}

}  // namespace spc

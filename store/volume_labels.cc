/*
 * Checks volume letters and turns them into label records: "J" gives 74 - 64 = 10, empty gives 0.
 */
#include "store/volume_labels.h"

namespace spc {

bool IsVolumeLetter(std::string_view letter) {
  return letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'J';
}

int VolumeLabelRecord(std::string_view letter) {
  return letter.empty() ? 0 : static_cast<unsigned char>(letter[0]) - 64;
}

}  // namespace spc

// The volume label file VOL-LBL of the family data directory: record n (20 bytes) is the label
// of the volume with ordinal n ("A" = 1 .. "J" = 10). The data store reads and writes it.
#pragma once

#include <string>
#include <string_view>

namespace spc {

inline constexpr int kVolumeCount = 10;

// Whether a volume letter is one letter of "A".."J".
bool IsVolumeLetter(std::string_view letter);
// The record of a volume's label: the code of its letter - 64.
int VolumeLabelRecord(std::string_view letter);

}  // namespace spc

// The volume label file VOL-LBL of the family data directory: record n (20 bytes) is the label
// of the volume with ordinal n ("A" = 1 .. "J" = 10). Every file operation runs under the
// program's trap; the file is opened as file 1 and closed again.
#pragma once

#include <string>
#include <string_view>

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

inline constexpr int kVolumeCount = 10;

// Whether a volume letter is one letter of "A".."J".
bool IsVolumeLetter(std::string_view letter);
// The record of a volume's label: the code of its letter - 64.
int VolumeLabelRecord(std::string_view letter);

// Closes file 1 and opens the label file as file 1 with 20-byte records.
void OpenVolumeLabelFile(Pc& pc, ManagerState& s);
// Loads the label of the current volume into s.volume_label (20 characters). A label file
// found empty gets ten records of 20 blanks first. Closes the file.
void LoadVolumeLabel(Pc& pc, ManagerState& s);
// Writes s.volume_label (blank-padded or cut to 20) as the record of the current volume and
// closes the file.
void SaveVolumeLabel(Pc& pc, ManagerState& s);

}  // namespace spc

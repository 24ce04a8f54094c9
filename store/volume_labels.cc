#include "store/volume_labels.h"

#include "basic/rounding.h"
#include "store/coding.h"
#include "store/file_names.h"
#include "store/places.h"

namespace spc {

bool IsVolumeLetter(std::string_view letter) {
  return letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'J';
}

int VolumeLabelRecord(std::string_view letter) {
  return letter.empty() ? 0 : static_cast<unsigned char>(letter[0]) - 64;
}

void OpenVolumeLabelFile(Pc& pc, ManagerState& s) {
  Guarded(*s.trap, PlaceNumber(Place::kVolumeLabelFile), [&] {
    pc.files().OpenRandom(kLibraryFile, VolumeLabelFileName(s.shared), kVolumeLabelRecordLength);
  });
}

void LoadVolumeLabel(Pc& pc, ManagerState& s) {
  OpenVolumeLabelFile(pc, s);
  DosFiles& f = pc.files();
  // A new file gets ten blank labels. Each record is its own guarded write, so a retry
  // after a device error repeats just the write that failed.
  int64_t length = -1;
  Guarded(*s.trap, PlaceNumber(Place::kCreateVolumeLabels), [&] { length = f.Lof(kLibraryFile); });
  if (length >= 0 && RoundHalfEven(static_cast<double>(length) / kVolumeLabelRecordLength) == 0) {
    for (int r = 1; r <= kVolumeCount; ++r) {
      Guarded(*s.trap, PlaceNumber(Place::kCreateVolumeLabels),
              [&] { f.Put(kLibraryFile, r, std::string(kVolumeLabelRecordLength, ' ')); });
    }
  }
  Guarded(*s.trap, PlaceNumber(Place::kReadVolumeLabel), [&] {
    std::string label = f.Get(kLibraryFile, VolumeLabelRecord(s.shared.volume_letter));
    // A record past the end of a short file reads as zero bytes: show it as blanks.
    for (char& c : label) {
      if (c == '\0') c = ' ';
    }
    s.volume_label = FitText(label, kVolumeLabelRecordLength);
  });
  Guarded(*s.trap, PlaceNumber(Place::kVolumeLabelFile), [&] { f.Close(kLibraryFile); });
}

void SaveVolumeLabel(Pc& pc, ManagerState& s) {
  OpenVolumeLabelFile(pc, s);
  DosFiles& f = pc.files();
  Guarded(*s.trap, PlaceNumber(Place::kSaveVolumeLabel), [&] {
    f.Put(kLibraryFile, VolumeLabelRecord(s.shared.volume_letter),
          FitText(s.volume_label, kVolumeLabelRecordLength));
  });
  Guarded(*s.trap, PlaceNumber(Place::kVolumeLabelFile), [&] { f.Close(kLibraryFile); });
}

}  // namespace spc

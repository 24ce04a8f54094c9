#include "handed/handed_block.h"

#include <optional>
#include <string>

#include "store/file_names.h"
#include "store/volume_labels.h"

namespace spc {

SharedBlock HandedBlockOrPackageMenu(Pc& pc, const std::string& program,
                                     const std::string& without) {
  TextDisplay& d = pc.display();
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  std::string error;
  std::optional<SharedBlock> block;
  if (pc.handoff()) block = DecodeSharedBlock(*pc.handoff(), error);
  if (block) return std::move(*block);
  d.Color(7, 0);
  d.Cls();
  d.PrintAt(12, 1,
            program + (pc.handoff() ? ": the shared block handed over is damaged:" : without));
  d.PrintAt(13, 1, error.substr(0, 80));
  d.PrintAt(15, 1, "PRESS ANY KEY FOR THE PACKAGE MENU.");
  pc.WaitKey();
  pc.StartProgram("PK-MAN", std::nullopt);
}

std::string HandedVolumeLabel(Pc& pc, ErrorTrap& trap, const SharedBlock& b, int place) {
  const std::string name = VolumeLabelFileName(b);
  if (!IsVolumeLetter(b.volume_letter) || !pc.files().Exists(name)) return std::string(20, ' ');
  std::string label(20, ' ');
  Guarded(trap, place, [&] {
    pc.files().OpenRandom(kLibraryFile, name, kVolumeLabelRecordLength);
    label = pc.files().Get(kLibraryFile, VolumeLabelRecord(b.volume_letter));
    pc.files().Close(kLibraryFile);
  });
  return label;
}

}  // namespace spc

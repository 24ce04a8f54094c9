#include "handed/handed_block.h"

#include <optional>
#include <string>

#include "store/data_store.h"
#include "store/file_names.h"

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

std::string HandedVolumeLabel(Pc& pc, ErrorTrap& trap, const SharedBlock& b, Place place) {
  StorePlaces places;
  places.read_volume_label = place;
  return DataStore(pc, trap, VolumeOf(b), places).ReadVolumeLabel(b.volume_letter);
}

}  // namespace spc

/*
 * Gets a started program its study data: it decodes the block handed over or, failing that, shows
 * the refusal and starts the package menu, and it reads a volume's label through a short-lived
 * data store.
 */
#include "handed/handed_block.h"

#include <optional>
#include <string>

#include "store/data_store.h"
#include "store/file_names.h"
#include "ui/screen_pieces.h"

namespace spc {

SharedBlock HandedBlockOrPackageMenu(Pc& pc, const std::string& program,
                                     const std::string& without) {
  pc.display().SetActivePage(0);
  pc.display().SetVisiblePage(0);
  std::string error;
  std::optional<SharedBlock> block;
  if (pc.handoff()) block = DecodeSharedBlock(*pc.handoff(), error);
  if (block) return std::move(*block);
  // With no block handed over, error is still empty, so only a damaged block shows a reason.
  ShowRefusal(pc, program + (pc.handoff() ? ": the shared block handed over is damaged:" : without),
              error, "PRESS ANY KEY FOR THE PACKAGE MENU.");
  pc.StartProgram("PK-MAN", std::nullopt);
}

std::string HandedVolumeLabel(Pc& pc, ErrorTrap& trap, const SharedBlock& b, Place place) {
  StorePlaces places;
  places.read_volume_label = place;
  return DataStore(pc, trap, VolumeOf(b), places).ReadVolumeLabel(b.volume_letter);
}

}  // namespace spc

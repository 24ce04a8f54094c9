#include "manager/volumes.h"

#include <string>

#include "manager/products/products.h"
#include "manager/state/current_records.h"
#include "platform/trap.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/volume_labels.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"

namespace spc {

void RefreshVolumeLine(Pc& pc, ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  TextDisplay& d = pc.display();
  ShowVolumeLine(pc, ctx);
  if (ctx.colour()) {
    for (int page = 1; page <= 2; ++page) {
      if (!s.page_drawn[static_cast<size_t>(page)]) continue;
      d.SetActivePage(page);
      ShowVolumeLine(pc, ctx);
    }
    d.SetActivePage(0);
    d.SetVisiblePage(0);
  }
  SetNormalAttributes(pc, ctx);
  for (int row = 15; row <= 17; ++row) BlankPanelRow(pc, row);
}

void ChangeVolume(Pc& pc, ManagerState& s) {
  TextDisplay& d = pc.display();
  const std::string old_letter = s.shared.volume_letter;
  SetNormalAttributes(pc, ScreenOf(s));
  d.PrintAt(15, 49, "VOLUME (A-J):");
  d.PrintAt(16, 49, "LABEL:");
  const DisplayType display = s.shared.display();
  Key last;
  std::string letter;
  for (;;) {
    letter = s.shared.volume_letter;
    last = EditField(pc, FieldSpec{15, 64, 1, CharClass::kText, {key::kF2}, display}, letter);
    if (last == key::Extended(key::kF2)) {
      BlankPanelRow(pc, 15);
      BlankPanelRow(pc, 16);
      return;
    }
    if (IsVolumeLetter(letter)) break;
  }
  s.shared.volume_letter = letter;
  // A product of the old volume must not stay selected, even when a failure below abandons
  // the dialog, so it is cleared as soon as the letter changes.
  if (s.shared.volume_letter != old_letter) ClearProduct(pc, s);
  const std::string old_label = s.volume_label;
  bool label_loaded = false;
  std::string loaded_label;
  try {
    Guarded(*s.trap, PlaceNumber(Place::kChangeVolumeFamilyDir),
            [&] { pc.files().MakeDir(FamilyDirName(VolumeOf(s.shared))); });
    Guarded(*s.trap, PlaceNumber(Place::kChangeVolumeDir),
            [&] { pc.files().MakeDir(VolumeDirName(VolumeOf(s.shared))); });
    pc.files().CloseAll();
    LoadVolumeLabel(pc, s);
    label_loaded = true;
    loaded_label = s.volume_label;
    std::string label = s.volume_label;
    last = EditField(
        pc, FieldSpec{16, 59, kVolumeLabelRecordLength, CharClass::kText, {key::kF2}, display},
        label);
    s.volume_label = label;
    SaveVolumeLabel(pc, s);
  } catch (const AbandonOperation&) {
    // The disk-full prompt gave the dialog up. A new volume whose label was read is in force
    // with the label its file holds; one whose label could not be read is not.
    if (label_loaded) {
      s.volume_label = loaded_label;
    } else {
      s.shared.volume_letter = old_letter;
      s.volume_label = old_label;
    }
    pc.files().CloseAll();
    RefreshVolumeLine(pc, s);
    throw;
  }
  RefreshVolumeLine(pc, s);
}

}  // namespace spc

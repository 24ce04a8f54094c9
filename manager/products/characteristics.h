// The characteristic entry/edit screen, reached with PgDn from the product screen.
//
// Edit mode (a product on file is in memory): one characteristic is chosen, edited, and F1
// writes its record at once. Define mode (a new product): characteristics 1 to n are entered
// one after another, each starting with the tolerancing-type menu, into the characteristic
// table; the product save writes them.
#pragma once

#include <cstdint>

#include "manager/products/characteristic_form.h"
#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// What the characteristic screens leave in the exit flag.
inline constexpr int16_t kCharacteristicsCompleted = 0;
// Left with F2 (confirmed), or F2 in the characteristic selection or tolerancing-type menu.
inline constexpr int16_t kCharacteristicsLeftIncomplete = 1;

// Entry for both modes; sets the exit flag.
void EditCharacteristics(Pc& pc, ManagerState& s);

// Record k of the open characteristic file into the current characteristic and entry k of
// the characteristic table.
void LoadCharacteristic(Pc& pc, ManagerState& s, int k);

// Labels and padded field texts of the form for its tolerancing type, the note and the
// right-hand legends ("<F1> SAVE Char. Info." and the F3 legend in edit mode, "<F1> Continue"
// in define mode).
void DrawCharacteristicScreen(Pc& pc, const CharacteristicForm& form, Tolerancing type,
                              bool edit_mode);
// "SELECT TOLERANCING TYPE:" and its three choices in the right-hand panel.
void ShowTolerancingMenu(Pc& pc);
// From (row, 2) the heading and, one row per characteristic j of the product, j and its
// stored name, read from the characteristic file (opened here).
void ShowCharacteristicList(Pc& pc, ManagerState& s, int row);

// Checks the form in order and stores what it has checked into table entry k, printing each
// stored value with the display mask; the first failing check shows the invalid-data message
// and gives false (what earlier checks stored stays).
bool ValidateCharacteristic(Pc& pc, ManagerState& s, const CharacteristicForm& form,
                            Tolerancing type, int k);

}  // namespace spc

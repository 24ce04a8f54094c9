// Samples menu option 2: purge a range of samples from the current study after backups.
#pragma once

#include <string>

#include "manager/state/manager_state.h"
#include "platform/pc.h"
#include "store/purge_files.h"

namespace spc {

// RunPurge: asks for the range, runs PurgeSamples and, when it purged, clears the backups,
// shows "Purge Complete." and clears the range-chosen flag.
void RunPurge(Pc& pc, ManagerState& s);

// The backups with their confirmations, then the rebuild and the replacing of both files.
// True when the samples were purged, false when the user cancelled or a backup failed.
bool PurgeSamples(Pc& pc, ManagerState& s, const PurgeRange& range);

// Finishes or undoes a purge of the current study that was interrupted, and tells the user
// which in the panel (rows 15 to 18) before going on. The samples level calls it whenever
// it opens a study, before anything counts or reads its samples.
PurgeRecovery RecoverInterruptedPurge(Pc& pc, ManagerState& s);

// The one-line result of a backup copy: "        1 File(s) copied", or what stopped it.
std::string CopyResultText(int dos_code);

}  // namespace spc

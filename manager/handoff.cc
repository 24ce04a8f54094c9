#include "manager/handoff.h"

#include <optional>

#include "manager/reporting/report_data.h"
#include "manager/state/current_records.h"
#include "manager/studies/purge.h"
#include "manager/studies/sample_selection.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/sample_file.h"
#include "store/shared_block.h"

namespace spc {
namespace {

constexpr char kStatusHandoffFile[] = "PK-TMP";

bool DeletedStudyInMemory(const ManagerState& s) {
  return IsDeletedStudyMark(s.marker_text);
}

// Clears the screen for a loading message. A menu page cleared here no longer holds its menu,
// which matters when the start does not happen (a full disk abandons it).
void ClearScreen(Pc& pc, ManagerState& s) {
  int page = pc.display().active_page();
  if (page >= 0 && page < static_cast<int>(s.page_drawn.size()))
    s.page_drawn[static_cast<size_t>(page)] = false;
  pc.display().Cls();
}

// A program handed back with a product: it is in memory again, and for codes 1 and 400 its
// first characteristic is read into the shared block. A block without a product (which no
// program of the package sends) leaves nothing in memory.
void TakeBackProduct(Pc& pc, ManagerState& s, bool first_characteristic) {
  if (s.shared.product_number <= 0) return;
  s.product_in_memory = true;
  if (!first_characteristic) return;
  s.shared.characteristic_number = 1;
  OpenCharacteristicFile(pc, s);
  ReadCharacteristic(pc, s);
}

}  // namespace

Destination DispatchHandOff(Pc& pc, ManagerState& s) {
  const int16_t code = s.shared.handoff_code;
  if (code > 0) s.product_status = s.shared.family_code;
  switch (code) {
    case handoff::kSamplesFirstCharacteristic:
      TakeBackProduct(pc, s, true);
      return Destination::kSamplesMenu;
    case handoff::kSamplesMenu:
    case handoff::kTranslation:
      TakeBackProduct(pc, s, false);
      return Destination::kSamplesMenu;
    case handoff::kNextCharacteristic:
      return Destination::kNextCharacteristic;
    case handoff::kBatch:
      return Destination::kBatch;
    case handoff::kZone:
      TakeBackProduct(pc, s, true);
      s.shared.handoff_code = handoff::kOrdinary;
      break;
    default:
      break;
  }
  s.pending_reuse = false;
  return Destination::kProductMenu;
}

void StartWithSharedBlock(Pc& pc, ManagerState& s, const std::string& program) {
  Guarded(*s.trap, PlaceNumber(Place::kStartProgram),
          [&] { pc.StartProgram(program, EncodeSharedBlock(s.shared)); });
}

void StartPackageMenu(Pc& pc, ManagerState& s) {
  Guarded(*s.trap, PlaceNumber(Place::kStartPackageMenu),
          [&] { pc.StartProgram("PK-MAN", std::nullopt); });
}

void AdvanceToDataEntry(Pc& pc, ManagerState& s) {
  if (!s.product_in_memory) {
    s.message_code = 1;
    return;
  }
  if (s.shared.study_number == 0) {
    s.message_code = 2;
    return;
  }
  if (DeletedStudyInMemory(s)) {
    s.message_code = 4;
    return;
  }
  // Data entry must see the study's files agree, as the samples menu makes them.
  RecoverInterruptedPurge(pc, s);
  ClearScreen(pc, s);
  pc.display().PrintAt(14, 34, "PLEASE WAIT");
  StartWithSharedBlock(pc, s, "PK-ENT");
}

void StartDataEntry(Pc& pc, ManagerState& s) {
  ClearScreen(pc, s);
  pc.display().PrintAt(12, 20, "       LOADING DATA ENTRY MODULE        ");
  pc.display().PrintAt(14, 34, "Please Wait");
  StartWithSharedBlock(pc, s, "PK-ENT");
}

bool AdvanceToReportsChecks(ManagerState& s) {
  if (DeletedStudyInMemory(s)) {
    s.message_code = 4;
  } else if (!s.product_in_memory) {
    s.message_code = 1;
  } else if (s.shared.study_count == 0 || s.shared.study_number == 0) {
    s.message_code = 2;
  } else {
    return true;
  }
  return false;
}

void AdvanceToReports(Pc& pc, ManagerState& s) {
  if (!AdvanceToReportsChecks(s)) return;
  RecoverInterruptedPurge(pc, s);
  // The list is drawn over the product menu, which must be drawn anew afterwards.
  if (s.shared.characteristic_count > 1) s.page_drawn[0] = false;
  if (!ChooseCharacteristic(pc, s, 13)) return;
  StartReportProgram(pc, s);
}

void StartReportProgram(Pc& pc, ManagerState& s) {
  OpenCharacteristicFile(pc, s);
  ReadCharacteristic(pc, s);
  const bool prepared = PrepareReportData(pc, s);
  if (s.shared.handoff_code == handoff::kTranslation) return;
  if (!prepared) {
    // The two-sample message has been shown; no state message follows it.
    s.message_code = 0;
    return;
  }
  LaunchReportProgram(pc, s);
}

void StartTranslation(Pc& pc, ManagerState& s) {
  s.shared.handoff_code = handoff::kTranslation;
  StartReportProgram(pc, s);
  ClearScreen(pc, s);
  Guarded(*s.trap, PlaceNumber(Place::kTestTranslationProgram), [&] {
    if (!pc.ProgramExists("PK-BASE")) throw DosError(dos::kFileNotFound, "PK-BASE.EXE");
  });
  StartWithSharedBlock(pc, s, "PK-BASE");
}

void LaunchReportProgram(Pc& pc, ManagerState& s) {
  OpenLibrary(pc, s);
  ReadProduct(pc, s);
  pc.files().Close(kLibraryFile);
  // Only the deleted samples display travels from the menus; the corrective action codes
  // display follows it while the report program runs.
  s.shared.display_flags = s.shared.display_flags.substr(0, 1) + s.corrective_display;
  ClearScreen(pc, s);
  pc.display().PrintAt(12, 20, "         LOADING REPORT MODULE         ");
  pc.display().PrintAt(14, 34, "PLEASE WAIT");
  StartWithSharedBlock(pc, s, "IRX-REPA");
}

void ShowRetrievingData(Pc& pc) {
  pc.display().PrintAt(12, 20, "          RETRIEVING DATA        ");
  pc.display().PrintAt(14, 34, "Please Wait");
}

void ShowPerformingCalculations(Pc& pc) {
  pc.display().PrintAt(12, 20, "       PERFORMING CALCULATIONS        ");
}

void ShowLoadingReportModule(Pc& pc) {
  pc.display().PrintAt(12, 20, "       LOADING REPORT MODULE            ");
}

void StartZoneProgram(Pc& pc, ManagerState& s) {
  if (!s.product_in_memory) {
    s.message_code = 1;
    return;
  }
  s.shared.handoff_code = handoff::kZone;
  ClearScreen(pc, s);
  pc.display().PrintAt(12, 35, "Please Wait, Loading Program");
  StartWithSharedBlock(pc, s, "ZONEMULT");
}

void StartStatusReport(Pc& pc, ManagerState& s) {
  ClearScreen(pc, s);
  pc.files().CloseAll();
  Guarded(*s.trap, PlaceNumber(Place::kWriteStatusHandoff),
          [&] { pc.files().WriteFile(kStatusHandoffFile, s.shared.family_code + "\r\n"); });
  Guarded(*s.trap, PlaceNumber(Place::kStartProgram),
          [&] { pc.StartProgram("PK-STA", std::nullopt); });
}

}  // namespace spc

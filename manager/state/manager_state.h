// The data manager's program state: the shared block it hands on, and what stays private to
// the program. One plain struct, so that tests can run the program many times in one process.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/trap.h"
#include "store/records.h"
#include "store/shared_block.h"
#include "ui/screen_context.h"

namespace spc {

// Where a menu level sends the program next. Menu levels never call one another: each
// returns a destination and one loop drives them, so the stack stays flat.
enum class Destination {
  kDispatcher,  // DispatchHandOff: by the hand-off code, usually the product menu
  kProductMenu,
  kStudyMenu,
  kSamplesMenu,
  kExitConfirmation,    // "ARE YOU SURE? Y/N", then PK-MAN or back to the menu of menu_level
  kReporting,           // the report path below the samples menu
  kNextCharacteristic,  // hand-off code 22: the next characteristic to the report program
  kBatch,               // hand-off code 200: batch reporting goes on
  kDataEntry,           // samples menu option 1: PK-ENT
  kTranslation,         // samples menu option 7: PK-BASE with the retrieved samples
};

// DisplayAttributes lives in ui/screen_context.h, where the screen pieces see it.

struct ManagerState {
  // Travels to the next program; holds the current volume, product, study, characteristic,
  // the system parameters and the hand-off code.
  SharedBlock shared;

  // The error trap every guarded file operation of the program reports to.
  ErrorTrap* trap = nullptr;

  // Screen
  DisplayAttributes attrs;
  std::array<bool, 3> page_drawn{};  // product, study and samples menu pages (display "C")
  int last_refreshed_page = 0;       // RefreshMenuHeaders' last menu page
  std::string volume_label = std::string(20, ' ');

  // Navigation
  int menu_level = 0;     // 1 product, 2 study, 3 samples menu
  int message_code = 0;   // 1..4, shown by ShowStateMessage after an option
  int16_t exit_flag = 0;  // 1: the screen below asks for the exit confirmation

  // The product in memory; everything else of it lives in the shared block.
  bool product_in_memory = false;
  std::string product_status;            // "IRX", "DLT" or empty
  std::string corrective_display = " ";  // " " shown, "N" not shown
  std::string reserved_byte = " ";       // offset 68 of the product record
  std::array<Characteristic, kMaxCharacteristics + 1> characteristics{};  // 1..10 used

  // Studies
  std::string marker_text;     // sample date of record 2 of the current study ("DLT": deleted)
  bool pending_reuse = false;  // the current study is deleted; the samples menu empties it

  // Subsystems add the private state they own below, each in its own block.

  // Studies
  std::array<std::string, 3> study_screen_fields{};  // the entry screen's copies of the
                                                     // study user fields, saved on F1 or F3
  bool study_header_loaded = false;  // the current study's header is in the screen copies

  // Products and characteristics
  // The current characteristic's gauge settings; its other fields are in the shared block.
  std::string current_com_port;     // 1
  std::string current_device_code;  // 1
  std::string current_equation;     // 20
  bool template_mode = false;       // the product form holds a new product made from the current
  std::array<std::string, 7> product_form{};  // fields 1..6 at [0..5]; [6] is only cleared

  // Samples level and report data
  int sample_count = 0;                      // NS of the current study, as last counted
  int selection_mode = 1;                    // sample selection: 1 numbers, 2 dates, 0 leave
  std::array<std::string, 2> range_texts{};  // the two fields of the sample selection screen

  // Batch reporting
  int batch_done_reports = -1;  // set when a batch has just ended: the product menu says so
};

// The plain values the shared screen pieces of ui/ take, from the program state.
inline ScreenContext ScreenOf(const ManagerState& s) {
  return ScreenContext{s.shared.display(),     s.shared.colour_set, s.shared.family_code, s.attrs,
                       s.shared.volume_letter, s.volume_label};
}
inline HeaderValues HeaderOf(const ManagerState& s) {
  return HeaderValues{s.shared.product_name, s.shared.product_id, s.shared.study_number,
                      s.shared.product_user_field1, s.shared.study_user_field1};
}

}  // namespace spc

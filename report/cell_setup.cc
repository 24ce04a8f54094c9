/*
 * Asks how many histogram cells to use and how to place them, and leaves the answers in the shared
 * block for the program started next. RunCellSetup has SetupScreen run the dialogue, where the
 * left window's fields go through Edit, and then turns its six positions into text. They hold, in
 * order, the placement option, the first midvalue or lower boundary, the cell width, a plot-range
 * flag and the two ends of that range; what was not asked for stays 0. The cell count travels
 * apart from them, in histogram_cells.
 */
#include "report/cell_setup.h"

#include <string_view>

#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "basic/rounding.h"
#include "report/report_screen.h"
#include "stats/histogram.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

constexpr ExitKeys kF2Only{key::kF2};
constexpr ExitKeys kF1F2{key::kF1, key::kF2};

bool IsF1(const Key& k) {
  return key::ExtendedCode(k) == key::kF1;
}
bool IsF2(const Key& k) {
  return key::ExtendedCode(k) == key::kF2;
}

struct SetupScreen {
  Pc& pc;
  ReportState& r;
  bool plot_range_offered;
  std::array<float, 6> positions{};

  // Reads one field until it ends with a key other than F1; F1 (where offered) runs the plot
  // range entry and edits the field again. False on F2.
  bool Edit(int row, int col, int width, std::string& text) {
    // After a completed plot range the loop edits the same text again, which is not reset. F2
    // inside the range entry gives up the whole screen, not just the range.
    for (;;) {
      Key last;
      last = EditField(pc,
                       FieldSpec{row, col, width, CharClass::kNumeric,
                                 plot_range_offered ? kF1F2 : kF2Only, r.shared.display()},
                       text);
      if (IsF2(last)) return false;
      if (!IsF1(last)) return true;
      if (!PlotRange()) return false;
    }
  }

  // "FROM:" and "TO:" of the plot range into positions 5 and 6; false on F2.
  bool PlotRange() {
    TextDisplay& d = pc.display();
    d.PrintAt(22, 49, "FROM:            ");
    d.PrintAt(23, 49, "  TO:            ");
    for (int i = 0; i < 2; ++i) {
      std::string text = "0";
      for (;;) {
        Key last;
        last = EditField(
            pc, FieldSpec{22 + i, 55, 7, CharClass::kNumeric, kF2Only, r.shared.display()}, text);
        if (IsF2(last)) return false;
        // Enter alone moves on; another ending key opens the same field again. The length test
        // comes first because last[0] needs a key that is not empty.
        if (last.size() == 1 && last[0] == key::kEnter) break;
      }
      positions[static_cast<size_t>(4 + i)] = static_cast<float>(LeadingNumber(text));
    }
    // Set only after both ends are in, so a first entry broken off with F2 at TO leaves the flag 0
    // although FROM is already stored.
    positions[3] = 1;
    return true;
  }

  bool Run(int option) {
    // Has to run before the drawing: the count it stores is shown as the default and also fills
    // the first field.
    ComputeDefaultCells(r);
    const int readings = r.shared.readings_per_sample * r.shared.non_deleted_count;
    TextDisplay& d = pc.display();
    DrawReportFrame(pc, r,
                    option == 3   ? "HISTOGRAM"
                    : option == 4 ? "CAPABILITY"
                                  : "NORMAL PROBABILITY");
    d.PrintAt(13, 49, "<F2> EXIT");
    d.PrintAt(14, 49, "<ENTER> DEFAULT");
    d.PrintAt(16, 49, "MAKE SELECTIONS IN LEFT WINDOW");
    if (plot_range_offered) d.PrintAt(20, 49, "<F1> SPECIFY PLOT RANGE");
    d.PrintAt(4, 5, "NO. OF READINGS = " + PrintNumber(readings));
    d.PrintAt(6, 2, "ENTER NO. OF CELLS (5 to 12): ");
    d.PrintAt(7, 5, "DEFAULT NO. OF CELLS = " + PrintNumber(r.shared.histogram_cells));
    d.PrintAt(11, 2, "SELECT OPTION FOR CELL DETERMINATION:");
    d.PrintAt(12, 5, "1. AUTOMATIC");
    d.PrintAt(13, 5, "2. SPECIFY MIDVALUES");
    d.PrintAt(14, 5, "3. SPECIFY BOUNDARIES");

    std::string cells_text = NumText(static_cast<int>(r.shared.histogram_cells));
    for (;;) {
      if (!Edit(6, 32, 2, cells_text)) return false;
      // An emptied field keeps the default set above. A number outside the limits, such as 13,
      // leaves histogram_cells alone and asks again.
      if (cells_text.empty()) break;
      const int cells = RoundHalfEven(LeadingNumber(cells_text));
      if (cells >= kMinCells && cells <= kMaxCells) {
        r.shared.histogram_cells = static_cast<int16_t>(cells);
        break;
      }
    }

    std::string option_text = "1";
    int cell_option = 0;
    do {
      if (!Edit(11, 40, 1, option_text)) return false;
      cell_option = RoundHalfEven(LeadingNumber(option_text));
    } while (cell_option < 1 || cell_option > 3);
    positions[0] = static_cast<float>(cell_option);
    if (cell_option == 1) return true;

    d.PrintAt(
        16, 2,
        std::string("ENTER ") + (cell_option == 2 ? "MIDVALUE" : "LOWER BOUNDARY") + " 1st CELL:");
    d.PrintAt(18, 2, "ENTER CELL WIDTH:");
    d.PrintAt(20, 5, "NOTE: A cell range includes its upper");
    d.PrintAt(21, 5, "boundary (but not the lower boundary).");
    std::string first_text = "0";
    if (!Edit(16, 33, 7, first_text)) return false;
    positions[1] = static_cast<float>(LeadingNumber(first_text));
    // A width of 0 or below would give the capability program no cells: asked again.
    std::string width_text = "0";
    do {
      if (!Edit(18, 21, 7, width_text)) return false;
      positions[2] = static_cast<float>(LeadingNumber(width_text));
    } while (!(positions[2] > 0));
    return true;
  }
};

}  // namespace

void ComputeDefaultCells(ReportState& r) {
  // Sixteen bits, as the count travels.
  const int16_t readings =
      static_cast<int16_t>(r.shared.readings_per_sample * r.shared.non_deleted_count);
  // 50 readings give 7 cells (root 7.07); 20 give 5 and 200 give 12, held at the limits.
  r.shared.histogram_cells = static_cast<int16_t>(DefaultCellCount(readings));
}

std::string BuildCellSetupText(const std::array<float, 6>& positions) {
  std::string text;
  for (float p : positions) text += NumberText(p) + "/";
  return text;
}

bool RunCellSetup(Pc& pc, ReportState& r, int option) {
  SetupScreen screen{pc, r, option == 5};
  const bool done = screen.Run(option);
  // After F2 the text holds what was entered up to then, and histogram_cells is already
  // overwritten too, so the caller must go by the returned value.
  r.shared.cell_setup_text = BuildCellSetupText(screen.positions);
  return done;
}

}  // namespace spc

// Histogram cells: how many by default, how they are placed, and how readings fall into them.
// A cell holds the readings above its lower boundary up to and including its upper one.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace spc {

inline constexpr int kMinCells = 5;
inline constexpr int kMaxCells = 12;

// The default number of cells for n readings: the whole part of the square root of n, raised
// to 5 or lowered to 12.
int DefaultCellCount(int readings);

// How the cells are placed: automatically, or from the midvalue or the lower boundary of the
// first cell with a cell width.
enum class CellOption { kAutomatic = 1, kMidvalue = 2, kBoundary = 3 };

// The six numbers of the cell set-up text.
struct CellSetup {
  CellOption option = CellOption::kAutomatic;
  float first = 0;  // midvalue or lower boundary of the first cell
  float width = 0;
  bool plot_range = false;
  float plot_from = 0;
  float plot_to = 0;
};
// Reads a set-up text of six numbers, each followed by "/"; nothing when it does not hold six
// numbers or names no known option.
std::optional<CellSetup> ParseCellSetupText(std::string_view text);

struct Histogram {
  std::vector<float> boundaries;  // cells + 1 ascending boundaries, singles
  std::vector<int> counts;        // readings in each cell
  int below = 0;                  // readings at or below the first boundary
  int above = 0;                  // readings above the last boundary
  float width = 0;
  float Midvalue(int cell) const {  // cell counted from 0
    return (boundaries[static_cast<size_t>(cell)] + boundaries[static_cast<size_t>(cell) + 1]) / 2;
  }
};

// The cells for the readings. Automatic cells put the midvalue of the first cell on the
// smallest reading and that of the last on the largest; readings that are all equal get
// cells one unit of the last shown digit wide around them (`resolution`). A given width of 0
// or below is no histogram: nothing.
std::optional<Histogram> MakeHistogram(std::span<const float> readings, int cells,
                                       const CellSetup& setup, float resolution);

}  // namespace spc

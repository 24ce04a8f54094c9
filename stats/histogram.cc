/*
 * Chooses cells for a set of readings and counts the readings into them. MakeHistogram first
 * settles a lower edge and a width, from the data or from a CellSetup, and then builds the
 * boundaries and sorts each reading into a cell or into the tallies outside them.
 */
#include "stats/histogram.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "basic/leading_number.h"

namespace spc {

// 20 readings give 4, raised to 5; 100 give 10; 200 give 14, lowered to 12.
int DefaultCellCount(int readings) {
  int cells = readings > 0 ? static_cast<int>(std::sqrt(static_cast<double>(readings))) : 0;
  return std::clamp(cells, kMinCells, kMaxCells);
}

std::optional<CellSetup> ParseCellSetupText(std::string_view text) {
  double v[6];
  for (double& value : v) {
    size_t slash = text.find('/');
    // The sixth number needs its slash too; text after that slash is ignored.
    if (slash == std::string_view::npos) return std::nullopt;
    value = LeadingNumber(text.substr(0, slash));
    text.remove_prefix(slash + 1);
  }
  const int option = static_cast<int>(std::lround(v[0]));
  if (option < 1 || option > 3) return std::nullopt;
  CellSetup s;
  s.option = static_cast<CellOption>(option);
  s.first = static_cast<float>(v[1]);
  s.width = static_cast<float>(v[2]);
  s.plot_range = v[3] == 1;
  s.plot_from = static_cast<float>(v[4]);
  s.plot_to = static_cast<float>(v[5]);
  return s;
}

std::optional<Histogram> MakeHistogram(std::span<const float> readings, int cells,
                                       const CellSetup& setup, float resolution) {
  cells = std::clamp(cells, kMinCells, kMaxCells);
  double lower = 0, width = 0;
  if (setup.option == CellOption::kAutomatic) {
    if (readings.empty()) return std::nullopt;
    const auto [lo, hi] = std::minmax_element(readings.begin(), readings.end());
    double first_mid = *lo;
    // Readings from 10 to 18 in 5 cells give width 2 and boundaries 9, 11, up to 19. The clamp
    // above keeps the divisor at 4 or more.
    width = (static_cast<double>(*hi) - *lo) / (cells - 1);
    if (!(width > 0)) {
      width = resolution > 0 ? resolution : 1;
      // Whole-number division: 5 cells put the common value in the third, and so do 6.
      first_mid = *lo - width * ((cells - 1) / 2);
    }
    lower = first_mid - width / 2;
  } else {
    width = setup.width;
    if (!(width > 0)) return std::nullopt;
    lower = setup.option == CellOption::kMidvalue ? setup.first - width / 2 : setup.first;
  }
  Histogram h;
  h.width = static_cast<float>(width);
  // Boundaries as singles, so that a reading typed as a boundary compares equal to it.
  for (int j = 0; j <= cells; ++j) h.boundaries.push_back(static_cast<float>(lower + j * width));
  h.counts.assign(static_cast<size_t>(cells), 0);
  for (float v : readings) {
    if (v <= h.boundaries.front()) {
      ++h.below;
    } else if (v > h.boundaries.back()) {
      ++h.above;
    } else {
      // The first upper boundary at or above the reading.
      auto it = std::lower_bound(h.boundaries.begin() + 1, h.boundaries.end(), v);
      ++h.counts[static_cast<size_t>(it - h.boundaries.begin() - 1)];
    }
  }
  return h;
}

}  // namespace spc

#include "basic/round_to.h"

#include <cmath>

namespace spc {

float RoundTo(float value, int decimals) {
  if (!std::isfinite(value)) return value;
  if (value == 0) return 0.0f;  // a typed -0 is stored as 0 too
  float scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const float scaled = value * scale;
  // From 2^23 on a single holds whole numbers only: adding the half would round to even
  // instead of away from zero, and nothing below the last decimal is left to round.
  constexpr float kNoFraction = 8388608.0f;
  if (!std::isfinite(scaled) || std::fabs(scaled) >= kNoFraction) return value;
  const float half = value < 0 ? -0.5f : 0.5f;
  // Adding +0 turns a rounded -0 into 0, as the files have always held it.
  return std::trunc(scaled + half) / scale + 0.0f;
}

}  // namespace spc

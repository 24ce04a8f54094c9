#include "basic/value_masks.h"

#include <algorithm>

namespace spc {
namespace {

std::string Mask(int left, int right, size_t width) {
  // Counts from a damaged record are held to the width; the mask is cut to it anyway.
  const auto count = [&](int n) { return static_cast<size_t>(std::clamp<int>(n, 0, 16)); };
  std::string mask = std::string(count(left), '#') + "." + std::string(count(right), '#');
  mask.resize(width, ' ');
  return mask;
}

}  // namespace

std::string ValueMask(int digits_left, int digits_right) {
  return Mask(digits_left, digits_right, 8);
}

std::string CentreValueMask(int digits_left, int digits_right) {
  return Mask(digits_left, digits_right + 1, 9);
}

}  // namespace spc

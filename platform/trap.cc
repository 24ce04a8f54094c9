/*
 * The rules are tried in table order and the first match ends the search, so specific rows must
 * stand before catch-all ones.
 */
#include "platform/trap.h"

#include <algorithm>

namespace spc {

int MatchTrapRule(std::span<const TrapRule> rules, int place, int code, int fallback) {
  for (const TrapRule& r : rules) {
    if (r.place != TrapRule::kAnyPlace && r.place != place) continue;
    if (!r.codes.empty() && std::find(r.codes.begin(), r.codes.end(), code) == r.codes.end())
      continue;
    return r.behaviour;
  }
  return fallback;
}

}  // namespace spc

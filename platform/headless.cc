#include "platform/headless.h"

namespace spc {

void HeadlessFrontEnd::Feed(const std::string& script) {
  Feed(ParseKeyScript(script));
}

std::vector<Key> HeadlessFrontEnd::TakeRemaining() {
  std::vector<Key> rest(keys_.begin(), keys_.end());
  keys_.clear();
  return rest;
}

void HeadlessFrontEnd::Exhausted() const {
  throw KeysExhausted(last_ ? last_->Dump() : "");
}

std::optional<Key> HeadlessFrontEnd::PollKey() {
  if (keys_.empty()) {
    if (++idle_polls_ > kIdlePollLimit) Exhausted();
    return std::nullopt;
  }
  idle_polls_ = 0;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

// A look is no poll: the batch walk looks between its steps however long the volume is, and
// a program that only looks never waits for a key.
std::optional<Key> HeadlessFrontEnd::PeekKey() {
  if (keys_.empty()) return std::nullopt;
  return keys_.front();
}

bool HeadlessFrontEnd::TakeWaitingKey(const Key& wanted) {
  return TakeKeyFrom(keys_, wanted);
}

Key HeadlessFrontEnd::WaitKey() {
  if (keys_.empty()) Exhausted();
  idle_polls_ = 0;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

}  // namespace spc

// The headless front end: keys come from a script, the screen is read from the display.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/front_end.h"

namespace spc {

// Thrown when a program waits for a key after the script has run out; carries the screen.
class KeysExhausted : public std::runtime_error {
 public:
  explicit KeysExhausted(const std::string& screen)
      : std::runtime_error("the program waits for a key but the key script has run out"),
        screen_(screen) {}
  const std::string& screen() const { return screen_; }

 private:
  std::string screen_;
};

class HeadlessFrontEnd : public FrontEnd {
 public:
  void Feed(const std::vector<Key>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  void Feed(const std::string& script);
  size_t pending() const { return keys_.size(); }
  std::vector<Key> TakeRemaining();

  void Present(const TextDisplay& display) override { last_ = &display; }
  std::optional<Key> PollKey() override;
  std::optional<Key> PeekKey() override;
  bool TakeWaitingKey(const Key& wanted) override;
  Key WaitKey() override;
  void Sleep(int) override {}
  void Bell() override { ++bells_; }
  void RunShell() override { ++shells_; }

  int bells() const { return bells_; }
  int shells() const { return shells_; }
  // Polls that found no key in a row before the run counts as stuck.
  static constexpr int kIdlePollLimit = 20000;

 private:
  [[noreturn]] void Exhausted() const;
  std::deque<Key> keys_;
  const TextDisplay* last_ = nullptr;
  int idle_polls_ = 0;
  int bells_ = 0;
  int shells_ = 0;
};

}  // namespace spc

// A front end shows the visible text page and delivers keys. The terminal and the headless
// front end are interchangeable; programs never see which one they run on.
#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/keys.h"

namespace spc {

// Takes the first `wanted` out of keys that wait, keeping the others in their order; false
// when none waits. The front ends' TakeWaitingKey.
inline bool TakeKeyFrom(std::deque<Key>& waiting, const Key& wanted) {
  auto it = std::find(waiting.begin(), waiting.end(), wanted);
  if (it == waiting.end()) return false;
  waiting.erase(it);
  return true;
}

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Shows the visible page of the display (only what changed since the last call).
  virtual void Present(const TextDisplay& display) = 0;
  // A key if one is waiting, else nothing. Waits at most about 10 ms, so that polling loops
  // do not spin.
  virtual std::optional<Key> PollKey() = 0;
  // The key that PollKey would take next, left waiting for it; nothing when none is waiting.
  virtual std::optional<Key> PeekKey() = 0;
  // Takes `wanted` if it is among the keys typed so far, wherever it stands; every other key
  // stays waiting in its order. False when it was not typed.
  virtual bool TakeWaitingKey(const Key& wanted) = 0;
  // Waits for a key.
  virtual Key WaitKey() = 0;
  virtual void Sleep(int milliseconds) = 0;
  virtual void Bell() = 0;
  // Runs the operating system's command interpreter at its prompt until the user leaves it.
  virtual void RunShell() = 0;
  // Gives the terminal back when the program ends (or a start fails).
  virtual void Release() {}
  // Leaves the terminal as it is for the program started next and returns what that
  // program's front end needs to take it over; none when there is nothing to hand over.
  virtual std::optional<std::string> HandOver() { return std::nullopt; }
};

}  // namespace spc

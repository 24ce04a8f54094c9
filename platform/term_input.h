// Turns the bytes a terminal sends into PC keys: the key sequences of its description, UTF-8
// characters, Esc alone, Alt with a letter or digit, and unknown control sequences (dropped
// whole). Pure, so it can be checked without a terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keys.h"

namespace spc {

class KeyDecoder {
 public:
  // Where two bindings share a sequence the first holds. `utf8`: characters arrive as UTF-8;
  // else each byte is a character of its own.
  KeyDecoder(std::vector<std::pair<std::string, Key>> bindings, bool utf8);

  // Bytes read from the terminal, after those not taken yet.
  void Feed(std::string_view bytes);
  // Bytes that go before those not taken yet (a reply read while asking the terminal).
  void PutBack(std::string_view bytes);

  // The next key. While the bytes so far may be the start of a longer sequence, none, and
  // `wait` says that more may come: the caller waits the escape delay and, if nothing came,
  // asks again with `final`, which takes the bytes as they stand. Bytes that form no PC key
  // are dropped.
  std::optional<Key> Next(bool final, bool& wait);
  bool empty() const { return pending_.empty(); }

 private:
  // The longest binding that starts `pending_` (its length, 0 for none), and whether the
  // bytes so far are the start of a longer one.
  size_t Bound(const Key*& key, bool& longer) const;
  // One character at `at`: its length, 0 while it is incomplete.
  size_t Character(size_t at, char32_t& ch, bool final) const;

  std::vector<std::pair<std::string, Key>> bindings_;
  bool utf8_;
  std::string pending_;
};

}  // namespace spc

/*
 * Holds unread terminal bytes in one buffer and cuts keys off its front. Feed appends to the
 * buffer and PutBack inserts before it. Next tries the bindings first, then sequences starting
 * with Esc, then single characters, and erases what it takes. When the bytes could still grow into
 * something longer, they stay buffered until more arrive or the caller passes final.
 */
#include "platform/term_input.h"

#include <cstdint>

#include "platform/terminal_keys.h"

namespace spc {
namespace {

constexpr char kEsc = '\033';
// An unknown control sequence longer than this is garbage; it ends there.
constexpr size_t kLongestSequence = 32;

}  // namespace

KeyDecoder::KeyDecoder(std::vector<std::pair<std::string, Key>> bindings, bool utf8)
    : bindings_(std::move(bindings)), utf8_(utf8) {}

void KeyDecoder::Feed(std::string_view bytes) {
  pending_.append(bytes);
}

void KeyDecoder::PutBack(std::string_view bytes) {
  pending_.insert(0, bytes);
}

// An empty sequence never matches, since a match must be longer than 0. With "\033[A" bound and
// "\033[" pending, the result is 0 and longer is true.
size_t KeyDecoder::Bound(const Key*& key, bool& longer) const {
  size_t best = 0;
  key = nullptr;
  longer = false;
  for (const auto& [sequence, pc] : bindings_) {
    if (sequence.size() <= pending_.size()) {
      if (sequence.size() > best && pending_.compare(0, sequence.size(), sequence) == 0) {
        best = sequence.size();
        key = &pc;
      }
    } else if (sequence.compare(0, pending_.size(), pending_) == 0) {
      longer = true;
    }
  }
  return best;
}

size_t KeyDecoder::Character(size_t at, char32_t& ch, bool final) const {
  const auto byte = static_cast<uint8_t>(pending_[at]);
  // Every return of 1 below leaves this value, the lead byte alone, in ch.
  ch = byte;
  if (!utf8_ || byte < 0x80) return 1;
  size_t length = 0;
  char32_t value = 0;
  if ((byte & 0xE0) == 0xC0) {
    length = 2;
    value = byte & 0x1F;
  } else if ((byte & 0xF0) == 0xE0) {
    length = 3;
    value = byte & 0x0F;
  } else if ((byte & 0xF8) == 0xF0) {
    length = 4;
    value = byte & 0x07;
  } else {
    return 1;  // not UTF-8: the byte stands for itself
  }
  for (size_t i = 1; i < length; ++i) {
    if (at + i >= pending_.size()) return final ? 1 : 0;
    const auto next = static_cast<uint8_t>(pending_[at + i]);
    if ((next & 0xC0) != 0x80) return 1;
    // Each continuation byte adds six bits: E2 82 AC gives 0x02, 0x82, then 0x20AC.
    value = value << 6 | (next & 0x3F);
  }
  ch = value;
  return length;
}

// With final set, each pass erases at least one byte, so HandOver's loop until empty() ends.
std::optional<Key> KeyDecoder::Next(bool final, bool& wait) {
  wait = false;
  while (!pending_.empty()) {
    const Key* bound = nullptr;
    bool longer = false;
    const size_t length = Bound(bound, longer);
    // Checked before the match is used, so a short binding cannot cut off a longer one still
    // arriving.
    if (longer && !final) {
      wait = true;
      return std::nullopt;
    }
    if (length > 0) {
      Key k = *bound;
      pending_.erase(0, length);
      return k;
    }
    if (pending_[0] == kEsc) {
      if (pending_.size() == 1) {
        if (!final) {
          wait = true;
          return std::nullopt;
        }
        pending_.erase(0, 1);
        return Key(1, key::kEsc);
      }
      if (pending_[1] == '[' || pending_[1] == 'O') {
        // A control sequence no binding knows: read to its end and drop it.
        std::u32string tail;
        // Starts after the Esc, so tail begins with '[' or 'O'.
        size_t end = 1;
        while (end < pending_.size() && !EscapeSequenceComplete(tail) &&
               tail.size() < kLongestSequence) {
          tail += static_cast<char32_t>(static_cast<uint8_t>(pending_[end]));
          ++end;
        }
        if (!EscapeSequenceComplete(tail) && tail.size() < kLongestSequence && !final) {
          wait = true;
          return std::nullopt;
        }
        pending_.erase(0, end);
        continue;
      }
      char32_t ch = 0;
      const size_t n = Character(1, ch, final);
      if (n == 0) {
        wait = true;
        return std::nullopt;
      }
      if (std::optional<Key> alt = PcAltKey(ch)) {
        pending_.erase(0, 1 + n);
        return alt;
      }
      // Only the Esc goes; the character after it stays for the next call.
      pending_.erase(0, 1);
      return Key(1, key::kEsc);
    }
    char32_t ch = 0;
    const size_t n = Character(0, ch, final);
    if (n == 0) {
      wait = true;
      return std::nullopt;
    }
    pending_.erase(0, n);
    if (std::optional<Key> k = PcKeyForCharacter(ch)) return k;
  }
  return std::nullopt;
}

}  // namespace spc

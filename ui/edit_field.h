// The one-line field editor that reads every value typed into the package's programs.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/pc.h"

namespace spc {

inline constexpr char kPadMark = '\xFE';     // fills the field after the text while editing
inline constexpr char kBlinkBlock = '\xDB';  // the software cursor of display type "H"

// The characters a field takes: numbers "0123456789-+.", any text from blank to tilde, or
// none (only the keys that end the edit).
enum class CharClass { kNumeric, kText, kNone };

// The extended keys that end an edit besides Enter and Esc, by their second codes.
class ExitKeys {
 public:
  constexpr ExitKeys() = default;
  constexpr ExitKeys(std::initializer_list<uint8_t> codes) {
    for (uint8_t c : codes) bits_[c / 64] |= uint64_t{1} << (c % 64);
  }
  constexpr bool Has(uint8_t code) const { return (bits_[code / 64] >> (code % 64)) & 1; }

 private:
  std::array<uint64_t, 4> bits_{};
};

// Where a field is and what it takes.
struct FieldSpec {
  int row = 1;
  int col = 1;
  int width = 1;
  CharClass chars = CharClass::kText;
  ExitKeys exits;
  DisplayType display = DisplayType::kMonochrome;  // monochrome graphics blinks a cursor
};

// Edits text in place in the field; returns the key that ended the edit. On return text is
// upper case.
Key EditField(Pc& pc, const FieldSpec& field, std::string& text);

// Waits for a key and returns it upper-cased, both characters of an extended key as UCASE$
// does (so Ctrl+Left, code 0 and "s", comes back as Del, code 0 and "S").
Key GetKey(Pc& pc);

// Upper case of a-z only, as BASIC's UCASE$.
std::string UpperCase(std::string_view text);

}  // namespace spc

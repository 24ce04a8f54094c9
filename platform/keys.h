// Keys as the PC delivers them: one character, or code 0 followed by the extended key's code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spc {

using Key = std::string;

namespace key {
inline constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                         kF8 = 66, kF9 = 67, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                         kDown = 80, kPgDn = 81, kIns = 82, kDel = 83, kCtrlLeft = 115,
                         kCtrlRight = 116;
inline constexpr char kEnter = 13, kEsc = 27, kBackspace = 8, kTab = 9;

inline Key Extended(uint8_t code) {
  return Key{'\0', static_cast<char>(code)};
}
inline bool IsExtended(const Key& k) {
  return k.size() == 2 && k[0] == '\0';
}
// The second code of an extended key, 0 for an ordinary key.
inline uint8_t ExtendedCode(const Key& k) {
  return IsExtended(k) ? static_cast<uint8_t>(k[1]) : 0;
}
}  // namespace key

// "F1", "PgDn", "Ctrl+Left", "Enter", "Esc", "Space", or a single character.
std::optional<Key> ParseKeyName(std::string_view name);
// The name of a key as ParseKeyName reads it; a printable character is itself.
std::string KeyName(const Key& k);

// A key script: names separated by blanks, and texts in double quotes typed character by
// character ("abc" F1 Ctrl+Right "1.5" Enter). Inside quotes \" and \\ stand for " and \.
// Throws std::invalid_argument naming the first token it cannot read.
std::vector<Key> ParseKeyScript(std::string_view script);
// The script that ParseKeyScript reads back as the same keys.
std::string FormatKeyScript(const std::vector<Key>& keys);

}  // namespace spc

// How the terminal front end turns what curses reads into the PC's key codes. Pure functions
// and tables, so they can be checked without a terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace spc {

// The codes this front end binds escape sequences to with define_key(): kOwnKeyBase plus the
// PC's extended code. They lie above every code curses hands out itself (its table ends at
// 0777, the extended terminfo keys follow just after) and fit its 16-bit key table.
inline constexpr int kOwnKeyBase = 0x2000;
constexpr int OwnKeyCode(uint8_t pc_code) {
  return kOwnKeyBase + pc_code;
}

struct KeySequence {
  std::string_view sequence;
  uint8_t pc_code;  // the extended key's second code
};
// Escape sequences of xterm, rxvt, tmux, the Linux console and older terminals that a
// terminfo entry may lack; the front end binds every one of them.
const std::vector<KeySequence>& ExtraKeySequences();

struct KeyCapability {
  const char* name;  // an extended terminfo capability, as tigetstr() takes it
  uint8_t pc_code;
};
// Extended terminfo capabilities for keys outside the standard set (Ctrl+arrows).
const std::vector<KeyCapability>& ExtraKeyCapabilities();

// The PC key for a curses key code (get_wch() said KEY_CODE_YES); none for keys the PC lacks.
std::optional<Key> PcKeyForCursesCode(int code);
// The PC key for a character typed at the terminal: control characters as themselves
// (Backspace and Delete as 8, line feed and return as 13), ASCII as itself, other characters
// as their CP437 look-alike; none when CP437 has no such character.
std::optional<Key> PcKeyForCharacter(char32_t ch);
// Alt with a letter or digit (typed by terminals as Esc and the character), as the PC's
// extended code for it; none for other characters.
std::optional<Key> PcAltKey(char32_t ch);
// Whether the characters read after an Esc that curses did not know ("[" or "O" and what
// followed) form a whole control sequence yet. Such a sequence is dropped whole instead of
// reaching the program as Esc and letters.
bool EscapeSequenceComplete(std::u32string_view tail);

}  // namespace spc

// How the terminal front end turns what the terminal sends into the PC's key codes. Pure functions
// and tables, so they can be checked without a terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace spc {

struct KeySequence {
  std::string_view sequence;
  uint8_t pc_code;  // the extended key's second code
};
// Escape sequences of xterm, rxvt, tmux, the Linux console and older terminals that a
// terminfo entry may lack; the front end binds every one of them after the entry's own.
const std::vector<KeySequence>& ExtraKeySequences();

struct KeyCapability {
  const char* name;  // a terminfo key capability, standard or extended, as tigetstr() takes it
  Key pc_key;
};
// The terminfo key capabilities the front end binds, with the PC key of each.
const std::vector<KeyCapability>& TerminfoKeys();

// The PC key for a character typed at the terminal: control characters as themselves
// (Backspace and Delete as 8, line feed and return as 13), ASCII as itself, other characters
// as their CP437 look-alike; none when CP437 has no such character.
std::optional<Key> PcKeyForCharacter(char32_t ch);
// Alt with a letter or digit (typed by terminals as Esc and the character), as the PC's
// extended code for it; none for other characters.
std::optional<Key> PcAltKey(char32_t ch);
// Whether the characters read after an Esc that no binding knows ("[" or "O" and what
// followed) form a whole control sequence yet. Such a sequence is dropped whole instead of
// reaching the program as Esc and letters.
bool EscapeSequenceComplete(std::u32string_view tail);

}  // namespace spc

// The one-line field editor that reads every value typed into the package's programs.
#pragma once

#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/pc.h"

namespace spc {

inline constexpr char kPadMark = '\xFE';     // fills the field after the text while editing
inline constexpr char kBlinkBlock = '\xDB';  // the software cursor of display type "H"

// Edits text in place at (row, col) in a field of `width` cells. exit_keys are the second
// codes of the extended keys that end the edit besides Enter and Esc; char_class "N" takes
// "0123456789-+.", "C" blank to tilde, anything else no characters. On return text is upper
// case and last_key holds the key that ended the edit. Display type "H" blinks a software
// cursor.
void EditField(Pc& pc, int row, int col, std::string& text, int width, std::string_view exit_keys,
               std::string_view char_class, Key& last_key, std::string_view display_type);

// Waits for a key and returns it upper-cased, both characters of an extended key as UCASE$
// does (so Ctrl+Left, code 0 and "s", comes back as Del, code 0 and "S").
Key GetKey(Pc& pc);

// Upper case of a-z only, as BASIC's UCASE$.
std::string UpperCase(std::string_view text);

}  // namespace spc

#include "platform/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>

#include "platform/cp437.h"

namespace spc {

const std::vector<KeySequence>& ExtraKeySequences() {
  using namespace key;
  static const std::vector<KeySequence> sequences = {
      // Function keys: xterm and tmux (SS3 and CSI forms), old xterm and rxvt, Linux console.
      {"\033OP", kF1},
      {"\033OQ", kF2},
      {"\033OR", kF3},
      {"\033OS", kF4},
      {"\033[11~", kF1},
      {"\033[12~", kF2},
      {"\033[13~", kF3},
      {"\033[14~", kF4},
      {"\033[15~", kF5},
      {"\033[[A", kF1},
      {"\033[[B", kF2},
      {"\033[[C", kF3},
      {"\033[[D", kF4},
      {"\033[[E", kF5},
      {"\033[17~", kF6},
      {"\033[18~", kF7},
      {"\033[19~", kF8},
      {"\033[20~", kF9},
      {"\033[21~", kF10},
      {"\033[23~", kF11},
      {"\033[24~", kF12},
      // Cursor keys in normal and application mode.
      {"\033[A", kUp},
      {"\033[B", kDown},
      {"\033[C", kRight},
      {"\033[D", kLeft},
      {"\033OA", kUp},
      {"\033OB", kDown},
      {"\033OC", kRight},
      {"\033OD", kLeft},
      // Shift with an arrow is the arrow, as on the PC (xterm and tmux send these).
      {"\033[1;2A", kUp},
      {"\033[1;2B", kDown},
      {"\033[1;2C", kRight},
      {"\033[1;2D", kLeft},
      // Home and End: vt220 and tmux, rxvt, xterm normal and application mode.
      {"\033[1~", kHome},
      {"\033[4~", kEnd},
      {"\033[7~", kHome},
      {"\033[8~", kEnd},
      {"\033[H", kHome},
      {"\033[F", kEnd},
      {"\033OH", kHome},
      {"\033OF", kEnd},
      {"\033[2~", kIns},
      {"\033[3~", kDel},
      {"\033[5~", kPgUp},
      {"\033[6~", kPgDn},
      // Ctrl+Left and Ctrl+Right: xterm and tmux, older xterm and screen, rxvt.
      {"\033[1;5D", kCtrlLeft},
      {"\033[1;5C", kCtrlRight},
      {"\033[5D", kCtrlLeft},
      {"\033[5C", kCtrlRight},
      {"\033O5D", kCtrlLeft},
      {"\033O5C", kCtrlRight},
      {"\033Od", kCtrlLeft},
      {"\033Oc", kCtrlRight},
  };
  return sequences;
}

const std::vector<KeyCapability>& ExtraKeyCapabilities() {
  static const std::vector<KeyCapability> capabilities = {
      {"kLFT5", key::kCtrlLeft},
      {"kRIT5", key::kCtrlRight},
  };
  return capabilities;
}

std::optional<Key> PcKeyForCursesCode(int code) {
  using namespace key;
  if (code >= kOwnKeyBase && code < kOwnKeyBase + 256) {
    return Extended(static_cast<uint8_t>(code - kOwnKeyBase));
  }
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    return Extended(static_cast<uint8_t>(kF1 + (code - KEY_F(1))));
  }
  switch (code) {
    case KEY_F(11):
      return Extended(kF11);
    case KEY_F(12):
      return Extended(kF12);
    case KEY_UP:
    case KEY_SR:  // Shift+Up
      return Extended(kUp);
    case KEY_DOWN:
    case KEY_SF:  // Shift+Down
      return Extended(kDown);
    case KEY_LEFT:
    case KEY_SLEFT:
      return Extended(kLeft);
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return Extended(kRight);
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_A1:    // keypad upper left
    case KEY_FIND:  // vt220 "Find", where Home sits
      return Extended(kHome);
    case KEY_END:
    case KEY_SEND:
    case KEY_C1:      // keypad lower left
    case KEY_SELECT:  // vt220 "Select", where End sits
      return Extended(kEnd);
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3:
      return Extended(kPgUp);
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3:
      return Extended(kPgDn);
    case KEY_IC:
    case KEY_SIC:
      return Extended(kIns);
    case KEY_DC:
    case KEY_SDC:
      return Extended(kDel);
    case KEY_BTAB:
      return Extended(15);  // Shift+Tab
    case KEY_BACKSPACE:
      return Key(1, kBackspace);
    case KEY_ENTER:
      return Key(1, kEnter);
    default:
      return std::nullopt;
  }
}

std::optional<Key> PcKeyForCharacter(char32_t ch) {
  switch (ch) {
    case 0:
      return key::Extended(3);  // Ctrl+@
    case 8:
    case 127:
      return Key(1, key::kBackspace);
    case 10:
    case 13:
      return Key(1, key::kEnter);
    default:
      break;
  }
  if (ch < 127) return Key(1, static_cast<char>(ch));
  auto byte = UnicodeToCp437(ch);
  if (!byte) return std::nullopt;
  return Key(1, static_cast<char>(*byte));
}

std::optional<Key> PcAltKey(char32_t ch) {
  // The PC reports Alt combinations by the keys' scan codes, row by row of the keyboard.
  struct Row {
    std::string_view keys;
    uint8_t first_code;
  };
  static constexpr Row kRows[] = {
      {"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}, {"1234567890-=", 120}};
  if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
  for (const Row& row : kRows) {
    for (size_t i = 0; i < row.keys.size(); ++i) {
      if (static_cast<char32_t>(row.keys[i]) == ch) {
        return key::Extended(static_cast<uint8_t>(row.first_code + i));
      }
    }
  }
  return std::nullopt;
}

bool EscapeSequenceComplete(std::u32string_view tail) {
  if (tail.empty()) return false;
  if (tail[0] == U'O') return tail.size() >= 2;  // SS3 and one character
  if (tail[0] != U'[') return true;
  // The Linux console's "[[" and one letter.
  if (tail.size() >= 2 && tail[1] == U'[') return tail.size() >= 3;
  if (tail.size() < 2) return false;
  // CSI: parameter and intermediate characters, then one final character.
  char32_t last = tail.back();
  return last < 0x20 || last > 0x3F;
}

}  // namespace spc

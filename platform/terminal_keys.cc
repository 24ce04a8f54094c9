#include "platform/terminal_keys.h"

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

const std::vector<KeyCapability>& TerminfoKeys() {
  using namespace key;
  const auto E = Extended;
  static const std::vector<KeyCapability> keys = {
      {"kf1", E(kF1)},
      {"kf2", E(kF2)},
      {"kf3", E(kF3)},
      {"kf4", E(kF4)},
      {"kf5", E(kF5)},
      {"kf6", E(kF6)},
      {"kf7", E(kF7)},
      {"kf8", E(kF8)},
      {"kf9", E(kF9)},
      {"kf10", E(kF10)},
      {"kf11", E(kF11)},
      {"kf12", E(kF12)},
      // Shift with an arrow is the arrow, as on the PC.
      {"kcuu1", E(kUp)},
      {"kri", E(kUp)},
      {"kcud1", E(kDown)},
      {"kind", E(kDown)},
      {"kcub1", E(kLeft)},
      {"kLFT", E(kLeft)},
      {"kcuf1", E(kRight)},
      {"kRIT", E(kRight)},
      // The keypad's corners, and the vt220's "Find" and "Select" where Home and End sit.
      {"khome", E(kHome)},
      {"kHOM", E(kHome)},
      {"ka1", E(kHome)},
      {"kfnd", E(kHome)},
      {"kend", E(kEnd)},
      {"kEND", E(kEnd)},
      {"kc1", E(kEnd)},
      {"kslt", E(kEnd)},
      {"kpp", E(kPgUp)},
      {"kPRV", E(kPgUp)},
      {"ka3", E(kPgUp)},
      {"knp", E(kPgDn)},
      {"kNXT", E(kPgDn)},
      {"kc3", E(kPgDn)},
      {"kich1", E(kIns)},
      {"kIC", E(kIns)},
      {"kdch1", E(kDel)},
      {"kDC", E(kDel)},
      {"kcbt", E(15)},
      {"kbs", Key(1, kBackspace)},
      {"kent", Key(1, kEnter)},
      // Extended capabilities for Ctrl with the arrows.
      {"kLFT5", E(kCtrlLeft)},
      {"kRIT5", E(kCtrlRight)},
  };
  return keys;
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

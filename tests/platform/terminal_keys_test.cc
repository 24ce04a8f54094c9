#include "platform/terminal_keys.h"

#include <set>

#include "gtest/gtest.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>

namespace spc {
namespace {

struct CodeCase {
  int code;
  const char* pc_key;  // key name as key scripts write it
};

TEST(TerminalKeys, CursesCodesBecomePcKeys) {
  const CodeCase cases[] = {
      {KEY_F(1), "F1"},
      {KEY_F(5), "F5"},
      {KEY_F(10), "F10"},
      {KEY_F(11), "F11"},
      {KEY_F(12), "F12"},
      {KEY_UP, "Up"},
      {KEY_DOWN, "Down"},
      {KEY_LEFT, "Left"},
      {KEY_RIGHT, "Right"},
      {KEY_HOME, "Home"},
      {KEY_END, "End"},
      {KEY_IC, "Ins"},
      {KEY_DC, "Del"},
      {KEY_PPAGE, "PgUp"},
      {KEY_NPAGE, "PgDn"},
      {KEY_FIND, "Home"},
      {KEY_SELECT, "End"},
      {KEY_A1, "Home"},
      {KEY_C3, "PgDn"},
      {KEY_BACKSPACE, "Backspace"},
      {KEY_ENTER, "Enter"},
      {OwnKeyCode(key::kCtrlLeft), "Ctrl+Left"},
      {OwnKeyCode(key::kCtrlRight), "Ctrl+Right"},
      {OwnKeyCode(key::kF3), "F3"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.pc_key);
    EXPECT_EQ(PcKeyForCursesCode(c.code), ParseKeyName(c.pc_key));
  }
}

TEST(TerminalKeys, CursesCodesThePcLacksAreDropped) {
  for (int code : {KEY_F(13), KEY_F(24), KEY_B2, KEY_MOUSE, KEY_RESIZE, KEY_MAX + 1}) {
    EXPECT_EQ(PcKeyForCursesCode(code), std::nullopt) << code;
  }
}

TEST(TerminalKeys, FunctionKeysCoverThePcCodes) {
  // F1-F10 are 59-68 and F11, F12 are 133, 134, whichever way the terminal sent them.
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(PcKeyForCursesCode(KEY_F(n)), key::Extended(static_cast<uint8_t>(58 + n))) << n;
  }
}

struct CharCase {
  char32_t ch;
  std::optional<Key> key;
};

TEST(TerminalKeys, CharactersBecomePcKeys) {
  const CharCase cases[] = {
      {U'a', Key("a")},
      {U'~', Key("~")},
      {U' ', Key(" ")},
      {127, Key(1, key::kBackspace)},  // what most terminals send for Backspace
      {8, Key(1, key::kBackspace)},
      {13, Key(1, key::kEnter)},
      {10, Key(1, key::kEnter)},
      {9, Key(1, key::kTab)},
      {27, Key(1, key::kEsc)},
      {19, Key(1, '\x13')},         // Ctrl+S reaches the program in raw mode
      {0, key::Extended(3)},        // Ctrl+@
      {U'\u00e9', Key(1, '\x82')},  // e acute
      {U'\u00fc', Key(1, '\x81')},  // u umlaut
      {U'\u00a3', Key(1, '\x9c')},  // pound sign
      {U'\u20ac', std::nullopt},    // the euro sign is not in CP437
      {U'\u0085', std::nullopt},    // a C1 control
  };
  for (const CharCase& c : cases) {
    EXPECT_EQ(PcKeyForCharacter(c.ch), c.key) << static_cast<uint32_t>(c.ch);
  }
}

TEST(TerminalKeys, EverySequenceIsBoundToAPcKeyWithAName) {
  std::set<std::string_view> seen;
  for (const KeySequence& s : ExtraKeySequences()) {
    SCOPED_TRACE(std::string(s.sequence.substr(1)));
    ASSERT_GE(s.sequence.size(), 3u);
    EXPECT_EQ(s.sequence[0], '\033');
    EXPECT_TRUE(seen.insert(s.sequence).second) << "bound twice";
    std::optional<Key> k = PcKeyForCursesCode(OwnKeyCode(s.pc_code));
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(KeyName(*k).rfind("Ext", 0), std::string::npos) << KeyName(*k);
  }
  // No sequence may be a prefix of another: curses would never see the longer one.
  for (const std::string_view a : seen) {
    for (const std::string_view b : seen) {
      if (a != b) {
        EXPECT_NE(b.rfind(a, 0), 0u) << a.substr(1) << " in " << b.substr(1);
      }
    }
  }
}

TEST(TerminalKeys, TerminalsSequencesOfThePcKeys) {
  auto bound = [](std::string_view sequence) -> std::optional<Key> {
    for (const KeySequence& s : ExtraKeySequences()) {
      if (s.sequence == sequence) return key::Extended(s.pc_code);
    }
    return std::nullopt;
  };
  struct Case {
    std::string_view sequence;
    const char* pc_key;
  };
  const Case cases[] = {
      {"\033[1;5D", "Ctrl+Left"}, {"\033[1;5C", "Ctrl+Right"},  // xterm, tmux
      {"\033Od", "Ctrl+Left"},    {"\033Oc", "Ctrl+Right"},     // rxvt
      {"\033[5D", "Ctrl+Left"},   {"\033[5C", "Ctrl+Right"},
      {"\033[[A", "F1"},          {"\033[[E", "F5"},   // Linux console
      {"\033[11~", "F1"},         {"\033[14~", "F4"},  // old xterm
      {"\033OP", "F1"},           {"\033OS", "F4"},
      {"\033[21~", "F10"},        {"\033[23~", "F11"},
      {"\033[24~", "F12"},        {"\033[1~", "Home"},
      {"\033[7~", "Home"},        {"\033[H", "Home"},
      {"\033[4~", "End"},         {"\033[8~", "End"},
      {"\033[F", "End"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bound(c.sequence), ParseKeyName(c.pc_key)) << c.sequence.substr(1);
  }
}

TEST(TerminalKeys, AltWithLettersAndDigitsGivesThePcCodes) {
  EXPECT_EQ(PcAltKey(U'q'), key::Extended(16));
  EXPECT_EQ(PcAltKey(U'P'), key::Extended(25));
  EXPECT_EQ(PcAltKey(U'a'), key::Extended(30));
  EXPECT_EQ(PcAltKey(U'l'), key::Extended(38));
  EXPECT_EQ(PcAltKey(U'z'), key::Extended(44));
  EXPECT_EQ(PcAltKey(U'm'), key::Extended(50));
  EXPECT_EQ(PcAltKey(U'1'), key::Extended(120));
  EXPECT_EQ(PcAltKey(U'0'), key::Extended(129));
  EXPECT_EQ(PcAltKey(U'\033'), std::nullopt);
  EXPECT_EQ(PcAltKey(U'!'), std::nullopt);
}

TEST(TerminalKeys, UnknownSequencesAreReadToTheirEnd) {
  struct Case {
    std::u32string_view tail;
    bool complete;
  };
  const Case cases[] = {
      {U"[", false}, {U"[1", false},   {U"[1;2", false},  {U"[1;2A", true},
      {U"[Z", true}, {U"[200~", true}, {U"[[", false},    {U"[[Z", true},
      {U"O", false}, {U"Ox", true},    {U"[?1;2c", true}, {U"x", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeSequenceComplete(c.tail), c.complete) << c.tail.size();
  }
}

}  // namespace
}  // namespace spc

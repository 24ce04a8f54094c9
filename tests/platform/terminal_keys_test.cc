/*
 * Checks how input from a terminal becomes PC keys. Three sources are covered: key sequences named
 * by terminfo capabilities, a built-in table of extra sequences, and single characters, alone or
 * with Alt. Expected keys are mostly written as key names and parsed with ParseKeyName, so the
 * tests also depend on that parser. One test loads real terminal descriptions by changing TERM and
 * therefore needs the terminfo entries it names to be installed.
 */
#include "platform/terminal_keys.h"

#include <set>

#include "gtest/gtest.h"
#include "platform/term_caps.h"

namespace spc {
namespace {

// Several capabilities may lead to one PC key: khome, kfnd and ka1 all mean Home, because
// terminals describe the same key under different names.
TEST(TerminalKeys, TerminfoKeysBecomePcKeys) {
  struct Case {
    const char* capability;
    const char* pc_key;  // key name as key scripts write it
  };
  const Case cases[] = {
      {"kf1", "F1"},        {"kf5", "F5"},      {"kf10", "F10"},        {"kf11", "F11"},
      {"kf12", "F12"},      {"kcuu1", "Up"},    {"kri", "Up"},          {"kcud1", "Down"},
      {"kLFT", "Left"},     {"kcuf1", "Right"}, {"khome", "Home"},      {"kfnd", "Home"},
      {"ka1", "Home"},      {"kend", "End"},    {"kslt", "End"},        {"kich1", "Ins"},
      {"kdch1", "Del"},     {"kpp", "PgUp"},    {"knp", "PgDn"},        {"kc3", "PgDn"},
      {"kbs", "Backspace"}, {"kent", "Enter"},  {"kLFT5", "Ctrl+Left"}, {"kRIT5", "Ctrl+Right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capability);
    std::optional<Key> bound;
    for (const KeyCapability& k : TerminfoKeys()) {
      // The string_view makes this a comparison of text; two const char* would be compared by
      // address. The loop does not stop at a match, so if a name were listed twice the later entry
      // would count.
      if (std::string_view(k.name) == c.capability) bound = k.pc_key;
    }
    EXPECT_EQ(bound, ParseKeyName(c.pc_key));
  }
  // F13 and up, the keypad's centre and the mouse are no PC keys.
  for (const KeyCapability& k : TerminfoKeys()) {
    for (const char* other : {"kf13", "kf24", "kb2", "kmous"}) {
      EXPECT_STRNE(k.name, other);
    }
  }
}

// The bindings read from a real terminal description (the terminfo database), for terminals
// whose keys differ: xterm's application mode, the Linux console, rxvt.
TEST(TerminalKeys, DescriptionsBindTheirOwnSequences) {
  struct Case {
    const char* term;
    std::string_view sequence;
    const char* pc_key;
  };
  const Case cases[] = {
      {"xterm-256color", "\033OP", "F1"},
      {"xterm-256color", "\033[15~", "F5"},
      {"xterm-256color", "\033OA", "Up"},
      {"xterm-256color", "\177", "Backspace"},
      {"xterm-256color", "\033[5~", "PgUp"},
      {"xterm-256color", "\033[1;5D", "Ctrl+Left"},
      {"linux", "\033[[A", "F1"},
      {"linux", "\033[[E", "F5"},
      {"linux", "\033[1~", "Home"},
      {"rxvt", "\033[11~", "F1"},
      {"rxvt", "\033[7~", "Home"},
      {"tmux-256color", "\033OP", "F1"},
  };
  const char* saved = std::getenv("TERM");
  // The text is copied before the first setenv, which may invalidate the pointer from getenv.
  // Afterwards `saved` serves only to tell whether TERM was set at all, so that an unset variable
  // is removed again and not left empty.
  const std::string saved_term = saved ? saved : "";
  for (const Case& c : cases) {
    // substr(1) drops the escape character, which would otherwise act on the terminal showing the
    // failure message. For the one-byte Backspace sequence this leaves an empty text.
    SCOPED_TRACE(std::string(c.term) + " " + std::string(c.sequence.substr(1)));
    setenv("TERM", c.term, 1);
    std::optional<TermCaps> caps = LoadTermCaps(true, [](char32_t) { return true; });
    ASSERT_TRUE(caps.has_value());
    std::optional<Key> bound;
    for (const auto& [sequence, pc] : caps->keys) {
      // The first binding of a sequence counts here, unlike the capability loop above: a later
      // duplicate in caps->keys must not hide what the first one says.
      if (sequence == c.sequence && !bound) bound = pc;
    }
    EXPECT_EQ(bound, ParseKeyName(c.pc_key));
  }
  // Padding (delays for old hardware terminals) is not sent: vt100's entry pads cup and bold.
  setenv("TERM", "vt100", 1);
  std::optional<TermCaps> vt100 = LoadTermCaps(true, [](char32_t) { return true; });
  ASSERT_TRUE(vt100.has_value());
  EXPECT_EQ(vt100->cup, "\033[%i%p1%d;%p2%dH");
  EXPECT_EQ(vt100->bold, "\033[1m");
  EXPECT_EQ(vt100->colors, 0);
  if (saved) {
    setenv("TERM", saved_term.c_str(), 1);
  } else {
    unsetenv("TERM");
  }
}

struct CharCase {
  char32_t ch;
  std::optional<Key> key;
};

// Key(1, c) builds a key of one byte. Printable ASCII stays as it is, both carriage return and
// line feed become Enter, both 127 and 8 become Backspace, and characters beyond ASCII are
// translated to their CP437 byte, as e acute to 0x82. A character without such a byte gives no key
// at all, not a substitute.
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
    // Printed as a number, because a char32_t cannot be streamed as a character here and the
    // control codes would be unreadable anyway.
    EXPECT_EQ(PcKeyForCharacter(c.ch), c.key) << static_cast<uint32_t>(c.ch);
  }
}

// Three bytes is the least because an escape followed by a single character is what terminals send
// for Alt with that character, which PcAltKey deals with.
TEST(TerminalKeys, EverySequenceIsBoundToAPcKeyWithAName) {
  std::set<std::string_view> seen;
  for (const KeySequence& s : ExtraKeySequences()) {
    SCOPED_TRACE(std::string(s.sequence.substr(1)));
    ASSERT_GE(s.sequence.size(), 3u);
    EXPECT_EQ(s.sequence[0], '\033');
    EXPECT_TRUE(seen.insert(s.sequence).second) << "bound twice";
    // rfind with position 0 looks at the start of the name only. A name beginning with Ext is
    // taken as the sign that the code has no name of its own.
    EXPECT_EQ(KeyName(key::Extended(s.pc_code)).rfind("Ext", 0), std::string::npos)
        << KeyName(key::Extended(s.pc_code));
  }
  // No sequence may start another: the shorter key would wait out the escape delay.
  for (const std::string_view a : seen) {
    // Both orders of each pair are compared, as the prefix test works one way. Sharing a beginning
    // is allowed: ESC [1;5D and ESC [11~ agree up to the 1, but neither is the start of the other.
    for (const std::string_view b : seen) {
      if (a != b) {
        EXPECT_NE(b.rfind(a, 0), 0u) << a.substr(1) << " in " << b.substr(1);
      }
    }
  }
}

TEST(TerminalKeys, TerminalsSequencesOfThePcKeys) {
  // Gives the key of the first entry with exactly this sequence, or nothing, so a sequence missing
  // from the table shows up as a failed comparison.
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

// The codes follow the rows of the keyboard, not the alphabet: Q to P are 16 to 25, A to L 30 to
// 38, Z to M 44 to 50. The digits run from 1 at 120 to 0 at 129, since 0 stands to the right of 9.
// The test takes the ends of each row, and the capital P shows that case does not matter.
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

// `tail` is what followed the escape character. After [ the sequence lasts until a final character
// such as A, Z or ~, while digits, semicolons and ? continue it. A second [ would itself count as
// a final character, but the Linux console sends ESC [[ and one letter, so it needs one more. O
// also takes one more character; anything else, like x, is complete at once.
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

/*
 * Feeds terminal bytes to a KeyDecoder and checks which PC keys come out. Next gives a key or
 * nothing, and its wait flag tells whether more bytes could still complete one; passing true says
 * that no more will come. Decode runs whole inputs through this and returns a key script for
 * comparison, while the last test steps through the calls by hand.
 */
#include "platform/term_input.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/terminal_keys.h"

namespace spc {
namespace {

std::vector<std::pair<std::string, Key>> Bindings() {
  std::vector<std::pair<std::string, Key>> b = {
      {"\177", Key(1, key::kBackspace)},
      // A binding that starts a longer one.
      {"\033[2", key::Extended(key::kIns)},
      {"\033[2~", key::Extended(key::kDel)},
  };
  // The remaining sequences come from the program's own table, so the cases for function and arrow
  // keys test that table too.
  for (const KeySequence& s : ExtraKeySequences()) {
    b.emplace_back(std::string(s.sequence), key::Extended(s.pc_code));
  }
  return b;
}

// Feeds each piece, takes every key it gives; after a piece marked final the decoder is told
// that nothing more came (the escape delay ran out).
struct Piece {
  std::string bytes;
  bool final = false;
};

std::string Decode(const std::vector<Piece>& pieces, bool utf8 = true) {
  KeyDecoder decoder(Bindings(), utf8);
  std::vector<Key> keys;
  for (const Piece& p : pieces) {
    decoder.Feed(p.bytes);
    bool wait = false;
    while (std::optional<Key> k = decoder.Next(false, wait)) keys.push_back(*k);
    if (p.final) {
      // A call may use up bytes without giving a key, as with "\033[12" cut short, so the loop
      // ends on an empty decoder and not on a missing key. It relies on each final call using up
      // something.
      while (!decoder.empty()) {
        if (std::optional<Key> k = decoder.Next(true, wait)) keys.push_back(*k);
      }
    }
  }
  return FormatKeyScript(keys);
}

TEST(KeyDecoder, TurnsWhatTheTerminalSendsIntoPcKeys) {
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    const char* keys;  // as a key script
  };
  // In the UTF-8 cases C3 A9 is U+00E9, which CP437 holds at 130. A lone E9 is no complete UTF-8
  // character and is taken as U+00E9 itself, giving the same key.
  const Case cases[] = {
      {"function key", {{"\033OP"}}, "F1"},
      {"keys typed ahead in one read", {{"9\rx\033[21~y"}}, "9 Enter x F10 y"},
      {"Ctrl+arrow", {{"\033[1;5D"}}, "Ctrl+Left"},
      {"a sequence split over two reads", {{"\033["}, {"A"}}, "Up"},
      {"Esc alone, once nothing follows", {{"\033", true}}, "Esc"},
      {"Esc before a key", {{"\033", true}, {"\033OQ"}}, "Esc F2"},
      {"Alt with a letter", {{"\033x"}}, "Ext45"},
      {"Esc with no Alt key after it", {{"\033!"}}, "Esc !"},
      {"an unknown sequence is dropped whole", {{"\033[300~a"}}, "a"},
      {"a terminal's reply is dropped", {{"\033[?1;2cb"}}, "b"},
      {"an unknown sequence cut short", {{"\033[12", true}, {"c"}}, "c"},
      {"the shorter of two bindings once nothing follows", {{"\033[2", true}}, "Ins"},
      {"the longer of two bindings", {{"\033[2~"}}, "Del"},
      {"a bound control character", {{"\177\b"}}, "Backspace Backspace"},
      {"UTF-8 to CP437", {{"\xC3\xA9"}}, "Chr130"},
      {"UTF-8 split over two reads", {{"\xC3"}, {"\xA9"}}, "Chr130"},
      {"a character CP437 lacks is dropped", {{"\xE2\x82\xACz"}}, "z"},
      {"a byte that is no UTF-8 stands for itself", {{"\xE9", true}}, "Chr130"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.pieces), c.keys) << c.what;
  // Without UTF-8 every byte is a character.
  EXPECT_EQ(Decode({{"\xE9\x82"}}, false), "Chr130");
}

TEST(KeyDecoder, WaitsOnlyWhileMoreCanComplete) {
  KeyDecoder decoder(Bindings(), true);
  bool wait = false;
  decoder.Feed("\033");
  EXPECT_FALSE(decoder.Next(false, wait));
  EXPECT_TRUE(wait);
  decoder.Feed("O");
  EXPECT_FALSE(decoder.Next(false, wait));
  EXPECT_TRUE(wait);
  decoder.Feed("S");
  EXPECT_EQ(decoder.Next(false, wait), key::Extended(key::kF4));
  EXPECT_FALSE(wait);
  EXPECT_TRUE(decoder.empty());
  // What was read while asking the terminal goes before what comes after.
  decoder.Feed("b");
  decoder.PutBack("a");
  EXPECT_EQ(decoder.Next(false, wait), Key("a"));
  EXPECT_EQ(decoder.Next(false, wait), Key("b"));
  // An empty decoder has nothing begun, so it gives no key and asks for no wait.
  EXPECT_FALSE(decoder.Next(false, wait));
  EXPECT_FALSE(wait);
}

}  // namespace
}  // namespace spc

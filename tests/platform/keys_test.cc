/*
 * Checks that ParseKeyScript turns key names and quoted text into a list of keys or throws, and
 * that the text FormatKeyScript makes of a list parses back to that same list.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

namespace spc {
namespace {

TEST(KeyScript, ReadsNamesAndQuotedText) {
  struct Case {
    const char* script;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"F1", {key::Extended(59)}},
      {"PgDn Ctrl+Left Ctrl+Right", {key::Extended(81), key::Extended(115), key::Extended(116)}},
      {"\"ab\" Enter", {"a", "b", "\r"}},
      {"\"a b\"", {"a", " ", "b"}},
      {"\"say \\\"hi\\\"\"", {"s", "a", "y", " ", "\"", "h", "i", "\""}},
      {"1 y Esc Backspace", {"1", "y", "\x1b", "\b"}},
      {"Ext100 Chr1", {key::Extended(100), Key(1, '\1')}},
      {"  F10\n Del  ", {key::Extended(68), key::Extended(83)}},
      {"\"\"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseKeyScript(c.script), c.keys) << c.script;
}

TEST(KeyScript, RefusesWhatItCannotRead) {
  // A bare "ab" is refused although a bare "y" is a key: text of several characters needs quotes.
  for (const char* bad : {"F13", "Ctrl+Up", "\"open", "ab", "Ext999"}) {
    EXPECT_THROW(ParseKeyScript(bad), std::invalid_argument) << bad;
  }
}

TEST(KeyScript, FormatReadsBackAsTheSameKeys) {
  // The NUL key is built by count, since the literal "\0" would give an empty key.
  std::vector<Key> keys = {key::Extended(59),  "a",    "\"", " ", "\r", Key(1, '\0'),
                           key::Extended(200), "\xCD", "~"};
  EXPECT_EQ(ParseKeyScript(FormatKeyScript(keys)), keys);
}

}  // namespace
}  // namespace spc

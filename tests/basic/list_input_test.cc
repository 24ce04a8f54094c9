#include "basic/list_input.h"

#include <gtest/gtest.h>

#include <optional>

namespace spc {
namespace {

struct ListCase {
  const char* what;
  std::string text;
  std::vector<std::string> items;  // what four reads give
};

TEST(ListInput, ReadsItemsAsInputDoes) {
  // A line end after the last item opens no further one, so three lines give three items, while an
  // empty first line counts as an item. The literal is split after \x1A because the C behind it
  // would be read as another hex digit.
  const ListCase cases[] = {
      {"one item a line, CR LF",
       "C:\\SPC\\\r\nC\r\nC\r\nPLANT 1\r\n",
       {"C:\\SPC\\", "C", "C", "PLANT 1"}},
      {"an empty first line is an empty item", "\r\nC\r\nM\r\nX\r\n", {"", "C", "M", "X"}},
      {"a comma ends an item", "A:,C\r\nM,HEADING", {"A:", "C", "M", "HEADING"}},
      {"blanks around an unquoted item are dropped",
       "  C:\\  \r\n C \r\nM\r\n  ACME  CO  \r\n",
       {"C:\\", "C", "M", "ACME  CO"}},
      {"a quoted item keeps commas and blanks",
       "x\r\nC\r\nC\r\n\" ACME, INC. \"\r\n",
       {"x", "C", "C", " ACME, INC. "}},
      {"after the closing quote the rest of the item is dropped",
       "\"A,B\"xyz,C\r\nD\r\nE",
       {"A,B", "C", "D", "E"}},
      {"LF alone and a last line without a line end", "R\nC\nC\nEND", {"R", "C", "C", "END"}},
      {"Ctrl+Z ends the file",
       "R\r\nC\r\n\x1A"
       "C\r\nX\r\n",
       {"R", "C"}},
      {"a short file gives fewer items", "R\r\nC\r\nC\r\n", {"R", "C", "C"}},
      {"an unclosed quote runs to the end", "\"ABC", {"ABC"}},
      {"empty file", "", {}},
  };
  for (const ListCase& c : cases) EXPECT_EQ(ReadListItems(c.text, 4), c.items) << c.what;
}

TEST(ListInput, StopsAtTheCount) {
  // The count is an upper limit: C is left out.
  EXPECT_EQ(ReadListItems("A,B,C", 2), (std::vector<std::string>{"A", "B"}));
}

// Whatever line is written, INPUT # reads the item back from it; the table says which form
// was chosen, or that none serves.
TEST(ListInput, WritesALineThatReadsBack) {
  struct Case {
    std::string item;
    std::optional<std::string> line;
  };
  const Case cases[] = {
      {"C:\\SPC\\", "C:\\SPC\\"},
      {"", ""},
      {"ACME TOOL & DIE", "ACME TOOL & DIE"},
      {"ACME, INC.", "\"ACME, INC.\""},  // a comma would end the item
      {"  INDENTED", "\"  INDENTED\""},  // blanks at an end would be dropped
      {"TRAILING ", "\"TRAILING \""},
      {"12\" PIPE", "12\" PIPE"},         // a quote inside an unquoted item is kept
      {"\"QUOTED\"", std::nullopt},       // a quote first starts a quoted item
      {"12\" PIPE, INC.", std::nullopt},  // needs the quotes and holds one
      {"LINE\r\nBREAK", std::nullopt},
      {"CTRL\x1AZ", std::nullopt},  // Ctrl+Z ends the file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const std::optional<std::string> line = ListItemLine(c.item);
    EXPECT_EQ(line, c.line);
    if (line) {
      EXPECT_EQ(ReadListItems(*line + "\r\nNEXT\r\n", 2),
                (std::vector<std::string>{c.item, "NEXT"}));
    }
  }
}

}  // namespace
}  // namespace spc

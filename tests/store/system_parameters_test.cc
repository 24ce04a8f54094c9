#include "store/system_parameters.h"

#include <gtest/gtest.h>

namespace spc {
namespace {

// What the set-up writes is what the data manager reads: the bytes of the file, and the items
// decoded from them.
TEST(SystemParameters, EncodesFourLinesThatDecodeAsGiven) {
  struct Case {
    SystemParameters p;
    const char* text;  // nullptr: cannot be written
  };
  const Case cases[] = {
      {{"C:\\SPC\\", "C", "C", "ACME TOOL"}, "C:\\SPC\\\r\nC\r\nC\r\nACME TOOL\r\n"},
      // An empty root and an empty heading are lines of their own, so four items are read.
      {{"", "H", "M", ""}, "\r\nH\r\nM\r\n\r\n"},
      {{"C:", "M", "M", "ACME, INC."}, "C:\r\nM\r\nM\r\n\"ACME, INC.\"\r\n"},
      {{"C:\\", "C", "C", "\"BEST\" PLANT"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p.report_heading);
    const std::optional<std::string> text = EncodeSystemParameters(c.p);
    if (!c.text) {
      EXPECT_FALSE(text);
      continue;
    }
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, c.text);
    SystemParameters back;
    std::string damage = "unset";
    ASSERT_TRUE(DecodeSystemParameters(*text, back, damage));
    EXPECT_EQ(back, c.p);
    EXPECT_EQ(damage, "");
  }
}

TEST(SystemParameters, DecodeTellsAShortFileFromADamagedOne) {
  SystemParameters p;
  std::string damage;
  EXPECT_FALSE(DecodeSystemParameters("C:\\SPC\\\r\nC\r\nC\r\n", p, damage));
  EXPECT_FALSE(DecodeSystemParameters("", p, damage));
  ASSERT_TRUE(DecodeSystemParameters("\r\n\r\n\r\nHEADING\r\n", p, damage));
  EXPECT_EQ(damage, "ITS FIRST THREE ITEMS ARE EMPTY.");
}

}  // namespace
}  // namespace spc

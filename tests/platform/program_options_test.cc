// What a program takes on its command line beside the runner's own options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runner.h"

namespace spc {
namespace {

// The check works from the usage text. A word after an option, as in --import FILE, is that
// option's value, and a word standing alone, as in [RESULTS-FILE], lets one plain argument
// through. So A.CSV passes as the value of --import but is refused by itself.
TEST(ProgramOptions, ArgumentsAreCheckedAgainstTheProgramsUsage) {
  const ProgramInfo gage{"GR-QUICK", "gage study", "[--import FILE [--tolerance T] --print]"};
  const ProgramInfo file{"GR-BIAS", "gage study", "[RESULTS-FILE]"};
  const ProgramInfo none{"IRX-MAN", "data manager", ""};
  struct Case {
    const ProgramInfo* info;
    std::vector<std::string> args;
    std::string wrong;  // "" when taken
  };
  const Case cases[] = {
      {&none, {}, ""},
      {&none, {"--bogus"}, "unknown option --bogus"},
      {&none, {"-x"}, "unknown option -x"},
      {&none, {"FILE"}, "unexpected argument FILE"},
      {&gage, {"--import", "A.CSV", "--tolerance", "0.5", "--print"}, ""},
      {&gage, {"--import"}, "--import needs a value"},
      {&gage, {"--print", "--reference", "1"}, "unknown option --reference"},
      {&gage, {"A.CSV"}, "unexpected argument A.CSV"},
      {&file, {"RESULTS.TXT"}, ""},
      {&file, {"A", "B"}, "unexpected argument B"},
      {&file, {"-"}, ""},  // a lone dash is a name
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    // The message has to match to the letter; joined only labels a failure with the arguments
    // tried.
    EXPECT_EQ(CheckProgramArguments(*c.info, c.args), c.wrong) << c.info->name << " " << joined;
  }
}

TEST(ProgramOptions, UsageNamesTheProgramItsOptionsAndTheCommonOnes) {
  const std::string usage =
      ProgramUsage({"GR-BIAS", "gage study, gage accuracy", "[RESULTS-FILE]"});
  // A search by rfind from position 0 can match only at the very start, so 0 means that the usage
  // text opens with these words.
  EXPECT_EQ(usage.rfind("usage: GR-BIAS [RESULTS-FILE] [--keys SCRIPT]", 0), 0u) << usage;
  EXPECT_NE(usage.find("GR-BIAS --help | --version"), std::string::npos);
  EXPECT_NE(usage.find("GR-BIAS: gage study, gage accuracy"), std::string::npos);
}

}  // namespace
}  // namespace spc

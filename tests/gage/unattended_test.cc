// The gage-study programs run unattended: a CSV file in, one printer job out, or a reason for
// the shell and nothing printed.
#include "gage/unattended.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/gage/gage_fixture.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

using test::Ending;
using test::TestMachine;

// The table goes through ParseUnattended alone, with no machine and no file, so R.CSV need not
// exist here. Accepted rows differ in option order and number forms; each refused row has one
// thing wrong with it, or leaves one thing out. The two parses after the loop check the values
// stored and one message in full.
TEST(GageUnattended, ReadsTheOptionsOfItsMethod) {
  struct Case {
    Method method;
    std::vector<std::string> args;
    // For a refusal this is only the start of the message, because the usage text that follows
    // differs from program to program.
    const char* error;  // empty: taken
  };
  const Case cases[] = {
      {Method::kRange, {"--import", "R.CSV", "--print"}, ""},
      {Method::kRange,
       {"--print", "--tolerance", ".5", "--import", "R.CSV", "--process-sigma", "2E-3"},
       ""},
      {Method::kAverageRange, {"--import", "R.CSV", "--tolerance", "1", "--print"}, ""},
      {Method::kBias, {"--import", "R.CSV", "--reference", "-6.25", "--print"}, ""},
      {Method::kLinearity, {"--import", "/tmp/r.csv", "--process-sigma", "1", "--print"}, ""},
      {Method::kAverageRange,
       {"--import", "R.CSV", "--process-sigma", "1", "--print"},
       "\"--process-sigma\" is not an option of GR-FULL"},
      {Method::kRange,
       {"--import", "R.CSV", "--reference", "1", "--print"},
       "\"--reference\" is not an option of GR-QUICK"},
      {Method::kRange, {"R.CSV"}, "\"R.CSV\" is not an option of GR-QUICK"},
      {Method::kRange, {"--import", "R.CSV"}, "--print is needed"},
      {Method::kRange, {"--print"}, "--import is needed"},
      {Method::kRange, {"--import"}, "--import needs its value FILE"},
      {Method::kRange, {"--print", "--print", "--import", "R.CSV"}, "--print is given twice"},
      {Method::kBias, {"--import", "R.CSV", "--print"}, "--reference is needed"},
      {Method::kRange,
       {"--import", "R.CSV", "--tolerance", "0", "--print"},
       "--tolerance \"0\" is not a number above 0"},
      {Method::kRange,
       {"--import", "R.CSV", "--tolerance", "-1", "--print"},
       "--tolerance \"-1\" is not a number above 0"},
      {Method::kBias,
       {"--import", "R.CSV", "--reference", "six", "--print"},
       "--reference \"six\" is not a number"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto run = ParseUnattended(c.args, c.method, error);
    // An empty expected error means a run must come back, and any other text means none may. The
    // parser's own reason is streamed so that a row wrongly refused says why.
    EXPECT_EQ(run.has_value(), std::string(c.error).empty()) << error;
    if (!run) {
      EXPECT_TRUE(error.starts_with(c.error)) << error;
      EXPECT_NE(error.find("(usage: "), std::string::npos) << error;
    }
  }
  std::string error;
  // "-6.25" begins with a dash like an option, yet it has to be taken as the value of --reference.
  const auto run = ParseUnattended({"--import", "R.CSV", "--reference", "-6.25", "--tolerance",
                                    ".5", "--process-sigma", "2", "--print"},
                                   Method::kBias, error);
  // The lines below dereference run, so the test has to stop here if the parse was refused.
  ASSERT_TRUE(run);
  EXPECT_EQ(run->import, "R.CSV");
  // -6.25, .5 and 2 are exact in binary, so plain equality holds without a margin.
  EXPECT_EQ(run->reference, -6.25);
  EXPECT_EQ(run->tolerance, .5);
  EXPECT_EQ(run->process_sigma, 2);
  // Only the error matters here. The whole text is compared, so a changed usage line for GR-BIAS
  // must be changed here too: --reference stands without brackets because it is required, the
  // other two limits with them.
  ParseUnattended({"--x"}, Method::kBias, error);
  EXPECT_EQ(error,
            "\"--x\" is not an option of GR-BIAS (usage: GR-BIAS --import FILE --reference R "
            "[--tolerance T] [--process-sigma S] --print)");
}

// Directories are listed along with files, so even an empty one left behind would show. The set
// makes the result independent of the order in which the iterator visits entries.
std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    names.insert(std::filesystem::relative(e.path(), dir).string());
  return names;
}

struct UnattendedCase {
  const char* program;
  std::string csv;
  std::vector<std::string> options;  // besides --import R.CSV --print
  // Pieces that must each occur somewhere in the job's bytes; their order and what lies between
  // them are not checked.
  std::vector<const char*> printed;
};

// These run the arithmetic of stats/gage_study.cc on ordinary readings.
TEST(GageUnattended, PrintsTheStudyOfTheFileAsOneJobAndTouchesNothingElse) {
  // The limits are expected as typed, ".5" without a leading zero. The GR-BIAS row leaves out
  // --tolerance to see that the printout says NOT GIVEN.
  const UnattendedCase runs[] = {
      {"GR-QUICK",
       test::CrossedCsv(2, 5, 1, test::OrdinaryReading),
       {"--tolerance", ".5", "--process-sigma", ".1"},
       {"RANGE METHOD", "TOLERANCE     : .5", "PROCESS SIGMA: .1"}},
      {"GR-FULL",
       test::CrossedCsv(3, 10, 2, test::OrdinaryReading),
       {"--tolerance", "4"},
       {"AVERAGE AND RANGE METHOD", "ANOVA METHOD", "TOLERANCE     : 4"}},
      {"GR-BIAS",
       test::BiasCsv(20, test::OrdinaryBiasReading),
       {"--reference", "6"},
       {"GAGE ACCURACY (BIAS)", "REFERENCE     : 6", "TOLERANCE     : NOT GIVEN"}},
      {"GR-SLOPE",
       test::SlopeCsv(4, 5, test::OrdinarySlopeReading),
       {"--process-sigma", "1"},
       {"GAGE LINEARITY", "PROCESS SIGMA: 1"}},
  };
  for (const UnattendedCase& r : runs) {
    SCOPED_TRACE(r.program);
    // A fresh machine for each program keeps the job count, the file list and the list of started
    // programs from carrying over.
    TestMachine m;
    m.WriteFile("R.CSV", r.csv);
    std::vector<std::string> args{"--import", "R.CSV"};
    args.insert(args.end(), r.options.begin(), r.options.end());
    args.push_back("--print");
    // No keys are scripted, so the program has to reach its end without asking for one.
    const auto result = m.Run(r.program, std::nullopt, args);
    EXPECT_EQ(result.ending, Ending::kEnded);
    EXPECT_EQ(result.status, 0) << result.message;
    EXPECT_EQ(result.message, "");
    const auto jobs = m.printer().jobs();
    // jobs[0] is read next, so a wrong count must leave the test; the remaining programs are then
    // not run.
    ASSERT_EQ(jobs.size(), 1u);
    const std::string& bytes = jobs[0].bytes;
    EXPECT_NE(bytes.find("READINGS FROM: R.CSV"), std::string::npos);
    for (const char* text : r.printed) EXPECT_NE(bytes.find(text), std::string::npos) << text;
    // The input must be the only entry left: a settings, scratch or output file would make the
    // sets differ.
    EXPECT_EQ(FilesIn(m.dir()), std::set<std::string>{"R.CSV"});
    EXPECT_TRUE(m.starts().empty());
    EXPECT_FALSE(m.display().graphics().graphics());
  }
  // A host path names the file as well.
  TestMachine m;
  m.WriteFile("R.CSV", test::BiasCsv(12, test::OrdinaryBiasReading));
  const auto result = m.Run("GR-BIAS", std::nullopt,
                            {"--import", m.HostPath("R.CSV"), "--reference", "6", "--print"});
  EXPECT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(m.printer().jobs().size(), 1u);
}

TEST(GageUnattended, ABadOptionOrFilePrintsNothingAndSaysWhy) {
  struct Case {
    const char* program;
    const char* csv;  // nullptr: no file
    std::vector<std::string> args;
    // 2 when the options are refused, 1 when they are accepted but the file cannot be used.
    int status;
    const char* message;
  };
  const char* head = "PART,APPRAISER,TRIAL,READING\n1,A,1,5\n1,B,1,x\n";
  const Case cases[] = {
      {"GR-FULL",
       head,
       {"--import", "R.CSV", "--tolerance", "abc", "--print"},
       2,
       "--tolerance \"abc\" is not a number above 0 (usage: GR-FULL --import FILE [--tolerance T] "
       "--print)"},
      {"GR-QUICK", nullptr, {"--import", "R.CSV", "--print"}, 1, "R.CSV DOES NOT EXIST"},
      {"GR-QUICK",
       head,
       {"--import", "R.CSV", "--print"},
       1,
       "R.CSV line 3: READING X IS NOT A NUMBER"},
      {"GR-QUICK",
       "PART,APPRAISER,TRIAL,READING\n1,A,1,5\n",
       {"--import", "R.CSV", "--print"},
       1,
       "R.CSV: THE FILE HOLDS 1 APPRAISERS; THE METHOD TAKES 2 TO 3"},
      {"GR-BIAS",
       "READING\n1\n",
       {"--import", "R.CSV", "--print", "--reference", "1"},
       1,
       "R.CSV: THE FILE HOLDS 1 READINGS; THE METHOD TAKES 10 TO 100"},
  };
  for (const Case& c : cases) {
    // The message labels the row because GR-QUICK occurs three times.
    SCOPED_TRACE(c.message);
    TestMachine m;
    if (c.csv) m.WriteFile("R.CSV", c.csv);
    const auto result = m.Run(c.program, std::nullopt, c.args);
    EXPECT_EQ(result.ending, Ending::kEnded);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message, c.message);
    EXPECT_TRUE(m.printer().jobs().empty());
  }
}

// No spread in the readings: the arithmetic's reason, and nothing printed.
TEST(GageUnattended, AStudyWithoutFiguresPrintsNothing) {
  TestMachine m;
  // Twelve readings are within the 10 to 100 the method takes, so the file itself passes. They
  // average .5 above the reference 6, but their spread is 0.
  m.WriteFile("R.CSV", test::BiasCsv(12, [](int) { return 6.5; }));
  const auto result =
      m.Run("GR-BIAS", std::nullopt, {"--import", "R.CSV", "--reference", "6", "--print"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.message.starts_with("R.CSV: no results: ")) << result.message;
  // The wording after the prefix is left open, but there must be some: the prefix alone would
  // fail.
  EXPECT_GT(result.message.size(), std::string("R.CSV: no results: ").size());
  EXPECT_TRUE(m.printer().jobs().empty());
}

TEST(GageUnattended, APrinterThatFailsEndsItWithTheFailure) {
  TestMachine m;
  m.WriteFile("R.CSV", test::CrossedCsv(2, 5, 1, test::OrdinaryReading));
  // The failure is set before the run, on input the method accepts, so the printer is the only
  // cause. The device timeout comes back as DOS ERROR 24 in the message, with status 1 as for an
  // unusable file.
  m.printer().Fail(dos::kDeviceTimeout, -1);
  const auto result = m.Run("GR-QUICK", std::nullopt, {"--import", "R.CSV", "--print"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.message, "the printer failed: DEVICE ERROR, DOS ERROR 24 AT LINE # 970");
}

}  // namespace
}  // namespace spc

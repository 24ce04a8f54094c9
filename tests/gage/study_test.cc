// The gage studies' values without a screen: readings typed or imported, the counts each
// method takes, the CSV files, the study files and the grid's pages.
#include "gage/study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "gage/csv_import.h"
#include "gage/grid.h"
#include "gage/study_file.h"
#include "store/coding.h"

namespace spc {
namespace {

TEST(GageReading, TakesNumbersAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Spaces around a number are dropped, but spaces or commas inside it refuse it. The C library's
  // strtod would take nan, inf and 0x10, so these cases keep a plain call of it from being enough.
  // 1E999 is written correctly but overflows a double.
  const Case cases[] = {
      {"12.5", 12.5},
      {" -0.25 ", -0.25},
      {"+3", 3},
      {".5", 0.5},
      {"5.", 5},
      {"1.5E-3", 0.0015},
      {"2e+2", 200},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,5", std::nullopt},
      {"1 5", std::nullopt},
      {"E5", std::nullopt},
      {"1E", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"0x10", std::nullopt},
      {"1E999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseReading(c.text), c.value) << '"' << c.text << '"';
  // Every figure of a study must be a number a single shows.
  EXPECT_TRUE(ReadingInRange(0));
  // The range has a lower end too: 1e-16 is refused for being too small, though zero itself is
  // allowed. The sign plays no part.
  EXPECT_TRUE(ReadingInRange(-1e15));
  EXPECT_FALSE(ReadingInRange(2e15));
  EXPECT_FALSE(ReadingInRange(1e-16));
}

TEST(GageCounts, EachMethodTakesItsOwnTable) {
  struct Case {
    Method method;
    int appraisers, parts, trials;
    const char* error;
  };
  // Each refused case has just one wrong count, so the message is certain to be about that one.
  // The same three counts carry other names in some methods: for bias the trials are the readings,
  // for linearity the parts are the references and the trials the readings of each. Bias has no
  // name for its appraisers, which is why that message begins with the colon.
  const Case cases[] = {
      {Method::kRange, 2, 5, 1, ""},
      {Method::kRange, 3, 10, 1, ""},
      {Method::kRange, 1, 5, 1, "APPRAISERS: 2 TO 3"},
      {Method::kRange, 2, 4, 1, "PARTS: 5 TO 10"},
      {Method::kRange, 2, 5, 2, "TRIALS: 1 ONLY"},
      {Method::kAverageRange, 3, 2, 2, ""},
      {Method::kAverageRange, 4, 10, 3, "APPRAISERS: 2 TO 3"},
      {Method::kAverageRange, 2, 11, 3, "PARTS: 2 TO 10"},
      {Method::kAverageRange, 2, 10, 1, "TRIALS: 2 TO 3"},
      {Method::kBias, 1, 1, 10, ""},
      {Method::kBias, 1, 1, 9, "READINGS: 10 TO 100"},
      {Method::kBias, 2, 1, 10, ": 1 ONLY"},
      {Method::kLinearity, 1, 2, 2, ""},
      {Method::kLinearity, 1, 1, 12, "REFERENCES: 2 TO 10"},
      {Method::kLinearity, 1, 5, 26, "READINGS EACH: 2 TO 25"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CountError(RulesOf(c.method), c.appraisers, c.parts, c.trials), c.error)
        << static_cast<int>(c.method) << " " << c.appraisers << " " << c.parts << " " << c.trials;
}

TEST(GageCounts, NewCountsKeepTheValuesThatStillHaveTheirPlace) {
  GageStudy s = NewStudy(Method::kAverageRange, "06-15-1994");
  SetCounts(s, 3, 3, 3);
  for (int a = 0; a < 3; ++a)
    for (int p = 0; p < 3; ++p)
      for (int t = 0; t < 3; ++t) s.reading(a, p, t) = 100 * a + 10 * p + t;
  // Each value spells its place: 111 is appraiser 1, part 1, trial 1, counted from 0. A plain
  // resize of the list would keep its first eight values, among them a third trial, and not the
  // values of the places that remain.
  SetCounts(s, 2, 2, 2);
  ASSERT_EQ(s.readings.size(), 8u);
  EXPECT_EQ(s.reading(1, 1, 1), 111);
  EXPECT_EQ(s.reading(1, 0, 1), 101);
  SetCounts(s, 3, 3, 3);
  // Growing again puts the kept values back in their places but does not bring back the dropped
  // ones; those places count as not entered.
  EXPECT_EQ(s.reading(1, 1, 1), 111);
  EXPECT_FALSE(s.reading(2, 0, 0));  // dropped by the smaller counts
  EXPECT_FALSE(s.reading(0, 2, 0));

  GageStudy lin = NewStudy(Method::kLinearity, "06-15-1994");
  // Set before the counts change, to show that reference values keep their places as readings do.
  lin.references[1] = 4.5;
  SetCounts(lin, 1, 3, 12);
  EXPECT_EQ(lin.references.size(), 3u);
  EXPECT_EQ(lin.references[1], 4.5);
  EXPECT_EQ(lin.ValuesWanted(), 3 * 12 + 3);  // the reference values count too
}

// --- CSV files ---------------------------------------------------------------------------------

std::string CrossedCsv(int appraisers, int parts, int trials) {
  // A complete file for the given counts, parts and trials from 1 and appraisers from A. The
  // reading tells its line: part 2, appraiser B, trial 1 gives 100 + 20 + 1 = 121. The counts are
  // not checked, so that files a method must refuse can be made with it.
  std::string s = "PART,APPRAISER,TRIAL,READING\n";
  for (int a = 0; a < appraisers; ++a)
    for (int p = 1; p <= parts; ++p)
      for (int t = 1; t <= trials; ++t)
        s += std::to_string(p) + "," + AppraiserLetter(a) + "," + std::to_string(t) + "," +
             std::to_string(a * 100 + p * 10 + t) + "\n";
  return s;
}

TEST(GageCsv, TakesEachMethodsColumnsInAnyOrder) {
  // Columns in another order and case, lines in any order, a byte order mark, CR LF, a quoted
  // field and blank lines at the end: each reading lands by its part, appraiser and trial.
  std::string text = "\xEF\xBB\xBFreading,Trial,APPRAISER,part\r\n";
  // Appraisers and parts run backwards and the letters are small, so a reader that trusted the
  // order of the lines or the case of the letters would fail. Appraiser b, part 1, trial 2 is 212
  // and belongs in reading(1, 0, 1).
  for (int a = 1; a >= 0; --a)
    for (int p = 2; p >= 1; --p)
      for (int t = 1; t <= 2; ++t)
        text += "\"" + std::to_string(100 * (a + 1) + 10 * p + t) + "\"," + std::to_string(t) +
                "," + static_cast<char>('a' + a) + "," + std::to_string(p) + "\r\n";
  text += "\r\n\r\n";
  const CsvReadings full = CheckGageCsv(text, RulesOf(Method::kAverageRange));
  ASSERT_EQ(full.error, "");
  EXPECT_EQ(full.appraisers, 2);
  EXPECT_EQ(full.parts, 2);
  EXPECT_EQ(full.trials, 2);
  GageStudy s = NewStudy(Method::kAverageRange, "06-15-1994");
  // The study takes its counts from the file as well as the readings, and is marked as changed.
  TakeCsvReadings(s, full);
  EXPECT_EQ(s.reading(0, 0, 0), 111);
  EXPECT_EQ(s.reading(0, 1, 1), 122);
  EXPECT_EQ(s.reading(1, 0, 1), 212);
  EXPECT_EQ(s.reading(1, 1, 0), 221);
  EXPECT_TRUE(s.changed);

  std::string bias = "READING\n";
  // This method's file has no column for the trial; the readings are numbered in the order of the
  // lines.
  for (int i = 1; i <= 12; ++i) bias += std::to_string(i) + ".5\n";
  const CsvReadings b = CheckGageCsv(bias, RulesOf(Method::kBias));
  ASSERT_EQ(b.error, "");
  EXPECT_EQ(b.trials, 12);
  EXPECT_EQ(b.readings.front(), 1.5);
  EXPECT_EQ(b.readings.back(), 12.5);

  std::string lin = "READING,REFERENCE\n";
  // The lines alternate between the two references, 8 first, so the readings have to be gathered
  // by reference. 2.0 is taken as the number 2, not as a text of its own.
  for (int t = 0; t < 3; ++t) lin += std::to_string(10 + t) + ",8\n" + std::to_string(t) + ",2.0\n";
  const CsvReadings slope = CheckGageCsv(lin, RulesOf(Method::kLinearity));
  ASSERT_EQ(slope.error, "");
  EXPECT_EQ(slope.parts, 2);
  EXPECT_EQ(slope.trials, 3);
  EXPECT_EQ(slope.references, (std::vector<double>{2, 8}));  // ascending
  // All readings of reference 2 come before those of 8; within a reference they keep the order of
  // the file.
  EXPECT_EQ(slope.readings, (std::vector<double>{0, 1, 2, 10, 11, 12}));
}

TEST(GageCsv, ABadLineIsNamedWithWhatIsWrong) {
  struct Case {
    Method method;
    std::string text;
    int line;
    const char* error;
  };
  const std::string head = "PART,APPRAISER,TRIAL,READING\n";
  const Case cases[] = {
      {Method::kAverageRange, "PART,APPRAISER,READING\n", 1,
       "THE HEADER IS NOT PART,APPRAISER,TRIAL,READING"},
      {Method::kAverageRange, "PART,APPRAISER,TRIAL,READING,NOTE\n", 1,
       "THE HEADER IS NOT PART,APPRAISER,TRIAL,READING"},
      {Method::kAverageRange, "PART,PART,TRIAL,READING\n", 1,
       "THE HEADER IS NOT PART,APPRAISER,TRIAL,READING"},
      {Method::kBias, "1.5\n", 1, "THE HEADER IS NOT READING"},
      {Method::kAverageRange, head + "1,A,1,5\n1,A,2\n", 3, "3 FIELDS, NOT 4"},
      {Method::kAverageRange, head + "1,A,1,5\n\n1,A,2,5\n", 3, "THE LINE IS EMPTY"},
      {Method::kAverageRange, head + "1,A,1,\"5\n", 2, "A QUOTE IS NOT CLOSED"},
      {Method::kAverageRange, head + "1,A,1,1.2.3\n", 2, "READING 1.2.3 IS NOT A NUMBER"},
      {Method::kAverageRange, head + "1,A,1,\n", 2, "THE READING IS EMPTY"},
      {Method::kAverageRange, head + "1,A,1,5E20\n", 2, "READING 5E20 IS OUT OF RANGE"},
      {Method::kAverageRange, head + "0,A,1,5\n", 2, "PART 0 IS NOT 1 TO 10"},
      {Method::kAverageRange, head + "11,A,1,5\n", 2, "PART 11 IS NOT 1 TO 10"},
      {Method::kAverageRange, head + "1.5,A,1,5\n", 2, "PART 1.5 IS NOT 1 TO 10"},
      {Method::kAverageRange, head + "1,D,1,5\n", 2, "APPRAISER D IS NOT A TO C"},
      {Method::kAverageRange, head + "1,AB,1,5\n", 2, "APPRAISER AB IS NOT A TO C"},
      {Method::kAverageRange, head + "1,A,4,5\n", 2, "TRIAL 4 IS NOT 1 TO 3"},
      {Method::kRange, head + "1,A,2,5\n", 2, "TRIAL 2 IS NOT 1"},
      {Method::kAverageRange, head + "1,A,1,5\n2,A,1,5\n1,a,1,6\n", 4,
       "PART 1 APPRAISER A TRIAL 1 IS ALSO ON LINE 2"},
      {Method::kBias, "READING\n5\nfive\n", 3, "READING FIVE IS NOT A NUMBER"},
      {Method::kLinearity, "REFERENCE,READING\n2,2.1\nX,2.2\n", 3, "REFERENCE X IS NOT A NUMBER"},
      {Method::kLinearity, "REFERENCE,READING\n,2.1\n", 2, "THE REFERENCE IS EMPTY"},
      {Method::kBias, "READING\n123456789012345678901\n", 2,
       "READING 123456789012... IS OUT OF RANGE"},
  };
  for (const Case& c : cases) {
    const CsvReadings r = CheckGageCsv(c.text, RulesOf(c.method));
    EXPECT_EQ(r.bad_line, c.line) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
    // A refused file leaves no readings behind, not even those of the good lines before the bad
    // one.
    EXPECT_TRUE(r.readings.empty()) << c.text;
  }
}

TEST(GageCsv, TheFileAsAWholeMustFitTheMethod) {
  struct Case {
    Method method;
    std::string text;
    const char* error;
  };
  std::string ten_refs = "REFERENCE,READING\n";
  // Eleven references in spite of the variable's name, one above the limit. Each has two readings,
  // the least the method takes, so nothing but the number of references is wrong.
  for (int r = 1; r <= 11; ++r) ten_refs += std::to_string(r) + ",1\n" + std::to_string(r) + ",2\n";
  const Case cases[] = {
      {Method::kAverageRange, "", "THE FILE IS EMPTY"},
      {Method::kAverageRange, "PART,APPRAISER,TRIAL,READING\n\n", "THE FILE HOLDS NO READING"},
      {Method::kAverageRange,
       [] {
         // Takes the whole line of part 2, appraiser B, trial 1 out of a complete file; the + 1
         // removes its line end too, since an empty line left behind would be reported instead of
         // the gap.
         std::string s = CrossedCsv(2, 3, 2);
         return s.erase(s.find("2,B,1"), s.find('\n', s.find("2,B,1")) - s.find("2,B,1") + 1);
       }(),
       "PART 2 APPRAISER B TRIAL 1 IS MISSING"},
      {Method::kAverageRange, CrossedCsv(1, 3, 2),
       "THE FILE HOLDS 1 APPRAISERS; THE METHOD TAKES 2 TO 3"},
      {Method::kAverageRange, CrossedCsv(2, 3, 1),
       "THE FILE HOLDS 1 TRIALS; THE METHOD TAKES 2 TO 3"},
      {Method::kRange, CrossedCsv(2, 4, 1), "THE FILE HOLDS 4 PARTS; THE METHOD TAKES 5 TO 10"},
      {Method::kBias, "READING\n1\n2\n3\n",
       "THE FILE HOLDS 3 READINGS; THE METHOD TAKES 10 TO 100"},
      {Method::kLinearity, "REFERENCE,READING\n2,2\n2,2.1\n4,4\n",
       "REFERENCE 4 HAS 1 READINGS, REFERENCE 2 HAS 2"},
      {Method::kLinearity, "REFERENCE,READING\n2,2\n4,4\n",
       "THE FILE HOLDS 1 READINGS EACH; THE METHOD TAKES 2 TO 25"},
      {Method::kLinearity, ten_refs, "THE FILE HOLDS 11 REFERENCES; THE METHOD TAKES 2 TO 10"},
  };
  for (const Case& c : cases) {
    const CsvReadings r = CheckGageCsv(c.text, RulesOf(c.method));
    EXPECT_EQ(r.bad_line, 0) << c.error;
    EXPECT_EQ(r.error, c.error);
  }
}

// --- Study files -----------------------------------------------------------------------------

GageStudy FilledStudy(Method method) {
  // A study with values that are hard on a file format: one reading is not entered, and the
  // others, like the 1/3 below, have no exact decimal form, so a detour through text with too few
  // digits would show. Process sigma and the reference value are set only where the method has
  // them.
  GageStudy s = NewStudy(method, "06-15-1994");
  s.gage_id = "MIC-001";
  s.description = "OUTSIDE MICROMETER";
  s.characteristic = "BORE DIAMETER";
  s.units = "MM";
  s.tolerance = 0.05;
  if (RulesOf(method).process_sigma) s.process_sigma = 1.0 / 3;
  if (RulesOf(method).reference) s.reference = -6.25;
  for (size_t i = 0; i < s.readings.size(); ++i)
    if (i != 1) s.readings[i] = 0.1 * static_cast<double>(i) + 1e-9;  // not a short decimal
  for (size_t i = 0; i < s.references.size(); ++i) s.references[i] = 2.0 * static_cast<double>(i);
  return s;
}

// Compares the fields the file is expected to bring back, numbers exactly and without a tolerance.
// The study's name and its changed mark are left out.
void ExpectSameStudy(const GageStudy& a, const GageStudy& b) {
  EXPECT_EQ(a.method, b.method);
  EXPECT_EQ(a.gage_id, b.gage_id);
  EXPECT_EQ(a.description, b.description);
  EXPECT_EQ(a.characteristic, b.characteristic);
  EXPECT_EQ(a.units, b.units);
  EXPECT_EQ(a.date, b.date);
  EXPECT_EQ(a.tolerance, b.tolerance);
  EXPECT_EQ(a.process_sigma, b.process_sigma);
  EXPECT_EQ(a.reference, b.reference);
  EXPECT_EQ(a.appraisers, b.appraisers);
  EXPECT_EQ(a.parts, b.parts);
  EXPECT_EQ(a.trials, b.trials);
  EXPECT_EQ(a.readings, b.readings);
  EXPECT_EQ(a.references, b.references);
}

TEST(StudyFile, EachMethodsStudyComesBackToTheLastBit) {
  for (Method m : {Method::kRange, Method::kAverageRange, Method::kBias, Method::kLinearity}) {
    SCOPED_TRACE(static_cast<int>(m));
    const GageStudy s = FilledStudy(m);
    std::string error;
    const std::optional<GageStudy> back = DecodeStudyFile(EncodeStudyFile(s), m, error);
    ASSERT_TRUE(back) << error;
    ExpectSameStudy(*back, s);
    // This is readings[1], the one FilledStudy leaves empty.
    EXPECT_FALSE(back->reading(0, 0, 1)) << "a value not entered stays not entered";
  }
}

TEST(StudyFile, HoldsItsFieldsAtTheirOffsets) {
  GageStudy s = FilledStudy(Method::kLinearity);
  s.process_sigma.reset();
  // Two references and two readings for each give 2 + 2 x 2 = 6 values, few enough to check by
  // their offsets.
  SetCounts(s, 1, 2, 2);
  const std::string f = EncodeStudyFile(s);
  // The header takes 128 bytes and each value 9, a mark and a double: 128 + 6 x 9 = 182 bytes.
  // These offsets are the file format; moving one makes the studies already saved unreadable.
  ASSERT_EQ(f.size(), kStudyFileHeader + 6 * kStudyFileValue);
  EXPECT_EQ(f.substr(0, 4), "SPCG");
  EXPECT_EQ(GetInt16(f, 4), 1);
  EXPECT_EQ(GetInt16(f, 6), 4);  // study type: gage linearity
  EXPECT_EQ(f.substr(8, 20), FitText("MIC-001", 20));
  EXPECT_EQ(f.substr(28, 20), FitText("OUTSIDE MICROMETER", 20));
  EXPECT_EQ(f.substr(48, 20), FitText("BORE DIAMETER", 20));
  EXPECT_EQ(f.substr(68, 8), FitText("MM", 8));
  EXPECT_EQ(f.substr(76, 10), "06-15-1994");
  // A byte of flags, since a set-up value that is not given cannot be told from its number alone.
  // Process sigma was reset above, so its flag must be clear.
  EXPECT_EQ(f[86], 1);  // only the tolerance is given
  // The double's eight bytes, lowest first.
  EXPECT_EQ(f.substr(88, 8), std::string("\x9A\x99\x99\x99\x99\x99\xA9\x3F", 8));  // 0.05
  EXPECT_EQ(GetInt16(f, 112), 1);
  EXPECT_EQ(GetInt16(f, 114), 2);
  EXPECT_EQ(GetInt16(f, 116), 2);
  // The count covers the reference values as well as the readings.
  EXPECT_EQ(GetInt16(f, 118), 6);
  // The reference values first, then the readings; each a mark and a double.
  EXPECT_EQ(f[128], 'Y');
  EXPECT_EQ(GetDouble(f, 129), 0.0);
  EXPECT_EQ(f[137], 'Y');
  EXPECT_EQ(GetDouble(f, 138), 2.0);
  EXPECT_EQ(f[146], 'Y');
  // The fifth value, at 128 + 4 x 9 = 155, is the second reading, which was not entered. It still
  // takes its nine bytes, with a zero for the number, so every later value keeps a fixed place.
  EXPECT_EQ(f[155], 'N');
  EXPECT_EQ(GetDouble(f, 156), 0.0);
}

TEST(StudyFile, ADamagedFileIsRefusedWithItsReason) {
  // 3 appraisers, 10 parts and 3 trials make 90 values, so the undamaged file is 128 + 90 x 9 =
  // 938 bytes long.
  const std::string good = EncodeStudyFile(FilledStudy(Method::kAverageRange));
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    const char* error;
  };
  const double nan = std::nan("");
  // Each case damages a single place and expects the reason for just that. Offset 128 + 9 x 5 is
  // the mark of the sixth value, and its double begins one byte later. A length that is off by one
  // byte either way is refused, so a file cut short is not read as one with values missing.
  const Case cases[] = {
      {"magic", [](std::string& f) { f[0] = 'X'; }, "IT IS NO STUDY FILE"},
      {"too short for a header", [](std::string& f) { f.resize(100); }, "IT IS NO STUDY FILE"},
      {"version", [](std::string& f) { PutInt16(f, 4, 2); }, "ITS VERSION IS 2, NOT 1"},
      {"another program's study", [](std::string& f) { PutInt16(f, 6, 3); },
       "IT IS A STUDY OF TYPE 3, NOT 2"},
      {"counts", [](std::string& f) { PutInt16(f, 112, 4); },
       "ITS COUNTS ARE WRONG: APPRAISERS: 2 TO 3"},
      {"value count", [](std::string& f) { PutInt16(f, 118, 89); },
       "IT SAYS IT HOLDS 89 VALUES, NOT 90"},
      {"a byte short", [](std::string& f) { f.pop_back(); }, "IT IS 937 BYTES LONG, NOT 938"},
      {"a byte more", [](std::string& f) { f += '\0'; }, "IT IS 939 BYTES LONG, NOT 938"},
      {"a mark", [](std::string& f) { f[128 + 9 * 5] = 'X'; }, "A VALUE IN IT IS NO READING"},
      {"a value no number", [&](std::string& f) { PutDouble(f, 128 + 9 * 5 + 1, nan); },
       "A VALUE IN IT IS NO READING"},
      {"a tolerance below 0", [](std::string& f) { PutDouble(f, 88, -1); },
       "ITS TOLERANCE OR PROCESS SIGMA IS NOT ABOVE 0"},
      {"a tolerance no number", [&](std::string& f) { PutDouble(f, 88, nan); },
       "A VALUE OF ITS SET-UP IS NO NUMBER"},
  };
  for (const Case& c : cases) {
    // Damage is done to a copy, so that the cases do not add up.
    std::string f = good;
    c.damage(f);
    std::string error;
    EXPECT_FALSE(DecodeStudyFile(f, Method::kAverageRange, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
  // An undamaged file of another program is refused by type, not read as one of this one.
  std::string error;
  EXPECT_FALSE(DecodeStudyFile(good, Method::kRange, error));
  EXPECT_EQ(error, "IT IS A STUDY OF TYPE 2, NOT 1");
}

TEST(StudyFile, NamesAreShortDosNames) {
  EXPECT_TRUE(ValidStudyName("MIC-001"));
  EXPECT_TRUE(ValidStudyName("A_1"));
  EXPECT_FALSE(ValidStudyName(""));
  // Nine characters; a DOS name has at most eight before the point.
  EXPECT_FALSE(ValidStudyName("TOOLONGNA"));
  EXPECT_FALSE(ValidStudyName("A.B"));
  EXPECT_FALSE(ValidStudyName("A B"));
  // Points and backslashes are refused, so a name cannot lead out of the GAGE directory.
  EXPECT_FALSE(ValidStudyName("..\\X"));
  // Characters a name cannot have are left out, not replaced, and the rest becomes capitals; the
  // result here has exactly eight characters.
  EXPECT_EQ(StudyNameFrom("mic 001/a.b"), "MIC001AB");
  EXPECT_EQ(StudyFilePath(RulesOf(Method::kBias), "RUN1"), "GAGE\\RUN1.GRB");
}

// --- The grid's pages ----------------------------------------------------------------------------

TEST(GridLayout, APageHoldsWholeAppraisersAndTwentyRows) {
  struct Case {
    Method method;
    int appraisers, parts, trials;
    std::vector<GridPage> pages;  // first column, columns, first row, rows
  };
  // A page has at most four columns and 20 rows. With three trials, two appraisers would need six
  // columns, so each gets a page; with two trials, two appraisers fill the four columns and the
  // third goes on the next page. When both directions need more pages, as in the last case, all
  // rows of the first columns come before the next columns.
  const Case cases[] = {
      {Method::kRange, 3, 10, 1, {{0, 3, 0, 10}}},
      {Method::kAverageRange, 3, 10, 3, {{0, 3, 0, 10}, {3, 3, 0, 10}, {6, 3, 0, 10}}},
      {Method::kAverageRange, 3, 10, 2, {{0, 4, 0, 10}, {4, 2, 0, 10}}},
      {Method::kBias, 1, 1, 45, {{0, 1, 0, 20}, {0, 1, 20, 20}, {0, 1, 40, 5}}},
      // A reference row and 25 readings: 26 rows, in pages of 20 and 6.
      {Method::kLinearity, 1, 6, 25, {{0, 4, 0, 20}, {0, 4, 20, 6}, {4, 2, 0, 20}, {4, 2, 20, 6}}},
  };
  for (const Case& c : cases) {
    GageStudy s = NewStudy(c.method, "");
    SetCounts(s, c.appraisers, c.parts, c.trials);
    const std::vector<GridPage> pages = PagesOf(LayoutOf(s));
    // The sizes must agree before the loop, which indexes both lists together.
    ASSERT_EQ(pages.size(), c.pages.size()) << static_cast<int>(c.method);
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(pages[i].first_column, c.pages[i].first_column) << i;
      EXPECT_EQ(pages[i].columns, c.pages[i].columns) << i;
      EXPECT_EQ(pages[i].first_row, c.pages[i].first_row) << i;
      EXPECT_EQ(pages[i].rows, c.pages[i].rows) << i;
    }
  }
}

}  // namespace
}  // namespace spc

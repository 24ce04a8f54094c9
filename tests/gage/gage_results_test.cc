// The gage-study programs with figures: the results screens, the charts, the printout and the
// transfer to CALXFER and back. These run the arithmetic of stats/gage_study.cc on ordinary
// readings and check names, places and that every figure is a number, not the figures' values.
#include <gtest/gtest.h>

#include "gage/method.h"
#include "gage/study.h"
#include "gage/study_file.h"
#include "gage/transfer.h"
#include "store/coding.h"
#include "tests/gage/gage_fixture.h"
#include "tests/support/test_machine.h"
#include "ui/screen.h"

namespace spc {
namespace {

using test::Ending;
using test::Option;
using test::TestMachine;

// Takes one ordinary study of each program from a CSV import to its results, charts, printout and
// transfer, and checks labels, places and that figures can be read as numbers. OrdinaryStudies
// supplies the readings and the keys that load them; the tests add the keys of the option they
// look at and run the program afresh with ScreenAfter. RowOf, WordAt and ExpectFigure then find a
// figure by its label on the left of the screen. The transfer tests stop at CALXFER to read the
// block, or let it run and follow the study back.
std::string ScreenAfter(TestMachine& m, const std::string& program, const std::string& keys) {
  m.Keys(keys);
  const auto r = m.Run(program, std::nullopt, {}, /*expect_keys_exhausted=*/true);
  EXPECT_EQ(r.ending, Ending::kKeysExhausted) << r.screen;
  return r.screen;
}

// An ordinary study of each program: its file of readings and the keys that import it (and,
// for a bias study, set its reference value).
struct Study {
  const char* program;
  std::string csv;
  std::string keys;
};

// The order matters: two tests pair these entries by index with tables of their own, and the
// printer fault test takes entry 1 for GR-FULL. A new study has to go into all of them at the same
// place.
std::vector<Study> OrdinaryStudies() {
  const std::string import = Option(3) + "\"R.CSV\" Enter";
  // Only the bias study needs more than its file. From the first field of the set-up, Ctrl+Left
  // twice goes round past the readings count to the reference value, which is set to 6, close to
  // the readings around 6.02.
  return {
      {"GR-QUICK", test::CrossedCsv(3, 10, 1, test::OrdinaryReading), import},
      {"GR-FULL", test::CrossedCsv(3, 10, 3, test::OrdinaryReading), import},
      {"GR-BIAS", test::BiasCsv(15, test::OrdinaryBiasReading),
       import + Option(1) + "Ctrl+Left Ctrl+Left \"6\" F1"},
      {"GR-SLOPE", test::SlopeCsv(5, 12, test::OrdinarySlopeReading), import},
  };
}

// The row whose text at column 2 is `label` and a blank; 0 when none.
int RowOf(const TestMachine& m, const std::string& label) {
  // Rows 1 and 25 belong to the frame. The blank after the label keeps a short one such as S from
  // being found at SLOPE, which stands on the same page.
  for (int row = 2; row <= 24; ++row)
    if (m.Text(row, 2, label.size() + 1) == label + " ") return row;
  return 0;
}

// The word at (row, col): the text up to the next blank.
std::string WordAt(const TestMachine& m, int row, int col) {
  // The text ends at column 46, short of the divider at column 48, so nothing of the right-hand
  // side can get into the word. Without a blank, find gives npos and substr keeps the whole text.
  const std::string text = m.Text(row, col, 47 - col);
  return text.substr(0, text.find(' '));
}

void ExpectFigure(const TestMachine& m, const std::string& label, int col) {
  const int row = RowOf(m, label);
  // An ASSERT ends only this helper, so the caller goes on to its next figure.
  ASSERT_GT(row, 0) << label << " is not on the screen:\n" << m.Screen();
  const std::string word = WordAt(m, row, col);
  // N/A counts as an answer as well: the ordinary studies set neither a tolerance nor a process
  // sigma for a percentage to be taken of.
  EXPECT_TRUE(ParseReading(word) || word == "N/A") << label << ": " << word;
}

TEST(GageResultsScreen, EachProgramNamesItsFiguresAndEveryOneIsANumber) {
  struct Page {
    const char* heading;
    std::vector<std::pair<const char*, int>> figures;  // label, column of its value
  };
  struct Case {
    const char* program;
    std::vector<Page> pages;
  };
  // In the order of OrdinaryStudies, as the loop below takes both by the same index.
  const Case cases[] = {
      {"GR-QUICK",
       {{"RANGE METHOD",
         {{"AVERAGE RANGE (R-BAR)", 26},
          {"D2*", 26},
          {"GRR = R-BAR / D2*", 26},
          {"%GRR OF PROCESS", 26},
          {"%GRR OF TOLERANCE", 26}}}}},
      {"GR-FULL",
       {{"AVERAGE AND RANGE METHOD",
         {{"EV", 9}, {"AV", 9}, {"GRR", 9}, {"PV", 9}, {"TV", 9}, {"NDC", 9}, {"%EV", 0}}},
        {"ANOVA TABLE", {{"PART", 23}, {"APPRAISER", 23}, {"REPEATABILITY", 23}, {"TOTAL", 23}}}}},
      {"GR-BIAS",
       {{"GAGE ACCURACY (BIAS)",
         {{"READINGS (N)", 22},
          {"MEAN", 22},
          {"BIAS", 22},
          {"T", 22},
          {"DF", 22},
          {"P (TWO-SIDED)", 22},
          {"95% CI OF THE BIAS", 22},
          {"%BIAS OF PROCESS", 22}}}}},
      {"GR-SLOPE",
       {{"GAGE LINEARITY",
         {{"SLOPE", 16},
          {"INTERCEPT", 16},
          {"R-SQ", 16},
          {"S", 16},
          {"LINEARITY", 16},
          {"%LINEARITY", 16}}},
        {"AVERAGE BIAS BY REFERENCE", {{"2", 18}, {"10", 18}}}}},
  };
  const std::vector<Study> studies = OrdinaryStudies();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.program);
    TestMachine m;
    m.WriteFile("R.CSV", studies[i].csv);
    std::string keys = studies[i].keys + Option(4);
    // Each page is reached by a run from the start with one PgDn more than the last: option 4
    // alone shows the first page, option 4 and PgDn the second.
    for (const Page& page : c.pages) {
      ScreenAfter(m, c.program, keys);
      EXPECT_EQ(m.Text(2, 2, std::string(page.heading).size()), page.heading);
      // An entry with column 0, such as %EV, is passed over; its label is not looked for either.
      for (auto [label, col] : page.figures)
        if (col > 0) ExpectFigure(m, label, col);
      keys += " PgDn";
    }
    // The screen is still that of the last page, and all of it is searched, figures without an
    // entry above included.
    EXPECT_EQ(m.Screen().find("NAN"), std::string::npos);
    EXPECT_EQ(m.Screen().find("INF"), std::string::npos);
  }
}

// What cannot be worked out (every reading the same: no spread to divide by) is said in words
// where the figures would stand, and nothing is handed on.
TEST(GageResultsScreen, NoVariationIsSaidInsteadOfTheFigures) {
  // The bias readings are all 6.5 against a reference of 6, so there is a bias of .5 but no
  // spread. The linearity readings are 2.5, 4.5 and 6.5 for references 2, 4 and 6, the same bias
  // everywhere and no scatter about the line. These values are exact as floats, so no rounding can
  // pass for variation.
  const Study cases[] = {
      {"GR-BIAS", test::BiasCsv(12, [](int) { return 6.5; }),
       Option(3) + "\"R.CSV\" Enter" + Option(1) + "Ctrl+Left Ctrl+Left \"6\" F1"},
      {"GR-SLOPE", test::SlopeCsv(3, 4, [](int r, int) { return 2.0 * (r + 1) + .5; }),
       Option(3) + "\"R.CSV\" Enter"},
  };
  for (const Study& c : cases) {
    SCOPED_TRACE(c.program);
    TestMachine m;
    m.StopAt("CALXFER");
    m.WriteFile("R.CSV", c.csv);
    ScreenAfter(m, c.program, c.keys + Option(4));
    EXPECT_EQ(m.Text(4, 2, 12), "NO FIGURES: ");
    EXPECT_NE(m.Text(5, 2, 10), std::string(10, ' '));  // the arithmetic's reason
    EXPECT_EQ(m.Text(21, 49, 10), std::string(10, ' ')) << "no chart is offered";
    // F3 must do nothing when there are no figures, so the display has to stay in text mode.
    ScreenAfter(m, c.program, c.keys + Option(4) + "F3");
    EXPECT_FALSE(m.display().graphics().graphics());
    // No value is missing here, unlike in a study not yet filled in; the transfer is refused
    // because the arithmetic gave no result.
    ScreenAfter(m, c.program, c.keys + Option(6));
    EXPECT_EQ(m.Text(15, 49, 20), "NOTHING TRANSFERRED:");
    EXPECT_TRUE(m.starts().empty());
  }
}

TEST(GageResultsScreen, EachChartIsDrawnOnTheGraphicsScreenAndPrintsAsItIs) {
  const std::pair<const char*, const char*> charts[] = {
      {"GR-FULL", "RANGE OF THE TRIALS"}, {"GR-BIAS", "COUNT"}, {"GR-SLOPE", "BIAS"}};
  const std::vector<Study> studies = OrdinaryStudies();
  for (const Study& s : studies) {
    SCOPED_TRACE(s.program);
    TestMachine m;
    m.WriteFile("R.CSV", s.csv);
    // Stays null for GR-QUICK, which has no entry in charts; F3 must then leave the display in
    // text mode.
    const char* label = nullptr;
    for (auto [program, text] : charts)
      if (std::string(program) == s.program) label = text;
    ScreenAfter(m, s.program, s.keys + Option(4) + "F3");
    if (!label) {  // the range method has no chart
      EXPECT_FALSE(m.display().graphics().graphics());
      continue;
    }
    ASSERT_TRUE(m.display().graphics().graphics());
    EXPECT_EQ(m.display().TextAt(3, 2, static_cast<int>(std::string(label).size())), label);
    EXPECT_EQ(m.display().TextAt(25, 2, 16), "<P> PRINT SCREEN");
    // P prints the chart and stays on it; F2 then goes back to the results, not to the menu, as
    // the frame's title shows.
    ScreenAfter(m, s.program, s.keys + Option(4) + "F3 \"P\" F2");
    EXPECT_FALSE(m.display().graphics().graphics());
    EXPECT_EQ(m.Text(1, FrameTitleColumn("RESULTS"), 7), "RESULTS");
    // The run before only looked at the chart, so the one job comes from P and holds the chart as
    // a single screen.
    ASSERT_EQ(m.printer().jobs().size(), 1u);
    EXPECT_EQ(m.printer().jobs()[0].screens.size(), 1u);
  }
}

TEST(GagePrint, TheReportAndTheChartAreOneJob) {
  // In the order of OrdinaryStudies; the texts show that each report holds the sections of its own
  // method.
  const std::pair<const char*, std::vector<const char*>> sections[] = {
      {"GR-QUICK", {"RANGE METHOD", "GRR = R-BAR / D2*"}},
      {"GR-FULL", {"AVERAGE AND RANGE METHOD", "ANOVA METHOD", "SOURCE"}},
      {"GR-BIAS", {"GAGE ACCURACY (BIAS)", "95% CI OF THE BIAS"}},
      {"GR-SLOPE", {"GAGE LINEARITY", "%LINEARITY"}},
  };
  const std::vector<Study> studies = OrdinaryStudies();
  for (size_t i = 0; i < studies.size(); ++i) {
    SCOPED_TRACE(studies[i].program);
    TestMachine m;
    m.WriteFile("R.CSV", studies[i].csv);
    ScreenAfter(m, studies[i].program, studies[i].keys + Option(5));
    EXPECT_EQ(m.Text(15, 49, 24), "THE RESULTS ARE PRINTED.");
    const auto jobs = m.printer().jobs();
    ASSERT_EQ(jobs.size(), 1u);
    const auto& job = jobs[0];
    // Entry 0 is GR-QUICK, which has no chart to add. For the others the chart goes into the same
    // job as the report.
    EXPECT_EQ(job.screens.size(), i == 0 ? 0u : 1u);
    for (const char* text : sections[i].second)
      EXPECT_NE(job.bytes.find(text), std::string::npos) << text;
    EXPECT_EQ(job.bytes.find("NO FIGURES"), std::string::npos);
    // The display must be back in text mode once the printout is done.
    EXPECT_FALSE(m.display().graphics().graphics());
  }
}

TEST(GagePrint, APrinterFaultAsksAndGivingUpLeavesTheStudy) {
  const Study s = OrdinaryStudies()[1];
  TestMachine m;
  m.WriteFile("R.CSV", s.csv);
  // One call makes one attempt fail. The fault is used up by the run, so it is set again for each
  // way of answering, and the retry with F10 then goes through.
  m.printer().Fail(dos::kOutOfPaper);
  ScreenAfter(m, s.program, s.keys + Option(5));
  const std::string prompt = "OUT OF PAPER, DOS ERROR 27 AT LINE # 970  <F10> RETRY  <F2> MENU";
  EXPECT_EQ(m.Text(25, 1, prompt.size()), prompt);
  m.printer().Fail(dos::kOutOfPaper);
  ScreenAfter(m, s.program, s.keys + Option(5) + "F2");
  EXPECT_EQ(m.Text(15, 49, 26), "THE PRINTOUT WAS GIVEN UP.");
  // Giving up the printout loses none of the 3 x 10 x 3 readings.
  EXPECT_EQ(m.Text(8, 49, 23), "VALUES ENTERED 90 OF 90");
  m.printer().Fail(dos::kOutOfPaper);
  ScreenAfter(m, s.program, s.keys + Option(5) + "F10");
  EXPECT_EQ(m.Text(15, 49, 24), "THE RESULTS ARE PRINTED.");
  // Three runs share this printer, so the last job is the one that F10 completed.
  ASSERT_FALSE(m.printer().jobs().empty());
  EXPECT_NE(m.printer().jobs().back().bytes.find("ANOVA METHOD"), std::string::npos);
}

// --- Transfer
// --------------------------------------------------------------------------------------

TEST(GageTransfer, HandsTheResultsToCalXferAndComesBackToTheStudy) {
  TestMachine m;
  m.StopAt("CALXFER");
  m.WriteFile("R.CSV", test::CrossedCsv(2, 5, 1, test::OrdinaryReading));
  const std::string set_up = Option(1) + "\"mic-1\" Enter Enter \"bore\" F1";
  // The study is not saved: the save screen comes first, with the gage id for a name.
  m.Keys(Option(3) + "\"R.CSV\" Enter" + set_up + Option(6) + "Enter");
  EXPECT_EQ(m.Run("GR-QUICK").ending, Ending::kStopped);
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "CALXFER");
  std::string error;
  const auto b = DecodeTransferBlock(m.starts()[0].block.value_or(""), error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->study_type, study::kShortMethod);
  EXPECT_EQ(b->default_directory, "C:\\");
  EXPECT_EQ(b->colour_set, "C");
  EXPECT_EQ(b->first_transfer, "N");
  // The gage id and the characteristic are joined into one text and filled with blanks to the
  // width of the field.
  EXPECT_EQ(b->result_a, FitText("MIC-1 / BORE", kResultTextWidth));
  EXPECT_TRUE(b->result_b.starts_with("R-BAR ")) << b->result_b;
  EXPECT_TRUE(b->result_c.starts_with("GRR ")) << b->result_c;
  EXPECT_EQ(b->result_f, "06-15-1994");
  // The block carries the study's name, not its readings. The study must therefore be on disk
  // before CALXFER starts, as the way back opens it by that name.
  EXPECT_EQ(StudyNameOf(*b), "MIC-1");
  ASSERT_TRUE(m.Exists("GAGE\\MIC-1.GRQ"));

  // Started again by CALXFER with the block, it opens the study again.
  m.Run("GR-QUICK", m.starts()[0].block, {}, true);
  EXPECT_EQ(m.Text(15, 49, 22), "BACK FROM CALXFER WITH");
  EXPECT_EQ(m.Text(16, 49, 16), "THE STUDY MIC-1.");
  EXPECT_EQ(m.Text(3, 49, 14), "GAGE ID: MIC-1");
  EXPECT_EQ(m.Text(8, 49, 23), "VALUES ENTERED 10 OF 10");
  EXPECT_EQ(m.Text(9, 49, 12), "STUDY: MIC-1");
}

TEST(GageTransfer, AStudyChangedSinceItWasSavedIsSavedAgainBeforeItLeaves) {
  TestMachine m;
  m.StopAt("CALXFER");
  m.WriteFile("R.CSV", test::CrossedCsv(2, 5, 1, test::OrdinaryReading));
  // The study is saved as RUN1 and only then gets a new gage id. Option 6 ends the keys: a study
  // that already has a name is saved under it again without the save screen.
  m.Keys(Option(3) + "\"R.CSV\" Enter" + Option(7) + "\"RUN1\" Enter" + Option(1) +
         "\"NEW-ID\" F1" + Option(6));
  EXPECT_EQ(m.Run("GR-QUICK").ending, Ending::kStopped);
  std::string error;
  const auto s = DecodeStudyFile(m.ReadFile("GAGE\\RUN1.GRQ"), Method::kRange, error);
  ASSERT_TRUE(s) << error;
  // The file must hold the id typed after the first save, or the study opened on the way back
  // would be the older one.
  EXPECT_EQ(s->gage_id, "NEW-ID");
}

// A whole session: the study hands its results over, CALXFER writes them to gage 1 and starts
// the study program again, which shows its menu with the study.
TEST(GageTransfer, RoundTripThroughCalXfer) {
  TestMachine m;
  // A gage file of one blank record of 100 bytes with an id in it, for CALXFER to offer as gage 1.
  std::string gage(100, ' ');
  PutText(gage, 1, "MIC-1", 20);
  m.WriteFile("CALGAGES", gage);
  m.WriteFile("R.CSV", test::CrossedCsv(3, 10, 3, test::OrdinaryReading));
  // One string of keys serves both programs: the Enter after option 6 takes the name for saving,
  // and F1, 1 and Enter are typed in CALXFER to choose the gage. There is no StopAt, so CALXFER
  // really runs.
  m.Keys(Option(3) + "\"R.CSV\" Enter" + Option(1) + "\"g-9\" Enter Enter \"bore\" F1" + Option(6) +
         "Enter F1 \"1\" Enter");
  m.Run("GR-FULL", std::nullopt, {}, true);
  ASSERT_EQ(m.starts().size(), 2u);
  EXPECT_EQ(m.starts()[0].name, "CALXFER");
  EXPECT_EQ(m.starts()[1].name, "GR-FULL");
  // CALXFER hands back the block just as it got it, which is how GR-FULL finds the study again.
  EXPECT_EQ(m.starts()[1].block, m.starts()[0].block);
  // Offsets count from 0, here and in the checks below. This byte was a blank when the file was
  // written above, so the Y is CALXFER's.
  EXPECT_EQ(m.ReadFile("CALGAGES")[91], 'Y');
  const std::string transfer = m.ReadFile("CALX-1");
  ASSERT_EQ(transfer.size(), 330u);
  EXPECT_EQ(transfer.substr(0, 14), "N3LONG METHOD ");
  // The study's own id goes over, not MIC-1, the id of the gage it is written to.
  EXPECT_EQ(transfer.substr(47, 10), "G-9 / BORE");
  EXPECT_EQ(transfer.substr(92, 10), "06-15-1994");
  EXPECT_EQ(transfer.substr(110, 3), "EV ");
  // The screen is that of GR-FULL started the second time, so the id was read back from the saved
  // study.
  EXPECT_EQ(m.Text(3, 49, 12), "GAGE ID: G-9");
  EXPECT_EQ(m.Text(1, FrameTitleColumn("GAGE STUDY MENU"), 15), "GAGE STUDY MENU");
}

}  // namespace
}  // namespace spc

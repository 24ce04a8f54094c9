// PK-STA on the headless PC: its start files, the choice of the volume, the report's lines
// for hand-made volumes, paging, printing and damaged files.
#include "status/pk_sta.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "basic/trim.h"
#include "status/status_lines.h"
#include "store/file_names.h"
#include "tests/support/test_machine.h"
#include "tests/support/volume_files.h"

namespace spc::test {
namespace {

// The four lines are the four items PK-STA asks of SP.DAT. The first may stay empty because the
// two after it name a drive. The fourth is the plant's name, which the printed report centres at
// the head of its page.
constexpr char kSpDat[] = "\r\nC\r\nC\r\nTEST PLANT\r\n";

// Valid values 10.2 10.5 10.1 10.4 with a skipped and a deleted sample between: mean 10.3,
// average moving range 1/3, limits 10.3 -/+ 0.8867; sample deviation sqrt(0.1 / 3).
const std::vector<std::string> kFour = {"T 10.2|T 10.2", "T 10.5|T 10.5", "S 0|S 0",
                                        "T 10.1|T 10.1", "F 11.9|F 11.9", "T 10.4|T 10.4"};

// Gives each test a machine whose start files are in order, so a test adds only the volume's
// contents and the keys. The files outlast a Run, so a test can run the program several times over
// the same data. Tests that need other start files or a fresh disk for each case build a
// TestMachine of their own.
class StatusReport : public ::testing::Test {
 protected:
  StatusReport() : volume(m.files()) {
    m.WriteFile("SP.DAT", kSpDat);
    m.WriteFile("PK-TMP", "IRX\r\n");
    m.StopAt("PK-MAN");
  }

  // Runs PK-STA on `keys`; the screen is the one that waits when they run out.
  RunResult Run(const std::string& keys) {
    // Each call starts PK-STA from the beginning, at the choice of the volume. That is why key
    // strings that reach the report begin with Enter again, and why a later page needs all its
    // PgDn keys repeated.
    m.Keys(keys);
    return m.Run("PK-STA", std::nullopt, {}, /*expect_keys_exhausted=*/true);
  }
  // Rows 3 to 23 of the report page, blanks taken off their ends.
  std::vector<std::string> Body() const {
    // Screen rows count from 1, so element 0 of the result is screen row 3 and the 21 elements end
    // at row 23, just above the row of the page number.
    std::vector<std::string> rows;
    for (int row = 3; row <= 23; ++row) rows.push_back(RightTrim(m.Row(row)));
    return rows;
  }
  // The body lines from the one starting with `first` on, as many as `want` holds.
  void ExpectLines(const std::vector<std::string>& want) const {
    // The search takes the first row equal to the first wanted line, so that line should occur
    // once on the page. `want` must not be empty, since front() is called on it. Wanted lines past
    // the end of the body are compared with an empty string: a blank one passes there and a line
    // with text fails.
    const std::vector<std::string> body = Body();
    size_t at = 0;
    while (at < body.size() && body[at] != want.front()) ++at;
    // A failed ASSERT leaves this helper only; the test that called it goes on with its next
    // statement.
    ASSERT_LT(at, body.size()) << "no line \"" << want.front() << "\" in\n" << m.Screen();
    for (size_t i = 0; i < want.size(); ++i)
      EXPECT_EQ(at + i < body.size() ? body[at + i] : "", want[i]) << m.Screen();
  }
  void ExpectPackageMenuAfresh() const {
    // back() on an empty vector is undefined, so the check for a start has to come first and leave
    // the function when it fails.
    ASSERT_FALSE(m.starts().empty());
    EXPECT_EQ(m.starts().back().name, "PK-MAN");
    EXPECT_FALSE(m.starts().back().block);
  }

  // The machine has to be declared before `volume`: members are built in the order of their
  // declaration, and the constructor hands m.files() to `volume`.
  TestMachine m;
  VolumeFiles volume;
};

// Every case runs twice on one machine. Without keys the message must stay on the screen and
// nothing be started; with one key the package menu must be started, without a block.
TEST_F(StatusReport, AStartFileMissingOrDamagedIsSaidOnTheScreen) {
  struct Case {
    const char* pk_tmp;  // nullptr: missing
    const char* sp_dat;
    const char* headline;
    const char* reason;  // the start of row 13
  };
  // In the family code cases only the first line counts: IRX on the second line does not help, and
  // four control bytes are shown as question marks. For SP.DAT, two lines are too few items, while
  // three commas make four empty items, which pass the count and fail for want of a data root.
  const Case cases[] = {
      {nullptr, kSpDat, "PK-STA: PK-TMP IS MISSING.", "THE STATUS REPORT IS STARTED BY THE DATA"},
      {"", kSpDat, "PK-STA: PK-TMP HOLDS NO FAMILY CODE:", "THE FILE IS EMPTY."},
      {"\r\nIRX\r\n", kSpDat, "PK-STA: PK-TMP HOLDS NO FAMILY CODE:", "ITS FIRST LINE IS EMPTY."},
      {"IR X\r\n", kSpDat, "PK-STA: PK-TMP HOLDS NO FAMILY CODE:",
       "ITS FIRST LINE IS \"IR X\", NOT ONE TO THREE LETTERS OR DIGITS."},
      {"\x01\x02\x03\x04", kSpDat,
       "PK-STA: PK-TMP HOLDS NO FAMILY CODE:", "ITS FIRST LINE IS \"????\""},
      {"IRX\r\n", nullptr, "PK-STA: SP.DAT IS MISSING.", "SP.DAT, THE SYSTEM PARAMETERS FILE"},
      {"IRX\r\n", "C:\\SPC\\\r\nC\r\n",
       "PK-STA: SP.DAT IS DAMAGED:", "IT HOLDS FEWER THAN ITS FOUR ITEMS"},
      {"IRX\r\n", ",,,\r\n",
       "PK-STA: SP.DAT NAMES NO DATA ROOT:", "ITS FIRST THREE ITEMS ARE EMPTY."},
  };
  for (const Case& c : cases) {
    TestMachine t;
    t.StopAt("PK-MAN");
    if (c.pk_tmp) t.WriteFile("PK-TMP", c.pk_tmp);
    if (c.sp_dat) t.WriteFile("SP.DAT", c.sp_dat);
    t.Run("PK-STA", std::nullopt, {}, /*expect_keys_exhausted=*/true);
    EXPECT_EQ(RightTrim(t.Row(12)), c.headline) << c.headline;
    // The table holds only the beginning of some reasons, so the row is cut to the length of the
    // wanted text before comparing.
    EXPECT_EQ(t.Row(13).substr(0, std::string(c.reason).size()), c.reason) << t.Screen();
    EXPECT_NE(t.Screen().find("PRESS ANY KEY FOR THE PACKAGE MENU."), std::string::npos);
    EXPECT_TRUE(t.starts().empty());
    t.Keys("x");
    t.Run("PK-STA");
    ASSERT_EQ(t.starts().size(), 1u) << c.headline;
    EXPECT_EQ(t.starts()[0].name, "PK-MAN");
    EXPECT_FALSE(t.starts()[0].block);
  }
}

TEST_F(StatusReport, TheVolumesAreListedWithTheirLabelsAndProducts) {
  volume.SetLabel("A", "PLANT 2 LINE 4");
  volume.SetLabel("C", "SPARE");
  NewProduct design;
  design.characteristics = {BilateralCharacteristic("LENGTH", 10, 1)};
  volume.AddProduct(design);
  volume.AddProduct(design);
  VolumeFiles c(m.files(), "C");
  // An empty library is a file without records and is listed with 0 products. Volume B has no
  // library file at all and is listed as NONE.
  c.WriteLibrary("");
  Run("");
  EXPECT_EQ(m.Text(1, 14, 13), "STATUS REPORT");
  EXPECT_EQ(RightTrim(m.Text(5, 2, 46)), "   A     PLANT 2 LINE 4              2");
  EXPECT_EQ(RightTrim(m.Text(6, 2, 46)), "   B                              NONE");
  EXPECT_EQ(RightTrim(m.Text(7, 2, 46)), "   C     SPARE                       0");
  // The field already holds A. Enter alone therefore takes volume A in the other tests, and
  // another letter needs a Backspace first.
  EXPECT_EQ(m.Text(13, 49, 15), "VOLUME (A-J): A");
  EXPECT_EQ(m.Text(3, 49, 16), "FAMILY CODE: IRX");

  // A letter outside A to J is asked for again; a small letter is taken as capital.
  Run("Backspace \"k\" Enter Backspace \"c\" Enter");
  // The twelve columns read here end inside the label SPARE.
  EXPECT_EQ(m.Text(1, 25, 12), " VOL: C SPAR");
  EXPECT_EQ(m.Text(3, 1, 27), "NO PRODUCTS IN THIS VOLUME.");
  Run("F2");
  ExpectPackageMenuAfresh();
}

TEST_F(StatusReport, EachProductWithItsLatestStudyAndItsCharacteristics) {
  NewProduct shaft;
  shaft.name = "SHAFT";
  shaft.id = "S-1";
  // Only an upper tolerance is given, so the index rests on that side alone: (10.8 - 10.3) / (3 x
  // 0.18257) = 0.913.
  Characteristic upper = BilateralCharacteristic("LENGTH", kNotSpecified, 0);
  upper.tolerance_plus = 10.8f;
  upper.tolerance_minus = kNotSpecified;
  shaft.characteristics = {BilateralCharacteristic("DIAMETER", 10, 1), upper};
  const int p1 = volume.AddProduct(shaft);
  volume.AddStudy(p1, 1, {"T 1|T 1", "T 2|T 2"});
  volume.AddStudy(p1, 2, kFour);
  // The deleted study is the newest. It still counts in STUDIES: 3, but the report must go back to
  // study 2.
  volume.AddDeletedStudy(p1, 3);

  NewProduct none;
  none.name = "NO STUDY";
  none.id = "N-2";
  none.characteristics = {BilateralCharacteristic("WIDTH", 5, 1)};
  volume.AddProduct(none);

  // A deleted product keeps its place in the library, so the products after it keep their numbers
  // and it is counted among the seven.
  NewProduct gone = none;
  gone.status = "DLT";
  volume.AddProduct(gone);

  NewProduct gauge;
  gauge.name = "GAUGE";
  gauge.id = "G-4";
  gauge.characteristics = {BilateralCharacteristic("BLOCK", 25, 0.01f, 2, 3)};
  const int p4 = volume.AddProduct(gauge);
  // Four equal values give a standard deviation of zero, by which no index can be divided, and
  // moving ranges of zero, which put both limits on the mean.
  volume.AddStudy(p4, 1, {"T 25", "T 25", "T 25", "T 25"});

  NewProduct damaged = none;
  damaged.status = "XYZ";
  volume.AddProduct(damaged);

  NewProduct lost = none;
  lost.name = "LOST CHARS";
  const int p6 = volume.AddProduct(lost);
  volume.AddStudy(p6, 1, {"T 5", "T 6"});
  // The file is removed after the study is written, so the report can still name the study and its
  // samples but has no characteristics to list under it.
  m.files().Delete(CharacteristicFileName(volume.volume(), p6));

  // Both studies are deleted, so the line gives their number but there is no study to report.
  const int p7 = volume.AddProduct(none);
  volume.AddDeletedStudy(p7, 1);
  volume.AddDeletedStudy(p7, 2);

  Run("Enter");
  const std::string bar(1, '\xCD');
  // The pieces add up to the full row: 2 + 19 + 3 + 9 + 33 + 12 + 2 = 80 columns. 0xCD is the
  // double horizontal line of code page 437.
  EXPECT_EQ(m.Row(1), bar + bar + " IRX STATUS REPORT " + std::string(3, '\xCD') + " VOL: A  " +
                          std::string(33, '\xCD') + " 06-15-1994 " + bar + bar);
  EXPECT_EQ(RightTrim(m.Row(2)),
            "NO CHARACTERISTIC    N      MEAN      LCL      UCL     CPK SIGNAL");
  // These 21 lines fill rows 3 to 23 exactly, which is why product 7 has to open page 2.
  ExpectLines({"7 PRODUCTS IN THE LIBRARY. EACH LATEST STUDY'S LAST SAMPLES (ROLLOVER POINT).",
               "LIMITS MARKED ' ARE THE CHARACTERISTIC'S OWN, THE OTHERS CALCULATED.", "",
               "PRODUCT     1 SHAFT            ID: S-1        STUDIES: 3, LATEST NOT DELETED: 2",
               "   STUDY 2: 6 SAMPLES 01-01-1994 TO 01-06-1994, REPORTED 1 TO 6",
               // Hand-worked: Cpk = (11 - 10.3) / (3 x 0.18257) = 1.278; Cpu = 0.5 / 0.5477.
               " 1 DIAMETER          4    10.300     9.41    11.19   1.278 NONE",
               " 2 LENGTH            4    10.300     9.41    11.19   0.913 NONE", "",
               "PRODUCT     2 NO STUDY         ID: N-2        NO STUDIES", "",
               "PRODUCT     3 (DELETED: ITS NUMBER IS FREE)", "",
               "PRODUCT     4 GAUGE            ID: G-4        STUDIES: 1, LATEST: 1",
               "   STUDY 1: 4 SAMPLES 01-01-1994 TO 01-04-1994, REPORTED 1 TO 4",
               // No spread: the limits meet and there is no index.
               " 1 BLOCK             4   25.0000   25.000   25.000     N/A NONE", "",
               "PRODUCT     5 DAMAGED RECORD: STATUS \"XYZ\"", "",
               "PRODUCT     6 LOST CHARS       ID: N-2        STUDIES: 1, LATEST: 1",
               "   THE CHARACTERISTIC FILE IRX-6 IS MISSING",
               "   STUDY 1: 2 SAMPLES 01-01-1994 TO 01-02-1994, REPORTED 1 TO 2"});
  EXPECT_EQ(m.Text(24, 66, 14), " PAGE 1 OF 2 \xCD");
  Run("Enter PgDn");
  EXPECT_EQ(Body()[0], "PRODUCT     7 NO STUDY         ID: N-2        STUDIES: 2, ALL DELETED");
  EXPECT_EQ(m.Text(25, 1, 10), "<PgDn> END");
  // Paging past the end leaves for the package menu.
  Run("Enter PgDn PgDn");
  ExpectPackageMenuAfresh();
}

TEST_F(StatusReport, OwnLimitsAreMarkedAndTheirSignalShown) {
  NewProduct design;
  design.name = "VALVE";
  design.id = "V-8";
  Characteristic c = BilateralCharacteristic("SEAT", 10, 1);
  // The stored limits decide the signal. Around the calculated mean of 10.243 the values 10.1 and
  // 10.2 would lie below the centre and there would be no run; around 10 all seven lie above.
  c.lcl_x = 9;
  c.ucl_x = 11;
  c.ucl_r = 0.5f;
  Characteristic high = BilateralCharacteristic("STEM", 10, 1);
  design.characteristics = {c, high};
  const int p = volume.AddProduct(design);
  // Seven valid values above the stored centre 10: a run. The second characteristic has one
  // valid sample only.
  volume.AddStudy(p, 1,
                  {"T 10.1|T 4", "T 10.2|F 4", "T 10.3|S 0", "T 10.2|F 1", "T 10.4|F 1",
                   "T 10.3|F 1", "T 10.2|F 1"});
  Run("Enter");
  // Mean 71.7 / 7 = 10.243; s = 0.09759: Cpk = (11 - 10.2429) / (3 s) = 2.586.
  ExpectLines({"PRODUCT     1 VALVE            ID: V-8        STUDIES: 1, LATEST: 1",
               "   STUDY 1: 7 SAMPLES 01-01-1994 TO 01-07-1994, REPORTED 1 TO 7",
               " 1 SEAT              7    10.243     9.00    11.00'  2.586 RUN ABOVE CENTRE LINE",
               " 2 STEM              1                                     FEWER THAN 2 VALID"});
}

TEST_F(StatusReport, OnlyTheLastRolloverPointSamplesAreReported) {
  NewProduct design;
  // With twelve samples and a rollover point of 5 the report begins at sample 12 - 5 + 1 = 8. If
  // the first seven were taken in, the mean would be 432 / 12 = 36 instead of 10.4.
  design.rollover_point = 5;
  design.characteristics = {BilateralCharacteristic("BORE", 10, 1)};
  const int p = volume.AddProduct(design);
  // Twelve samples: 1..7 far off, 8..12 the values of the report (10.2 .. 10.6 rising).
  std::vector<std::string> samples = {"T 50", "T 60", "T 50", "T 60", "T 50", "T 60", "T 50"};
  for (const char* v : {"T 10.2", "T 10.3", "T 10.4", "T 10.5", "T 10.6"}) samples.push_back(v);
  volume.AddStudy(p, 1, samples);
  Run("Enter");
  // Mean 10.4; ranges all 0.1; sigma sqrt(0.025) = 0.1581: Cpk = 0.6 / 0.4743 = 1.265.
  ExpectLines({"   STUDY 1: 12 SAMPLES 01-01-1994 TO 01-12-1994, REPORTED 8 TO 12",
               " 1 BORE              5    10.400    10.13    10.67   1.265 NONE"});
}

// The list of volumes tells the two states apart as 0 and NONE, but once the volume is chosen both
// must show the same line and no notes below it.
TEST_F(StatusReport, EmptyAndMissingLibraries) {
  for (bool missing : {false, true}) {
    TestMachine t;
    t.WriteFile("SP.DAT", kSpDat);
    t.WriteFile("PK-TMP", "IRX\r\n");
    VolumeFiles v(t.files());
    if (!missing) v.WriteLibrary("");
    t.Keys("Enter");
    t.Run("PK-STA", std::nullopt, {}, true);
    EXPECT_EQ(RightTrim(t.Row(3)), "NO PRODUCTS IN THIS VOLUME.") << missing;
    EXPECT_EQ(RightTrim(t.Row(4)), "") << missing;
    // Reading made no library.
    EXPECT_EQ(t.Exists(LibraryFileName(v.volume())), !missing);
  }
}

TEST_F(StatusReport, AVolumeOfManyProductsIsPagedWithoutSplittingAProduct) {
  NewProduct design;
  design.characteristics = {BilateralCharacteristic("LENGTH", 10, 1),
                            BilateralCharacteristic("WIDTH", 10, 1)};
  for (int k = 1; k <= 30; ++k) {
    design.name = "PART " + std::to_string(k);
    const int p = volume.AddProduct(design);
    volume.AddStudy(p, 1, {"T 10|T 10", "T 11|T 11"});
  }
  // Each block is four lines and a blank between: three products on the page of the notes,
  // four on each after it.
  Run("Enter");
  // The notes and their blank take 3 of the 21 rows. Three products add 3 x 4 + 2 = 14, and a
  // fourth would need 5 more than the 4 left. Later pages hold four products in 19 rows, so 30
  // products take 1 + 27 / 4, rounded up, = 8 pages.
  EXPECT_EQ(m.Text(24, 66, 14), " PAGE 1 OF 8 \xCD");
  // Runs on across the pages, so a product left out, repeated or out of order fails the comparison
  // of names.
  int seen = 0;
  std::string keys = "Enter";
  for (int page = 1; page <= 8; ++page) {
    Run(keys);
    const std::vector<std::string> body = Body();
    for (size_t row = 0; row < body.size(); ++row) {
      if (body[row].rfind("PRODUCT ", 0) != 0) continue;
      ++seen;
      // The blanks added to the wanted name keep PART 1 from matching PART 10.
      EXPECT_EQ(body[row].substr(14, 8), ("PART " + std::to_string(seen) + "   ").substr(0, 8));
      // Guards the access to the fourth line of the block, which must be the second characteristic
      // on the same page.
      ASSERT_LT(row + 3, body.size()) << "product " << seen << " split at page " << page;
      EXPECT_EQ(body[row + 3].substr(0, 8), " 2 WIDTH") << "page " << page;
    }
    keys += " PgDn";
  }
  EXPECT_EQ(seen, 30);
  Run("Enter PgDn PgDn PgUp");
  EXPECT_EQ(m.Text(24, 66, 14), " PAGE 2 OF 8 \xCD");
  // PgUp on the first page stays there, unlike PgDn on the last, which leaves the report.
  Run("Enter PgUp PgUp");
  EXPECT_EQ(m.Text(24, 66, 14), " PAGE 1 OF 8 \xCD");
  // F3 chooses another volume.
  Run("Enter PgDn F3");
  EXPECT_EQ(m.Text(13, 49, 13), "VOLUME (A-J):");
}

TEST_F(StatusReport, PrintsTheWholeReportAsOneJob) {
  NewProduct design;
  design.characteristics = {BilateralCharacteristic("LENGTH", 10, 1)};
  for (int k = 1; k <= 25; ++k) {
    design.name = "PART " + std::to_string(k);
    const int p = volume.AddProduct(design);
    volume.AddStudy(p, 1, {"T 10", "T 11", "T 10.5"});
  }
  Run("Enter \"p\"");
  EXPECT_EQ(m.Text(25, 1, 46), "THE STATUS REPORT IS PRINTED. ANY KEY GOES ON.");
  const auto jobs = m.printer().jobs();
  ASSERT_EQ(jobs.size(), 1u);
  const std::string& bytes = jobs[0].bytes;
  // Blocks of three lines and a blank: 56 lines a page hold 14 blocks after the notes.
  std::vector<std::string> lines;
  size_t start = 0;
  // Only text closed by CR LF becomes a line, so the form feed that ends the job is not among
  // them. A form feed between pages stays at the front of the next page's first line.
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  // One form feed ends each of the two pages, the last included.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), 2);
  EXPECT_EQ(bytes.back(), '\f');
  EXPECT_EQ(Trim(lines[0]), "TEST PLANT");
  EXPECT_EQ(lines[0].find("TEST PLANT"), 35u);  // centred in 80 columns
  EXPECT_EQ(Trim(lines[1]), "STATUS REPORT  VOLUME A");
  EXPECT_EQ(lines[2], "06-15-1994" + std::string(59, ' ') + "PAGE 1 OF 2");
  EXPECT_EQ(lines[4], StatusHeadings());
  int products = 0;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), 80u);
    if (l.find("PRODUCT ") == 0) ++products;
  }
  EXPECT_EQ(products, 25);
  // A page is at most its six heading lines and 56 body lines.
  const size_t first_page = static_cast<size_t>(std::count(
      bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.find('\f')), '\n'));
  // The upper bound is 6 + 56 = 62 lines. The lower one makes sure the page was filled before the
  // break.
  EXPECT_LE(first_page, 62u);
  EXPECT_GT(first_page, 50u);
}

TEST_F(StatusReport, APrinterFaultCanBeRetriedOrStopped) {
  NewProduct design;
  design.characteristics = {BilateralCharacteristic("LENGTH", 10, 1)};
  volume.AddProduct(design);
  struct Case {
    const char* keys;
    size_t printed_jobs;
    const char* row25;
  };
  // The x is a key the prompt does not offer and must be passed over. The fault strikes once, so
  // F10 then prints the report in full.
  const Case cases[] = {
      {"Enter \"p\" \"x\" F10", 1, "THE STATUS REPORT IS PRINTED. ANY KEY GOES ON."},
      {"Enter \"p\" F2", 0, "PRINTING STOPPED. ANY KEY GOES ON."},
  };
  for (const Case& c : cases) {
    TestMachine t;
    t.WriteFile("SP.DAT", kSpDat);
    t.WriteFile("PK-TMP", "IRX\r\n");
    VolumeFiles v(t.files());
    v.AddProduct(design);
    t.printer().Fail(27);
    t.Keys(c.keys);
    t.Run("PK-STA", std::nullopt, {}, true);
    EXPECT_EQ(RightTrim(t.Row(25)).substr(0, std::string(c.row25).size()), c.row25) << c.keys;
    // Jobs without bytes are left out of the count, so an attempt that failed before it printed
    // anything does not count as a printed report.
    size_t with_bytes = 0;
    for (const auto& job : t.printer().jobs()) with_bytes += job.bytes.empty() ? 0 : 1;
    EXPECT_EQ(with_bytes, c.printed_jobs) << c.keys;
  }
  // A third run ends at the prompt itself, so that its text can be read before any key answers it.
  TestMachine t;
  t.WriteFile("SP.DAT", kSpDat);
  t.WriteFile("PK-TMP", "IRX\r\n");
  VolumeFiles v(t.files());
  v.AddProduct(design);
  t.printer().Fail(27);
  t.Keys("Enter \"p\"");
  t.Run("PK-STA", std::nullopt, {}, true);
  EXPECT_EQ(RightTrim(t.Row(25)),
            "OUT OF PAPER # 27 AT LINE # 762  <F10> RETRY  <F2> STOP PRINTING");
  // The report stays as it was above the prompt.
  EXPECT_EQ(t.Text(6, 1, 9), "PRODUCT  ");
}

TEST_F(StatusReport, DamagedDataFilesAreToldInTheirLines) {
  NewProduct design;
  design.name = "SHORT";
  design.characteristics = {BilateralCharacteristic("A", 10, 1),
                            BilateralCharacteristic("B", 10, 1)};
  const int p1 = volume.AddProduct(design);
  volume.AddStudy(p1, 1, {"T 10|X 10", "T 11|X 11", "T 12|T 12"});
  // The characteristic file holds only the first record; the sample file ends in part of one.
  const std::string chars = m.ReadFile(CharacteristicFileName(volume.volume(), p1));
  // Records are 100 bytes long, so this keeps the record of A and drops that of B.
  m.WriteFile(CharacteristicFileName(volume.volume(), p1), chars.substr(0, 100));
  const std::string name = SampleFileName(volume.volume(), p1, 1);
  m.WriteFile(name, m.ReadFile(name) + "12345");

  design.name = "MANY";
  const int p2 = volume.AddProduct(design);
  volume.AddStudy(p2, 1, {"T 1|T 1"});
  design.name = "NO SAMPLES";
  const int p3 = volume.AddProduct(design);
  volume.AddStudy(p3, 2, {"T 1|T 1"});
  // The library still counts the study, so the report has to find out for itself that the file is
  // gone.
  m.files().Delete(SampleFileName(volume.volume(), p3, 2));
  // Product 2 claims 40 characteristics; a fourth record is cut short by the file's end.
  std::string library = volume.library();
  // The second record starts at byte 100, and its byte 57 holds the number of characteristics. The
  // 60 letters added below make a fourth, partial record whose status reads ZZZ.
  library[100 + 57] = 40;
  volume.WriteLibrary(library + std::string(60, 'Z'));

  Run("Enter");
  EXPECT_EQ(RightTrim(m.Row(5)), "THE PRODUCT LIBRARY ENDS IN PART OF A RECORD.");
  // Values 10, 11, 12 of A: mean 11, ranges 1; Cpk = (11 - 11) / 3 = 0. B's "X" flags are
  // deleted samples, but B has no record to report.
  ExpectLines({"PRODUCT     1 SHORT            ID: W-1        STUDIES: 1, LATEST: 1",
               "   STUDY 1: 3 SAMPLES 01-01-1994 TO 01-03-1994, REPORTED 1 TO 3",
               "   THE SAMPLE FILE ENDS IN PART OF A RECORD",
               " 1 A                 3    11.000     8.34    13.66   0.000 NONE",
               " 2 (NO RECORD IN THE CHARACTERISTIC FILE)", "",
               "PRODUCT     2 DAMAGED RECORD: 40 CHARACTERISTICS", "",
               "PRODUCT     3 NO SAMPLES       ID: W-1        STUDIES: 2, LATEST: 2",
               "   STUDY 2: THE SAMPLE FILE IRX-3.2 IS MISSING", "",
               "PRODUCT     4 DAMAGED RECORD: STATUS \"ZZZ\""});
  // Nothing was made or mended.
  EXPECT_FALSE(m.Exists(SampleFileName(volume.volume(), p3, 2)));
  // Four whole records and the five stray bytes are still there, so the report did not cut off the
  // partial record.
  EXPECT_EQ(m.ReadFile(name).size(), 4 * 100u + 5);
}

TEST_F(StatusReport, AFailedReadingCanBeRetriedOrLeavesForThePackageMenu) {
  NewProduct design;
  design.characteristics = {BilateralCharacteristic("LENGTH", 10, 1)};
  const int p = volume.AddProduct(design);
  volume.AddStudy(p, 1, {"T 10", "T 11"});
  // A fault is used up by the first read that meets it. It is therefore set again before each Run,
  // and F10 succeeds at the second attempt.
  m.faults().Fail(FaultyFs::Op::kRead, "IRX-1.1", EIO);
  Run("Enter");
  EXPECT_EQ(RightTrim(m.Text(25, 1, 79)),
            "DEVICE ERROR # 57 AT LINE # 760  <F10> RETRY  <F2> EXIT");
  m.faults().Fail(FaultyFs::Op::kRead, "IRX-1.1", EIO);
  Run("Enter F10");
  // Mean 10.5, range 1: limits 10.5 -/+ 2.66; s = 0.7071, Cpk = 0.5 / 2.1213.
  ExpectLines({" 1 LENGTH            2    10.500     7.84    13.16   0.236 NONE"});
  m.faults().Fail(FaultyFs::Op::kRead, "IRX-1.1", EIO);
  Run("Enter F2");
  ExpectPackageMenuAfresh();
}

}  // namespace
}  // namespace spc::test

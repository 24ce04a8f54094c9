// The store's part of a report's retrieval: the default range, the samples of one
// characteristic, the latest study that is not deleted, and SP.DAT's items.
#include "store/retrieval.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/data_store.h"
#include "store/system_parameters.h"
#include "tests/support/manager_fixture.h"
#include "tests/support/volume_files.h"

namespace spc::test {
namespace {

// With n samples and a rollover of r the range ends at n and starts at n - r + 1, but not before
// 1: 60 samples and 25 give 36..60, while 10 samples and 25 give 1..10. No samples gives 0..0.
TEST(DefaultSampleRange, IsTheLastRolloverPointSamples) {
  struct Case {
    int samples, rollover;
    SampleRange range;
  };
  // The odd rollovers are here too. Zero or a negative one counts as 1, so 5 samples give 5..5.
  // One above 100 counts as 100, so 300 samples with 500 give 201..300, not 1..300.
  const Case cases[] = {
      {60, 25, {36, 60}}, {10, 25, {1, 10}},      {25, 25, {1, 25}}, {26, 25, {2, 26}},
      {0, 25, {0, 0}},    {5, 0, {5, 5}},         {5, -3, {5, 5}},   {300, 500, {201, 300}},
      {1, 1, {1, 1}},     {200, 100, {101, 200}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultSampleRangeOf(c.samples, c.rollover), c.range)
        << c.samples << " samples, rollover " << c.rollover;
}

// The limit counts both ends: 5..104 is exactly 100 samples and stays whole, while 5..300 is cut
// to 5 + 99 = 104.
TEST(DefaultSampleRange, ARetrievalReadsAtMostAHundredSamples) {
  EXPECT_EQ(RetrievalEnd(5, 104), 104);
  EXPECT_EQ(RetrievalEnd(5, 300), 104);
  EXPECT_EQ(RetrievalEnd(1, 1), 1);
}

// Builds a record in memory with a fixed time and an empty comment, one encoded slot per entry of
// slots. A list shorter than the product's characteristics gives a record that lacks the later
// slots.
SampleRecord Record(const std::string& date, const std::vector<SampleSlot>& slots,
                    const std::string& raw_flags = "") {
  SampleRecord r{date, "08:00", "", {}};
  for (size_t i = 0; i < slots.size(); ++i) {
    std::string bytes = EncodeSlot(slots[i]);
    // The flag is the first byte of an encoded slot. It is overwritten after encoding because
    // SampleSlot takes a SampleFlag, which could not carry a byte such as X. Slots past the end of
    // raw_flags keep their own flag.
    if (i < raw_flags.size()) bytes[0] = raw_flags[i];
    r.slots.push_back(bytes);
  }
  return r;
}

TEST(RetrieveCharacteristic, TakesTheFlagAndReadingsOfItsSlot) {
  // Two characteristics; characteristic 2 is looked at. Sample 4 has a byte that is no flag,
  // sample 5 a record without a second slot.
  const SampleSlot other{SampleFlag::kValid, {99, 99, 99, 99, 99, 99}};
  const std::vector<SampleRecord> records = {
      Record("01", {other, {SampleFlag::kValid, {1.5f, 2.5f, 3.5f, 0, 0, 0}}}),
      Record("02", {other, {SampleFlag::kSkipped, {7, 8, 9, 0, 0, 0}}}),
      Record("03", {other, {SampleFlag::kDeleted, {4, 5, 6, 0, 0, 0}}}),
      Record("04", {other, {SampleFlag::kValid, {11, 12, 13, 0, 0, 0}}}, "TX"),
      Record("05", {other}),
  };
  struct Case {
    const char* name;
    int readings;
    bool deleted_shown;
    std::vector<int> samples;
    std::string flags;
    std::vector<float> second_readings;
  };
  // The unknown byte and the missing slot both come back as F, so hiding deleted samples drops 13,
  // 14 and 15 together. A deleted sample that is shown keeps its readings (5 for sample 13); the
  // one without a slot has zeros.
  const Case cases[] = {
      {"deleted shown", 2, true, {11, 12, 13, 14, 15}, "TSFFF", {2.5f, 8, 5, 12, 0}},
      {"deleted hidden", 2, false, {11, 12}, "TS", {2.5f, 8}},
      // Readings past the product's count are not read: zeros, as in the shared block.
      {"one reading", 1, true, {11, 12, 13, 14, 15}, "TSFFF", {0, 0, 0, 0, 0}},
      {"none", 0, false, {11, 12}, "TS", {0, 0}},
  };
  for (const Case& c : cases) {
    // The 11 is the number of the first record, so records[0] becomes sample 11 and records[4]
    // sample 15. The characteristic number counts from 1.
    const std::vector<RetrievedSample> got =
        RetrieveCharacteristic(records, 11, 2, c.readings, c.deleted_shown);
    ASSERT_EQ(got.size(), c.samples.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].sample, c.samples[i]) << c.name;
      EXPECT_EQ(SampleFlagByte(got[i].flag), c.flags[i]) << c.name << " " << i;
      EXPECT_EQ(got[i].readings[1], c.second_readings[i]) << c.name << " " << i;
      // The third readings on record are 3.5, 9, 6 and 13, so a zero here shows that a smaller
      // count stopped the copy before them. The call after the loop asks for three.
      EXPECT_EQ(got[i].readings[2], c.readings >= 3 ? 3.5f : 0.0f) << c.name << " " << i;
    }
  }
  EXPECT_EQ(RetrieveCharacteristic(records, 11, 2, 3, true)[0].readings[2], 3.5f);
  EXPECT_EQ(RetrieveCharacteristic(records, 1, 1, 1, true)[0].date, "01");
}

class StoreStudies : public ManagerFixture {
 protected:
  // The base class is built first, so files() can be used to set up volume. The product number is
  // known only once the product has been added, hence the assignment in the body.
  StoreStudies() : volume(files()) {
    NewProduct design;
    design.characteristics = {BilateralCharacteristic("LENGTH", 10, 1)};
    product = volume.AddProduct(design);
  }
  // Each call makes a new DataStore. A test that opens samples and then reads them must keep one
  // object for both steps.
  DataStore Store() { return DataStore(pc(), trap, volume.volume()); }
  std::string SampleFile(int study) { return SampleFileName(volume.volume(), product, study); }

  VolumeFiles volume;
  int product = 0;
};

// The search goes down from the given count of 4. Study 4 is marked deleted and 3 is not, so 3 is
// the answer; marking 3 gives 2, and marking the rest gives 0, as does a count of 0.
TEST_F(StoreStudies, TheLatestStudyPassesOverDeletedOnesAndMakesNoFile) {
  volume.AddStudy(product, 1, {"T 1"});
  volume.AddStudy(product, 2, {"T 1", "T 2"});
  volume.AddDeletedStudy(product, 4);
  // Study 3 has no sample file at all: the data manager would make it an empty study.
  EXPECT_EQ(Store().LatestStudyNotDeleted(product, 4, 1), 3);
  // Must come before study 3 is marked below, since that gives it a file. Here it shows that the
  // search itself created none.
  EXPECT_FALSE(files().Exists(SampleFile(3)));
  volume.AddDeletedStudy(product, 3);
  EXPECT_EQ(Store().LatestStudyNotDeleted(product, 4, 1), 2);
  volume.AddDeletedStudy(product, 2);
  volume.AddDeletedStudy(product, 1);
  EXPECT_EQ(Store().LatestStudyNotDeleted(product, 4, 1), 0);
  EXPECT_EQ(Store().LatestStudyNotDeleted(product, 0, 1), 0);
  EXPECT_TRUE(trap.asked.empty());
}

TEST_F(StoreStudies, TheDefaultRangeCarriesTheDatesOfItsEnds) {
  std::vector<std::string> samples;
  for (int k = 1; k <= 30; ++k) samples.push_back("T " + std::to_string(k));
  volume.AddStudy(product, 1, samples);
  DataStore store = Store();
  // The range and retrieval calls name no study; they work on the one opened last. The same store
  // is switched to study 2 further down.
  store.OpenSamples(product, 1, 1);
  // With 30 samples and a rollover of 25 the range starts at 30 - 25 + 1 = 6, which makes 25
  // samples.
  const StudyRange r = store.ReadDefaultRange(25);
  EXPECT_EQ(r.sample_count, 30);
  EXPECT_EQ(r.range, (SampleRange{6, 30}));
  EXPECT_EQ(r.start_date, VolumeFiles::DateOf(6));
  EXPECT_EQ(r.end_date, VolumeFiles::DateOf(30));
  const std::vector<RetrievedSample> got = store.RetrieveCharacteristic(r.range, 1, 1, true);
  ASSERT_EQ(got.size(), 25u);
  EXPECT_EQ(got.front().readings[0], 6.0f);
  EXPECT_EQ(got.back().sample, 30);

  // A study with a header and no samples has the range 0..0 and no dates. Retrieving that range
  // must give an empty list and not try to read a sample 0.
  volume.AddStudy(product, 2, {});
  store.OpenSamples(product, 2, 1);
  const StudyRange empty = store.ReadDefaultRange(25);
  EXPECT_EQ(empty.sample_count, 0);
  EXPECT_EQ(empty.range, SampleRange{});
  EXPECT_EQ(empty.start_date, "");
  EXPECT_TRUE(store.RetrieveCharacteristic(empty.range, 1, 1, true).empty());
}

TEST(SystemParameters, FourListItemsOrTheirFault) {
  struct Case {
    const char* text;
    bool enough;
    const char* root;
    const char* colour_set;
    const char* damage;
  };
  // Items end at a comma or at a line end, so one line with three commas holds four items. In the
  // last row all four are empty: the text is long enough, but the damage message is set.
  const Case cases[] = {
      {"C:\\SPC\\\r\nC\r\nC\r\nPLANT 1\r\n", true, "C:\\SPC\\", "C", ""},
      {"\r\nC\r\nC\r\nPLANT\r\n", true, "", "C", ""},       // the working directory
      {"C:\\SPC\\,H,C,PLANT", true, "C:\\SPC\\", "M", ""},  // "H" takes the monochrome set
      {"C:\\SPC\\\r\nC\r\nC\r\n", false, "", "", ""},       // no heading: input past end
      {"C:\\SPC\\\r\nC\r\n", false, "", "", ""},
      {"", false, "", "", ""},
      {",,,\r\n", true, "", "", "ITS FIRST THREE ITEMS ARE EMPTY."},
  };
  for (const Case& c : cases) {
    SystemParameters p;
    std::string damage;
    EXPECT_EQ(ParseSystemParameters(c.text, p, damage), c.enough) << c.text;
    // When items are missing only the return value is checked; the empty strings in those rows
    // stand for nothing that is compared.
    if (!c.enough) continue;
    EXPECT_EQ(p.data_root, c.root) << c.text;
    EXPECT_EQ(p.colour_set, c.colour_set) << c.text;
    EXPECT_EQ(damage, c.damage) << c.text;
  }
}

}  // namespace
}  // namespace spc::test

/*
 * Pins the product record on disk: 69 known bytes followed by 31 that the encoder must leave
 * alone. One example product is encoded and compared with literal bytes, then decoded again, and
 * finally has single counts overwritten to show how the decoder limits them. Encoding writes into
 * a buffer that the caller has already sized to 100 bytes.
 */
#include "store/product_record.h"

#include <gtest/gtest.h>

#include <string>

namespace spc {
namespace {

// The values are picked to strain the encoding: texts longer than their fields, a count of 300
// that needs both bytes, and a negative rollover point.
ProductRecord Example() {
  ProductRecord p;
  p.status = "IRX";
  p.name = "BRACKET";
  p.id = "A-1234567890";  // cut to 8
  p.user_labels = {"OPERATOR", "SHIFT", "LOT NUMBER TOO LONG"};
  p.characteristic_count = 2;
  p.readings_per_sample = 1;
  p.study_count = 300;
  p.sigma_basis = "A";
  p.deleted_display = "T";
  p.rollover_point = -2;
  p.corrective_display = " ";
  p.reserved = " ";
  return p;
}

TEST(ProductRecord, EncodesEveryFieldAtItsOffset) {
  std::string rec(100, '\xAA');
  EncodeProductRecord(rec, Example());
  // Integers are stored low byte first: 300 is 0x012C and becomes 2C 01, -2 becomes FE FF. The
  // explicit lengths keep the zero bytes, which would otherwise end the literal.
  const std::string want = std::string("IRX") + "BRACKET         " + "A-123456" + "OPERATOR  " +
                           "SHIFT     " + "LOT NUMBER" + std::string("\x02\x00", 2) +
                           std::string("\x01\x00", 2) + std::string("\x2C\x01", 2) + "AT" +
                           std::string("\xFE\xFF", 2) + "  ";
  ASSERT_EQ(want.size(), kProductKnownBytes);
  EXPECT_EQ(rec.substr(0, kProductKnownBytes), want);
  EXPECT_EQ(rec.substr(69), std::string(31, '\xAA'));  // never interpreted: kept
}

TEST(ProductRecord, DecodesWhatItEncodedWithThePadding) {
  std::string rec(100, '\0');
  EncodeProductRecord(rec, Example());
  ProductRecord p = DecodeProductRecord(rec);
  EXPECT_EQ(p.status, "IRX");
  // Texts come back at full field width, padded with blanks, so callers must not compare them with
  // the bare name.
  EXPECT_EQ(p.name, "BRACKET         ");
  EXPECT_EQ(p.id, "A-123456");
  EXPECT_EQ(p.user_labels[2], "LOT NUMBER");
  EXPECT_EQ(p.characteristic_count, 2);
  EXPECT_EQ(p.study_count, 300);
  EXPECT_EQ(p.rollover_point, -2);
  EXPECT_EQ(p.sigma_basis + p.deleted_display + p.corrective_display + p.reserved, "AT  ");

  // One damaged byte changes exactly its field.
  rec[kStudyCountOffset + 1] = '\x02';
  // The high byte goes from 1 to 2, so 300 becomes 512 + 44 = 556.
  EXPECT_EQ(DecodeProductRecord(rec).study_count, 2 * 256 + 0x2C);
  EXPECT_EQ(DecodeProductRecord(rec).characteristic_count, 2);
}

// Counts a damaged record holds are brought into what the programs can carry: a negative count
// of characteristics or studies is none, readings per sample stay within a sample slot's six.
TEST(ProductRecord, DamagedCountsAreCaughtWhereTheRecordIsRead) {
  struct Case {
    size_t offset;
    int16_t stored;
    int16_t ProductRecord::*field;
    int16_t decoded;
  };
  // The rows with 6 and 0 are the ends of the permitted range and must come through unchanged.
  const Case cases[] = {
      {kCharacteristicCountOffset, -5, &ProductRecord::characteristic_count, 0},
      {kStudyCountOffset, -1, &ProductRecord::study_count, 0},
      {kReadingsPerSampleOffset, 99, &ProductRecord::readings_per_sample, 6},
      {kReadingsPerSampleOffset, 7, &ProductRecord::readings_per_sample, 6},
      {kReadingsPerSampleOffset, -3, &ProductRecord::readings_per_sample, 0},
      {kReadingsPerSampleOffset, 6, &ProductRecord::readings_per_sample, 6},
      {kReadingsPerSampleOffset, 0, &ProductRecord::readings_per_sample, 0},
  };
  for (const Case& c : cases) {
    std::string rec(100, '\0');
    EncodeProductRecord(rec, Example());
    // Only the two bytes of one count are replaced in a good record, low byte first: -5 is 0xFFFB,
    // stored as FB FF.
    rec[c.offset] = static_cast<char>(c.stored & 0xFF);
    rec[c.offset + 1] = static_cast<char>((c.stored >> 8) & 0xFF);
    EXPECT_EQ(DecodeProductRecord(rec).*c.field, c.decoded) << c.offset << " " << c.stored;
  }
}

}  // namespace
}  // namespace spc

/*
 * Checks the bytes in which a SharedBlock is handed from one program to another. FullBlock
 * supplies a filled block, EncodeSharedBlock turns it into bytes, and DecodeSharedBlock either
 * returns a new block or fills one it is given, with the reason for a refusal in error. The bytes
 * are a ten-byte header (mark, version, length of the rest) followed by the fields in a fixed
 * order. Several tests patch or cut the bytes at those offsets, so a change of layout has to be
 * followed here too.
 */
#include "store/shared_block.h"

#include <gtest/gtest.h>

#include "store/coding.h"

namespace spc {
namespace {

// Every field holds a value of its own, so a field read in the wrong place shows.
SharedBlock FullBlock() {
  // Fixed-width texts are written out at full width with their blanks, because decoding returns
  // them padded and a shorter one would not compare equal. Counts stay within their limits, since
  // decoding refuses a block that breaks them.
  SharedBlock b;
  b.volume_letter = "C";
  b.product_number = 12;
  b.study_number = 3;
  b.product_name = "BRACKET ASSY    ";
  b.product_id = "PN-4711 ";
  b.product_user_field1 = "OPERATOR  ";
  b.study_user_field1 = "SMITH     ";
  b.characteristic_number = 2;
  b.product_user_field2 = "MACHINE   ";
  b.product_user_field3 = "SHIFT     ";
  b.study_user_field2 = "LATHE 4   ";
  b.study_user_field3 = "NIGHT     ";
  b.range_from = 5;
  b.range_to = 29;
  b.range_start_date = "01-02-1994";
  b.range_end_date = "03-04-1994";
  b.report_type_code = "RNG";
  b.characteristic_count = 4;
  b.product_count = 17;
  b.study_count = 8;
  b.data_root = "C:\\SPC\\";
  b.display_type = "C";
  b.colour_set = "M";
  b.report_heading = "ACME PLANT 2";
  b.handoff_code = 22;
  b.family_code = "IRX";
  // The loops include the upper bound, so element 0 is filled and compared as well as the last
  // one.
  for (int n = 0; n <= kMaxSamples; ++n) {
    b.sample_texts[n] = {"d" + std::to_string(n), "t" + std::to_string(n), "c" + std::to_string(n)};
    // Sample 3, reading 2 holds 32.25. While k stays below 10 no two cells are alike, so swapped
    // indexes or a shifted row show up.
    for (int k = 0; k <= kMaxReadings; ++k) b.readings[n][k] = n * 10.0f + k + 0.25f;
    // The flags repeat T, S, F, so a shift by one sample changes each of them.
    b.sample_flags[n] = n % 3 == 0 ? "T" : (n % 3 == 1 ? "S" : "F");
    b.individual_values[n] = n * 1.5f;
    b.moving_ranges[n] = n * 0.5f;
  }
  // Row 2, column 3 holds 2.3, so rows and columns cannot be exchanged unnoticed.
  for (int k = 0; k < 6; ++k)
    for (int j = 0; j < 5; ++j) b.chart_constants[k][j] = k + j / 10.0f;
  // Steps of 7 wrap around at 256 and do not repeat within 256 bytes. Zero bytes and bytes above
  // 127 are among the values, which text handling might cut short or change.
  for (size_t i = 0; i < b.reserved.size(); ++i) b.reserved[i] = static_cast<char>(i * 7);
  b.characteristic_name = "BORE DIAMETER  ";
  b.units = "MM        ";
  b.specified_value = 10.125f;
  b.tolerance_plus = 0.05f;
  // The negative of the plus tolerance, so a lost sign or a swap of the two shows.
  b.tolerance_minus = -0.05f;
  b.digits_left = 3;
  b.digits_right = 2;
  b.base_value = 5e-10f;
  b.multiplier = 1.0f;
  b.lcl_x = 9.9f;
  b.ucl_x = 10.3f;
  b.ucl_r = 0.4f;
  b.reserved_value1 = 1.25f;
  b.reserved_value2 = -2.5f;
  b.sigma_basis = "E";
  b.display_flags = "FN";
  b.rollover_point = 25;
  b.non_deleted_count = 23;
  b.retrieved_count = 25;
  b.readings_per_sample = 1;
  b.mean = 10.1f;
  b.average_moving_range = 0.07f;
  b.histogram_cells = 9;
  b.plot_parameter1 = 2;
  b.plot_parameter2 = 2;
  b.cell_setup_text = " 1/ 0/ 0/ 0/ 0/ 0/";
  b.range_chosen = 1;
  b.batch_reports = 12;
  return b;
}

TEST(SharedBlock, EveryFieldSurvivesTheRoundTrip) {
  SharedBlock b = FullBlock();
  std::string error;
  auto back = DecodeSharedBlock(EncodeSharedBlock(b), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, b);
}

// Decoding into a block the program already holds leaves nothing of what it held.
TEST(SharedBlock, DecodingIntoABlockOverwritesEveryField) {
  const std::string bytes = EncodeSharedBlock(SharedBlock{});
  std::string error;
  // The comparison is with a freshly decoded block and not with SharedBlock{}, because decoding
  // pads the fixed-width texts and so need not give back the empty ones.
  auto fresh = DecodeSharedBlock(bytes, error);
  ASSERT_TRUE(fresh) << error;
  SharedBlock held = FullBlock();
  ASSERT_TRUE(DecodeSharedBlock(bytes, held, error)) << error;
  EXPECT_EQ(held, *fresh);
}

// A short text is padded with blanks (AB to 16 characters) and a long one is cut (the
// characteristic's name to 15). Neither makes encoding or decoding fail.
TEST(SharedBlock, FixedWidthTextsTravelAtTheirWidth) {
  SharedBlock b;
  b.product_name = "AB";
  b.characteristic_name = "A VERY LONG CHARACTERISTIC NAME";
  std::string error;
  auto back = DecodeSharedBlock(EncodeSharedBlock(b), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->product_name, "AB              ");
  EXPECT_EQ(back->characteristic_name, "A VERY LONG CHA");
}

TEST(SharedBlock, FieldsLieInTheirDocumentedOrder) {
  SharedBlock b;
  b.volume_letter = "B";
  // The two bytes differ, so a wrong byte order or an offset that is off by one gives another
  // number.
  b.product_number = 0x1234;
  std::string bytes = EncodeSharedBlock(b);
  // header: "SPCB", version, length; then field 1 (length-prefixed text), field 2 (int16)
  EXPECT_EQ(bytes.substr(0, 4), "SPCB");
  EXPECT_EQ(DecodeInt16(&bytes[4]), 1);
  // The stated length leaves out the ten bytes of the header itself.
  EXPECT_EQ(DecodeUint32(&bytes[6]), bytes.size() - 10);
  // A text is stored as an int16 length and then its characters: length 1 at byte 10, the letter
  // at 12, and so the product number at 13.
  EXPECT_EQ(DecodeInt16(&bytes[10]), 1);
  EXPECT_EQ(bytes[12], 'B');
  EXPECT_EQ(DecodeInt16(&bytes[13]), 0x1234);
}

// Fields 60 (range chosen) and 61 (reports of the batch) came after field 59, in that order:
// they are the last four bytes, and a block that ends before either (from a program made
// before it) reads it as 0. Part of a field is a cut block, not a missing field.
TEST(SharedBlock, TheTrailingFieldsAreLastAndMayBeMissing) {
  const SharedBlock b = FullBlock();
  const std::string bytes = EncodeSharedBlock(b);
  EXPECT_EQ(DecodeInt16(&bytes[bytes.size() - 4]), 1);
  EXPECT_EQ(DecodeInt16(&bytes[bytes.size() - 2]), 12);
  struct Case {
    size_t cut;  // bytes off the end
    bool read;
    int16_t range_chosen, batch_reports;
  };
  // Each of the two fields is an int16. Cutting 2 bytes removes the batch count, cutting 4 removes
  // both, and cutting 1 or 3 splits a field, which is refused.
  const Case cases[] = {
      {0, true, 1, 12}, {2, true, 1, 0}, {4, true, 0, 0}, {1, false, 0, 0}, {3, false, 0, 0}};
  for (const Case& c : cases) {
    std::string older = bytes.substr(0, bytes.size() - c.cut);
    // The length in the header is set to the shorter size. The block then agrees with itself, and
    // the result depends only on which fields are there.
    EncodeUint32(&older[6], static_cast<uint32_t>(older.size() - 10));
    std::string error;
    auto got = DecodeSharedBlock(older, error);
    ASSERT_EQ(got.has_value(), c.read) << c.cut << " " << error;
    if (!got) continue;
    EXPECT_EQ(got->range_chosen, c.range_chosen) << c.cut;
    EXPECT_EQ(got->batch_reports, c.batch_reports) << c.cut;
    // Putting the two fields back lets one comparison check that everything before them was read
    // unchanged.
    got->range_chosen = b.range_chosen;
    got->batch_reports = b.batch_reports;
    EXPECT_EQ(*got, b) << c.cut;
  }
}

TEST(SharedBlock, DamagedBlocksAreRefused) {
  const std::string good = EncodeSharedBlock(FullBlock());
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string bad_magic = good;
  bad_magic[0] = 'X';
  std::string bad_version = good;
  bad_version[4] = 9;
  std::string long_text = good;
  // 0x7000 is 28672. The length of a text must be checked against the bytes that remain before any
  // are taken.
  EncodeInt16(&long_text[10], 0x7000);  // the volume letter claims more bytes than there are
  std::string negative_text = good;
  // A negative length has to be refused as such; taken as unsigned it would become a huge size.
  EncodeInt16(&negative_text[10], -1);
  std::string lying_length = good + "xy";
  EncodeUint32(&lying_length[6], static_cast<uint32_t>(good.size()));  // length covers the extra
  // The cut and extended blocks keep the length from their header, so it no longer matches the
  // bytes present. That applies to the bare header too, which still announces fields.
  const Case cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 10)},
      {"truncated by one byte", good.substr(0, good.size() - 1)},
      {"one byte too many", good + "x"},
      {"wrong header", bad_magic},
      {"unknown version", bad_version},
      {"text longer than the block", long_text},
      {"negative text length", negative_text},
      {"extra bytes inside the stated length", lying_length},
  };
  for (const Case& c : cases) {
    // A new string for each case, so a message left by the case before cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(DecodeSharedBlock(c.bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// Encoding writes these counts as they are; decoding is what refuses them. The limits seen here
// are 0 to 100 for the sample counts, up to 6 readings and up to 10 characteristics.
TEST(SharedBlock, CountsBeyondTheirArraysAreRefused) {
  struct Case {
    int16_t SharedBlock::*field;
    int16_t value;
    bool ok;
  };
  const Case cases[] = {
      {&SharedBlock::retrieved_count, 100, true},
      {&SharedBlock::retrieved_count, 101, false},
      {&SharedBlock::retrieved_count, -1, false},
      {&SharedBlock::non_deleted_count, 101, false},
      {&SharedBlock::readings_per_sample, 6, true},
      {&SharedBlock::readings_per_sample, 7, false},
      {&SharedBlock::characteristic_count, 11, false},
      {&SharedBlock::characteristic_number, 11, false},
  };
  for (const Case& c : cases) {
    SharedBlock b = FullBlock();
    // One field of a valid block is changed through the member pointer, so a refusal can come only
    // from that value.
    b.*(c.field) = c.value;
    std::string error;
    EXPECT_EQ(DecodeSharedBlock(EncodeSharedBlock(b), error).has_value(), c.ok) << c.value;
    if (!c.ok) {
      // The wording shows that the block was refused for a value out of range and not for some
      // other damage.
      EXPECT_NE(error.find("outside"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace spc

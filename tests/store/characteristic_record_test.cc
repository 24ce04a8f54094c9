/*
 * Pins down the byte layout of a characteristic's record by encoding one over a patterned buffer,
 * comparing it slice by slice and decoding it again. The offsets are literal numbers, so a shifted
 * field fails even if encoder and decoder agree with each other.
 */
#include "store/characteristic_record.h"

#include <gtest/gtest.h>

#include <string>

namespace spc {
namespace {

TEST(CharacteristicRecord, EncodesEveryFieldAtItsOffset) {
  Characteristic c;
  c.name = "DIAMETER";
  c.units = "INCHES";
  c.specified_value = kNotSpecified;
  c.tolerance_plus = 10.5f;
  c.tolerance_minus = kNotSpecified;
  c.digits_left = 3;
  c.digits_right = 2;
  c.base_value = kNotSpecified;
  c.multiplier = 1;
  c.lcl_x = kNotSpecified;
  c.ucl_x = -1;
  c.ucl_r = 2;
  c.reserved_value1 = 0.5f;
  c.reserved_value2 = 0;
  c.com_port = "1";
  c.device_code = "D";
  c.equation = "(C1 + C2)/2 AND MORE TEXT";  // cut to 20

  // The filling reveals which bytes the encoder leaves alone: 69 to 72 and 95 to 99 must still
  // hold it afterwards.
  std::string rec(100, '\xAA');
  EncodeCharacteristicRecord(rec, c);
  const std::string mark("\x5F\x70\x09\x30", 4);
  EXPECT_EQ(rec.substr(0, 25), "DIAMETER       INCHES    ");
  EXPECT_EQ(rec.substr(25, 4), mark);
  // Singles are stored low byte first: 10.5 is 0x41280000.
  EXPECT_EQ(rec.substr(29, 4), std::string("\x00\x00\x28\x41", 4));  // 10.5
  EXPECT_EQ(rec.substr(33, 4), mark);
  EXPECT_EQ(rec.substr(37, 4), std::string("\x03\x00\x02\x00", 4));
  EXPECT_EQ(rec.substr(41, 4), mark);
  EXPECT_EQ(rec.substr(45, 4), std::string("\x00\x00\x80\x3F", 4));  // 1
  EXPECT_EQ(rec.substr(49, 4), mark);
  EXPECT_EQ(rec.substr(53, 4), std::string("\x00\x00\x80\xBF", 4));  // -1
  EXPECT_EQ(rec.substr(61, 4), std::string("\x00\x00\x00\x3F", 4));  // 0.5
  EXPECT_EQ(rec.substr(69, 4), std::string(4, '\xAA'));              // unused: kept
  EXPECT_EQ(rec.substr(73, 22), "1D(C1 + C2)/2 AND MORE");
  EXPECT_EQ(rec.substr(95), std::string(5, '\xAA'));

  Characteristic back = DecodeCharacteristicRecord(rec);
  // Decoding keeps the padding, so the name comes back at its full width of 15.
  EXPECT_EQ(back.name, "DIAMETER       ");
  EXPECT_EQ(back.specified_value, kNotSpecified);
  EXPECT_EQ(back.tolerance_plus, 10.5f);
  EXPECT_EQ(back.digits_right, 2);
  EXPECT_EQ(back.ucl_r, 2.0f);
  EXPECT_EQ(back.reserved_value1, 0.5f);
  EXPECT_EQ(back.device_code, "D");
  EXPECT_EQ(back.equation, "(C1 + C2)/2 AND MORE");
}

}  // namespace
}  // namespace spc

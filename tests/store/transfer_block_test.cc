/*
 * Turns transfer blocks into bytes and back and checks both directions: the exact layout, the
 * fitting of texts to their widths, and the refusal of bytes that are cut short or damaged.
 * FullBlock supplies the well-formed block, and the truncation and damage tests derive their bad
 * inputs from its encoding. A decode gives either a block or nothing plus a reason in the error
 * string, so the refusal tests look at both.
 */
#include "store/transfer_block.h"

#include <gtest/gtest.h>

#include "store/coding.h"

namespace spc {
namespace {

// Every field holds a value of its own, so a field read in the wrong place shows.
TransferBlock FullBlock() {
  TransferBlock b;
  b.default_directory = "C:\\CALDATA\\";
  b.unused1 = {'\0', '\xFF', 'a', '\x01'};
  b.colour_set = "M";
  b.first_transfer = "N";
  b.study_type = study::kGageAccuracy;
  b.unused2 = {'\x7F', '\0', '\0', 'z'};
  // The results are fitted here because encoding pads them: "BIAS .0012" has 10 characters but
  // would come back with 45, unequal to the block that went in.
  b.result_a = FitText("BIAS .0012", kResultTextWidth);
  b.result_b = FitText("REFERENCE 10.000", kResultTextWidth);
  b.result_c = FitText("MEAN 10.0012", kResultTextWidth);
  b.result_d = FitText("ACCURACY 0.012 %", kResultTextWidth);
  b.result_e = FitText("OPERATOR SMITH", kResultTextWidth);
  b.result_f = FitText("06-15-1994", kShortResultTextWidth);
  return b;
}

TEST(TransferBlock, EveryFieldSurvivesTheRoundTrip) {
  const TransferBlock b = FullBlock();
  std::string error;
  auto back = DecodeTransferBlock(EncodeTransferBlock(b), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, b);
}

// The binary form, byte for byte, as docs/transfer-block.md describes it.
TEST(TransferBlock, BinaryFormIsTheDocumentedOne) {
  TransferBlock b;
  b.default_directory = "C:\\";
  b.unused1 = {'1', '2', '3', '4'};
  b.colour_set = "";
  b.first_transfer = "N";
  b.study_type = -2;
  b.unused2 = {'\0', '\0', '\0', '\xAB'};
  b.result_a = "A";
  b.result_f = "F";
  const std::string bytes = EncodeTransferBlock(b);

  std::string body;
  // A text is led by its 16-bit length, low byte first. The explicit size 2 keeps the zero byte,
  // at which a plain literal would end.
  body += std::string("\x03\x00", 2) + "C:\\";
  body += "1234";
  body += std::string("\x00\x00", 2);
  body += std::string("\x01\x00", 2) + "N";
  // -2 in 16-bit two's complement is FFFE, so the low byte FE comes first.
  body += "\xFE\xFF";
  body += std::string("\x00\x00\x00\xAB", 4);
  body += FitText("A", 45) + std::string(4 * 45, ' ') + FitText("F", 10);
  ASSERT_EQ(body.size(), 255u);
  // Magic (4), version (2) and length (4) make a header of 10 bytes. The length counts the body
  // alone: 20 bytes of leading fields and 235 of results give 255, hence FF 00 00 00.
  const std::string header = std::string("SPCT\x01\x00", 6) + std::string("\xFF\x00\x00\x00", 4);
  EXPECT_EQ(bytes, header + body);
}

TEST(TransferBlock, TextsAreFittedToTheirFields) {
  TransferBlock b;
  b.default_directory = std::string(300, 'D');
  b.result_a = std::string(50, 'a');
  b.result_f = "ABC";
  std::string error;
  auto back = DecodeTransferBlock(EncodeTransferBlock(b), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->default_directory, std::string(kMaxTransferText, 'D'));
  EXPECT_EQ(back->result_a, std::string(45, 'a'));
  EXPECT_EQ(back->result_b, std::string(45, ' '));
  EXPECT_EQ(back->result_f, "ABC       ");
}

TEST(TransferBlock, EveryTruncationIsRefused) {
  const std::string good = EncodeTransferBlock(FullBlock());
  // The loop stops one byte short of the whole block, the one length that must decode.
  for (size_t n = 0; n < good.size(); ++n) {
    std::string error;
    EXPECT_FALSE(DecodeTransferBlock(good.substr(0, n), error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
}

TEST(TransferBlock, DamageIsRefusedWithItsReason) {
  const std::string good = EncodeTransferBlock(FullBlock());
  // The length in the header follows the damage, so the fields themselves are judged.
  auto with_length = [](std::string bytes) {
    // Offset 6 follows the magic and the version. The bytes are a copy, so `good` stays intact for
    // the other cases.
    EncodeUint32(&bytes[6], static_cast<uint32_t>(bytes.size() - 10));
    return bytes;
  };
  // The length of the directory (at 10) or of the colour set (at 27, after 11 + 4 bytes).
  auto text_length = [&](size_t offset, int16_t n) {
    std::string bytes = good;
    EncodeInt16(&bytes[offset], n);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // Two cases need arithmetic. The header claiming a byte more is made by adding a byte,
  // correcting the length and cutting the byte off again. The colour set length 250 is within the
  // limit of 255, but only 245 bytes follow it in this block.
  const Case cases[] = {
      {"a shared block's magic", "SPCB" + good.substr(4), "does not begin with its header"},
      {"a later version", good.substr(0, 4) + std::string("\x02\x00", 2) + good.substr(6),
       "unknown version"},
      {"one byte more than the header says", good + "x", "longer than its header says"},
      {"one byte more than the fields", with_length(good + "x"), "longer than its fields"},
      {"a header claiming a byte more", with_length(good + "x").substr(0, good.size()),
       "is truncated"},
      {"a text of negative length", text_length(10, -1), "length -1, outside 0 to 255"},
      {"a text longer than the limit", text_length(10, 256), "length 256, outside 0 to 255"},
      {"a text longer than the bytes left", text_length(27, 250), "truncated (in a text)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeTransferBlock(c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// Types outside 1 to 4 get GR-QUICK as their program and an empty study name.
TEST(TransferBlock, StudyTypesNameTheirProgramAndStudy) {
  struct Case {
    int16_t type;
    const char* program;
    const char* name;
  };
  const Case cases[] = {{1, "GR-QUICK", "SHORT METHOD"},
                        {2, "GR-FULL", "LONG METHOD"},
                        {3, "GR-BIAS", "GAGE ACCURACY"},
                        {4, "GR-SLOPE", "GAGE LINEARITY"},
                        {0, "GR-QUICK", ""},
                        {5, "GR-QUICK", ""},
                        {-1, "GR-QUICK", ""}};
  for (const Case& c : cases) {
    EXPECT_STREQ(StudyProgramName(c.type), c.program) << c.type;
    EXPECT_STREQ(StudyTypeName(c.type), c.name) << c.type;
  }
}

}  // namespace
}  // namespace spc

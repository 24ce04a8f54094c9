/*
 * Pins the byte layout of the 100-byte gage record and of the three-record transfer group. The
 * gage tests start from patterned bytes, apply a change and compare the whole record, so a stray
 * write shows as well as a missing one. The group tests decode patterned bytes for the offsets,
 * then encoded records for the round trip, then a short string for the padding.
 */
#include "store/gage_files.h"

#include <gtest/gtest.h>

#include <functional>

#include "store/coding.h"

namespace spc {
namespace {

// Every byte differs from its neighbours and from a blank, so a write one byte off shows.
std::string Distinct(size_t length) {
  std::string bytes(length, '\0');
  // Values run from 0x80 to 0xE3 and start again every 100 bytes, so none equals a letter or blank
  // that the changes write.
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(0x80 + i % 100);
  return bytes;
}

TEST(GageRecord, EachChangeWritesItsFieldAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void(GageRecord&)> change;
    size_t offset;
    std::string field;  // the bytes from offset after the change
  };
  // The id fills bytes 1 to 20, the description 21 to 40, and the transfer flag is byte 91.
  const Case cases[] = {
      {"id", [](GageRecord& g) { g.SetId("CAL-7"); }, 1, FitText("CAL-7", 20)},
      {"long id is cut", [](GageRecord& g) { g.SetId(std::string(25, 'X')); }, 1,
       std::string(20, 'X')},
      {"description", [](GageRecord& g) { g.SetDescription("MICROMETER"); }, 21,
       FitText("MICROMETER", 20)},
      {"transfers on", [](GageRecord& g) { g.SetReceivesTransfers(true); }, 91, "Y"},
      {"transfers off", [](GageRecord& g) { g.SetReceivesTransfers(false); }, 91, "N"},
      {"enable", [](GageRecord& g) { g.EnableTransfers(); }, 91, "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GageRecord g;
    g.bytes = Distinct(100);
    std::string expected = g.bytes;
    // As many bytes are replaced as the field holds, so the record keeps its length of 100.
    expected.replace(c.offset, c.field.size(), c.field);
    c.change(g);
    EXPECT_EQ(g.bytes, expected);
  }
}

TEST(GageRecord, MarkEmptyBlanksTheKnownFieldsAndKeepsTheRest) {
  GageRecord g;
  g.bytes = Distinct(100);
  std::string expected = g.bytes;
  expected[0] = 'D';
  expected.replace(1, 40, std::string(40, ' '));
  // The flag goes back to a blank, which reads as no transfers, just as 'N' would be no 'Y'.
  expected[91] = ' ';
  g.MarkEmpty();
  EXPECT_EQ(g.bytes, expected);
  EXPECT_TRUE(g.empty());
  EXPECT_FALSE(g.receives_transfers());
}

TEST(GageRecord, ANewGageIsBlankButForItsFields) {
  // 1 + 20 + 20 + 50 + 1 + 8 = 100 bytes; the blank in byte 0, where an emptied record has 'D',
  // marks the gage as in use.
  const GageRecord g = NewGageRecord("CAL-7", "MICROMETER", true);
  EXPECT_EQ(g.bytes, " " + FitText("CAL-7", 20) + FitText("MICROMETER", 20) + std::string(50, ' ') +
                         "Y" + std::string(8, ' '));
  EXPECT_FALSE(g.empty());
  EXPECT_EQ(NewGageRecord("A", "B", false).bytes[91], 'N');
}

// Each text is read from its own offset of its own record of the group.
TEST(TransferGroup, EachTextComesFromItsPlace) {
  const std::string bytes = Distinct(330);
  const TransferGroup g = DecodeTransferGroup(bytes);
  EXPECT_EQ(g.marks, bytes.substr(0, 2));
  EXPECT_EQ(g.study_name, bytes.substr(2, 45));
  EXPECT_EQ(g.result_a, bytes.substr(47, 45));
  EXPECT_EQ(g.result_f, bytes.substr(92, 10));
  EXPECT_EQ(g.result_b, bytes.substr(110, 45));
  EXPECT_EQ(g.result_c, bytes.substr(155, 45));
  EXPECT_EQ(g.result_d, bytes.substr(220, 45));
  EXPECT_EQ(g.result_e, bytes.substr(265, 45));
}

TEST(TransferGroup, ReadsBackWhatCalxferWrites) {
  TransferBlock b;
  b.study_type = study::kGageAccuracy;
  b.result_a = "BIAS .0012";
  b.result_b = "REFERENCE 10.000";
  b.result_c = "MEAN 10.0012";
  b.result_d = "ACCURACY 0.012 %";
  b.result_e = "OPERATOR SMITH";
  b.result_f = "06-15-1994";
  const auto recs = EncodeTransferGroup(b);
  // The decoder's offsets count from the start of the first record, so the three must be joined in
  // order.
  const TransferGroup g = DecodeTransferGroup(recs[0] + recs[1] + recs[2]);
  // Here result_f comes last, though on disk it follows result_a in the first record.
  const TransferGroup expected{"N3",
                               FitText("GAGE ACCURACY", 45),
                               FitText(b.result_a, 45),
                               FitText(b.result_b, 45),
                               FitText(b.result_c, 45),
                               FitText(b.result_d, 45),
                               FitText(b.result_e, 45),
                               FitText(b.result_f, 10)};
  EXPECT_EQ(g, expected);
}

// Six bytes fill the marks and four letters of the name; a text wholly past the end is still 45
// blanks wide.
TEST(TransferGroup, MissingBytesReadAsBlanks) {
  const TransferGroup g = DecodeTransferGroup("N3GAGE");
  EXPECT_EQ(g.marks, "N3");
  EXPECT_EQ(g.study_name, FitText("GAGE", 45));
  EXPECT_EQ(g.result_e, std::string(45, ' '));
}

}  // namespace
}  // namespace spc

/*
 * Runs the product operations against real file contents: creating, deleting, reusing, rewriting
 * and counting products, with checks on the exact bytes left behind. The current product lives in
 * the shared state `s`: the form or a read fills it, and the create, write and delete calls take
 * their values from it. A test therefore opens the library, sets the product number and reads the
 * record before it changes or deletes that product. Failures of the disk are seen through the
 * fixture's trap, which records what it was asked.
 */
#include <gtest/gtest.h>

#include <string>

#include "manager/state/current_records.h"
#include "store/places.h"
#include "store/sample_file.h"
#include "tests/manager/products/product_fixture.h"

namespace spc::test {
namespace {

class ProductStore : public ProductFixture {
 protected:
  // The product screen's part of a new product: its form values and characteristic table.
  void FormNewProduct(const std::string& name, int characteristics) {
    s.shared.product_name = name;
    s.shared.product_id = "ID-7";
    s.shared.product_user_field1 = "OPERATOR";
    s.shared.product_user_field2 = "SHIFT";
    s.shared.product_user_field3 = "LOT";
    s.shared.characteristic_count = static_cast<int16_t>(characteristics);
    // Characteristics are numbered from 1, so slot 0 of the table is left alone.
    for (int k = 1; k <= characteristics; ++k)
      s.characteristics[static_cast<size_t>(k)] = Bilateral("CHAR " + std::to_string(k));
  }
  void WriteLibrary(const std::string& bytes) { files().WriteFile(LibraryName(), bytes); }
};

TEST_F(ProductStore, FirstProductOfAnEmptyLibraryWritesItsThreeFiles) {
  OpenLibrary(pc(), s);
  EXPECT_EQ(CountProducts(pc(), s), 0);
  FormNewProduct("PUMP", 2);
  Characteristic upper = Bilateral("GAP");
  // Without a nominal value and a lower tolerance, the second characteristic has an upper limit
  // only, which must survive the trip to disk.
  upper.specified_value = kNotSpecified;
  upper.tolerance_plus = 2.5f;
  upper.tolerance_minus = kNotSpecified;
  upper.equation = "(C1 + C2)/2";
  upper.base_value = kNotSpecified;
  s.characteristics[2] = upper;
  s.shared.ucl_x = 99;  // left over from an earlier product: not carried into new records
  CreateProduct(pc(), s);

  // The new product becomes the current one, standing at its first study and first characteristic.
  EXPECT_EQ(s.shared.product_number, 1);
  EXPECT_TRUE(s.product_in_memory);
  EXPECT_EQ(s.shared.study_number, 1);
  EXPECT_EQ(s.shared.characteristic_number, 1);
  EXPECT_EQ(s.shared.characteristic_name, "CHAR 1");
  EXPECT_FALSE(files().IsOpen(kLibraryFile) || files().IsOpen(kCharacteristicFile) ||
               files().IsOpen(kSampleFile));

  // 57 bytes of text, then 2 characteristics, 1 reading per sample and 1 study. The \x19 is a
  // rollover point of 25, which FormNewProduct does not set, and 31 zero bytes fill the record to
  // 100.
  const std::string want_product =
      std::string("IRXPUMP            ID-7    OPERATOR  SHIFT     LOT       ") +
      std::string("\x02\x00\x01\x00\x01\x00", 6) + "AT" + std::string("\x19\x00", 2) + "  " +
      std::string(31, '\0');
  EXPECT_EQ(Bytes(LibraryName()), want_product);

  const std::string chars = Bytes(CharName(1));
  ASSERT_EQ(chars.size(), 200u);
  Characteristic first = Bilateral("CHAR 1");
  first.lcl_x = kNotSpecified;
  EXPECT_EQ(chars.substr(0, 100), CharBytes(first));
  // Literal bytes are checked too, so the result does not rest on CharBytes alone.
  EXPECT_EQ(chars.substr(49, 4), std::string("\x5F\x70\x09\x30", 4));
  upper.lcl_x = kNotSpecified;
  EXPECT_EQ(chars.substr(100), CharBytes(upper));

  const std::string study = Bytes(SampleName(1, 1));
  EXPECT_EQ(study, std::string(30, ' ') + std::string(70, '\0'));  // 25 x 2 + 50 bytes
  EXPECT_TRUE(trap.asked.empty());
}

TEST_F(ProductStore, DeletedRecordKeepsItsPlaceAndIsReusedWhenChosen) {
  // The second product claims two studies, so its deletion has to remove two sample files besides
  // the characteristic file.
  WriteLibrary(ProductBytes("IRX", "ONE", "I1", 1, 0) + ProductBytes("IRX", "TWO", "I2", 2, 2) +
               ProductBytes("IRX", "THREE", "I3", 1, 0));
  files().WriteFile(CharName(2), std::string(200, 'c'));
  files().WriteFile(SampleName(2, 1), std::string(100, 's'));
  files().WriteFile(SampleName(2, 2), std::string(100, 's'));

  OpenLibrary(pc(), s);
  s.shared.product_number = 2;
  ReadProduct(pc(), s);
  files().CloseAll();
  DeleteProduct(pc(), s);
  EXPECT_EQ(s.shared.product_number, 0);
  EXPECT_EQ(s.product_status, "");
  EXPECT_FALSE(files().Exists(CharName(2)));
  EXPECT_FALSE(files().Exists(SampleName(2, 1)));
  EXPECT_FALSE(files().Exists(SampleName(2, 2)));

  std::string lib = Bytes(LibraryName());
  // The record is overwritten in place. Were it cut out, THREE would move up to number 2 and no
  // longer match its files, which are named by number.
  ASSERT_EQ(lib.size(), 300u);
  ProductRecord deleted = DecodeProductRecord(lib.substr(100, 100));
  EXPECT_EQ(deleted.status, "DLT");
  EXPECT_EQ(deleted.name, std::string(16, ' '));
  EXPECT_EQ(deleted.id, std::string(8, ' '));
  EXPECT_EQ(deleted.characteristic_count, 0);
  EXPECT_EQ(deleted.study_count, 0);
  EXPECT_EQ(deleted.user_labels[0], "OPERATOR  ");  // what memory held is written with it
  EXPECT_EQ(deleted.rollover_point, 40);
  EXPECT_EQ(lib.substr(0, 100), ProductBytes("IRX", "ONE", "I1", 1, 0));

  // The "EMPTY" item chosen in the selection gives its number to the next new product.
  OpenLibrary(pc(), s);
  s.shared.product_number = 2;
  // The read must come before the form is filled, because it loads the old record's name and
  // counts into the same fields.
  ReadProduct(pc(), s);
  FormNewProduct("NEW TWO", 1);
  CreateProduct(pc(), s);
  EXPECT_EQ(s.shared.product_number, 2);
  // With nothing chosen it is appended.
  s.product_status.clear();
  // The product number in memory is still 2, so it is the cleared status that makes the create
  // append: three records give number 4.
  FormNewProduct("NEW FOUR", 1);
  CreateProduct(pc(), s);
  EXPECT_EQ(s.shared.product_number, 4);
  lib = Bytes(LibraryName());
  ASSERT_EQ(lib.size(), 400u);
  EXPECT_EQ(lib.substr(100, 19), "IRXNEW TWO         ");
  EXPECT_EQ(lib.substr(300, 19), "IRXNEW FOUR        ");
  // One record of 100 bytes: nothing of the deleted product's 200-byte file is left.
  EXPECT_EQ(Bytes(CharName(2)).size(), 100u);
}

TEST_F(ProductStore, ProductWithoutCharacteristicFileIsStillDeleted) {
  WriteLibrary(ProductBytes("IRX", "ONE", "I1", 1, 1));
  // 75 bytes is a sample record for one characteristic: 25 + 50.
  files().WriteFile(SampleName(1, 1), std::string(75, 's'));
  s.shared.product_number = 1;
  OpenLibrary(pc(), s);
  ReadProduct(pc(), s);
  DeleteProduct(pc(), s);
  // A missing characteristic file does not reach the trap, and deletion goes on to the sample file
  // and the library record.
  EXPECT_TRUE(trap.asked.empty());
  EXPECT_FALSE(files().Exists(SampleName(1, 1)));
  EXPECT_EQ(Bytes(LibraryName()).substr(0, 3), "DLT");
}

TEST_F(ProductStore, RewriteKeepsTheBytesItDoesNotInterpret) {
  // The filler 0x7F stands in the last 31 bytes, where a rewrite from memory alone would lose it.
  WriteLibrary(ProductBytes("IRX", "ONE", "I1", 1, 1, '\x7F'));
  s.shared.product_number = 1;
  OpenLibrary(pc(), s);
  ReadProduct(pc(), s);
  EXPECT_EQ(s.shared.product_name, "ONE             ");
  EXPECT_EQ(s.shared.display_flags, "F");
  EXPECT_EQ(s.corrective_display, "N");
  EXPECT_EQ(s.reserved_byte, "R");
  s.shared.product_name = "RENAMED";
  s.shared.study_count = 4;
  WriteProduct(pc(), s);
  files().CloseAll();
  const std::string rec = Bytes(LibraryName());
  EXPECT_EQ(rec.substr(3, 16), "RENAMED         ");
  EXPECT_EQ(rec.substr(61, 2), std::string("\x04\x00", 2));
  // Sigma basis E, deleted display F, rollover point 40 (0x28), corrective display N and the
  // reserved byte R all pass through memory unchanged.
  EXPECT_EQ(rec.substr(63, 6), std::string("EF\x28\x00NR", 6));
  EXPECT_EQ(rec.substr(69), std::string(31, '\x7F'));

  files().WriteFile(CharName(1), CharBytes(Bilateral("LEN"), '\x11'));
  OpenCharacteristicFile(pc(), s);
  s.shared.characteristic_number = 1;
  ReadCharacteristic(pc(), s);
  EXPECT_EQ(s.shared.characteristic_name, "LEN            ");
  EXPECT_EQ(s.shared.lcl_x, kNotSpecified);
  s.shared.lcl_x = 1.5f;
  // The equation is held outside the shared block, so it is set separately for the write to pick
  // up.
  s.current_equation = "C1";
  WriteCharacteristic(pc(), s);
  files().CloseAll();
  const std::string c = Bytes(CharName(1));
  // Bytes 69 to 72 and 95 to 99 belong to no known field and keep their filler.
  EXPECT_EQ(c.substr(69, 4), std::string(4, '\x11'));
  EXPECT_EQ(c.substr(95), std::string(5, '\x11'));
  EXPECT_EQ(DecodeCharacteristicRecord(c).lcl_x, 1.5f);
  EXPECT_EQ(c.substr(75, 20), "C1                  ");
}

TEST_F(ProductStore, CountsRecordsByLengthRoundedToTheNearest) {
  // Exact halves go to the even number: 250 bytes are 2.5 records and count as 2, while 350 are
  // 3.5 and count as 4.
  const std::pair<size_t, int> cases[] = {{0, 0}, {100, 1}, {149, 1}, {151, 2}, {250, 2}, {350, 4}};
  for (auto [length, want] : cases) {
    WriteLibrary(std::string(length, ' '));
    OpenLibrary(pc(), s);
    EXPECT_EQ(CountProducts(pc(), s), want) << length;
  }
}

TEST_F(ProductStore, FullDiskGoesToTheTrapAndTheProductIsNotSaved) {
  // The fault matches on part of the path, so only writes to the library fail.
  tpc.faults().Fail(FaultyFs::Op::kWrite, "IRX-LIB", 28);  // ENOSPC
  trap.action = TrapAction::kAbandon;
  FormNewProduct("PUMP", 1);
  EXPECT_THROW(CreateProduct(pc(), s), AbandonOperation);
  ASSERT_EQ(trap.asked.size(), 1u);
  // The trap sees the host's ENOSPC as BASIC error 61, disk full, together with the number of the
  // place that failed. It is asked once, since abandoning throws instead of trying again.
  EXPECT_EQ(trap.asked[0], std::make_pair(PlaceNumber(Place::kWriteProduct), 61));
  EXPECT_EQ(Bytes(LibraryName()), "");
}

// A characteristic file shorter than the product claims: the record read past its end has no
// texts, and writing it back gives blank-padded texts, not zero bytes.
TEST_F(ProductStore, TextsOfACharacteristicReadPastTheEndAreWrittenAsBlanks) {
  struct Case {
    const char* name;
    std::string second_record;  // the bytes of record 2 that the file holds
    std::string texts;          // name and units written back
  };
  const Case cases[] = {
      {"no record 2", "", std::string(25, ' ')},
      {"record 2 cut in the units", "WIDTH          MM", "WIDTH          MM        "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Record 1 is a whole 100 bytes, so whatever follows it begins record 2.
    files().WriteFile(CharName(1), CharBytes(Bilateral("FIRST")) + c.second_record);
    s.shared.product_number = 1;
    s.shared.characteristic_count = 2;
    s.shared.characteristic_number = 2;
    OpenCharacteristicFile(pc(), s);
    ReadCharacteristic(pc(), s);
    WriteCharacteristic(pc(), s);
    files().CloseAll();
    const std::string record = Bytes(CharName(1)).substr(100);
    // Writing back extends the file to a full second record, however little of it was there.
    ASSERT_EQ(record.size(), 100u);
    EXPECT_EQ(record.substr(0, 25), c.texts);
    EXPECT_EQ(record.substr(73, 22), std::string(22, ' '));  // port, device, equation
  }
}

}  // namespace
}  // namespace spc::test

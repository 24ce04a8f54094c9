// Counters never wrap: a full library refuses a new product and keeps every record; a
// negative count read from a file counts as 0.
#include <gtest/gtest.h>

#include "manager/state/current_records.h"
#include "store/coding.h"
#include "store/product_record.h"
#include "tests/manager/products/product_fixture.h"

namespace spc::test {
namespace {

class CounterLimits : public ProductFixture {};

TEST_F(CounterLimits, AFullLibraryRefusesANewProductAndKeepsEveryRecord) {
  std::string library;
  library.reserve(32767u * 100);
  for (int r = 1; r <= 32767; ++r)
    library += ProductBytes("IRX", "P" + std::to_string(r), "", 1, 1);
  files().WriteFile(LibraryName(), library);
  s.shared.product_name = "ONE MORE";
  s.shared.characteristic_count = 1;
  s.characteristics[1] = Bilateral("CHAR");

  EXPECT_FALSE(CreateProduct(pc(), s));
  EXPECT_FALSE(s.product_in_memory);
  EXPECT_EQ(Bytes(LibraryName()), library);
  EXPECT_FALSE(files().Exists(CharName(-32768)));
  EXPECT_FALSE(files().Exists(CharName(32768)));
}

TEST_F(CounterLimits, NegativeCountsReadAsNone) {
  std::string rec = ProductBytes("IRX", "DAMAGED", "", 1, 1);
  PutInt16(rec, kCharacteristicCountOffset, -3);
  PutInt16(rec, kStudyCountOffset, -32768);
  ProductRecord p = DecodeProductRecord(rec);
  EXPECT_EQ(p.characteristic_count, 0);
  EXPECT_EQ(p.study_count, 0);
}

}  // namespace
}  // namespace spc::test

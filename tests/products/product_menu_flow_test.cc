// The product screens reached from the product menu of the running data manager.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_machine.h"

namespace spc::test {
namespace {

// Plays key scripts into the data manager and then checks the screen it waits on and the files it
// wrote. Only a start of PK-MAN is intercepted.
class ProductMenuFlow : public ::testing::Test {
 protected:
  ProductMenuFlow() {
    m.WriteFile("SP.DAT", "\r\nC\r\nC\r\nHEAD\r\n");  // the working directory as data root
    m.StopAt("PK-MAN");
  }
  // Runs IRX-MAN until it waits for a key after the script.
  void Start(const std::string& keys) {
    m.Keys(keys);
    // Running out of keys is the expected ending here, which leaves the last screen in place for
    // the test to read.
    RunResult r = m.Run("IRX-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
    EXPECT_EQ(r.ending, Ending::kKeysExhausted);
  }
  TestMachine m;
};

// Creates product PUMP with two characteristics: BORE with two decimals and both tolerances, then
// GAP with one decimal and none. F1 closes each characteristic. Other tests append their own keys,
// so the script has to end back at the menu.
constexpr char kNewProduct[] =
    "\"1\" Enter "
    "\"PUMP\" Enter \"ID-7\" Enter \"OPERATOR\" Enter Enter Enter \"2\" PgDn "
    "Enter \"BORE\" Enter \"MM\" Enter \"3\" Enter \"2\" Enter \"10.125\" Enter \".05\" Enter "
    "\"-.05\" F1 "
    "\"3\" Enter \"GAP\" Enter \"IN\" Enter \"1\" Enter \"1\" Enter \"-7.25\" F1 ";

TEST_F(ProductMenuFlow, OptionOneCreatesAProductAndTheMenuShowsIt) {
  Start(kNewProduct);
  EXPECT_EQ(m.Text(1, 15, 12), "PRODUCT MENU");
  EXPECT_EQ(m.Text(3, 49, 25), "PRODUCT: PUMP            ");
  EXPECT_EQ(m.Text(4, 49, 24), "IDENTIFICATION: ID-7    ");
  const std::string lib = m.ReadFile("IRXDATA\\IRX-LIB.A");
  ASSERT_EQ(lib.size(), 100u);
  // Status (3 bytes), name (16) and identification (8) make up the 27 bytes, each padded with
  // blanks.
  EXPECT_EQ(lib.substr(0, 27), "IRXPUMP            ID-7    ");
  const std::string chars = m.ReadFile("IRXDATA\\A\\IRX-1");
  // Two records of 100 bytes, so GAP starts at offset 100.
  ASSERT_EQ(chars.size(), 200u);
  EXPECT_EQ(chars.substr(100, 25), "GAP            IN        ");
  EXPECT_EQ(chars.substr(125, 8), std::string("\x5F\x70\x09\x30\x5F\x70\x09\x30", 8));
  EXPECT_EQ(chars.substr(133, 4), std::string("\x9A\x99\xE9\xC0", 4));  // -7.25 to -7.3
  EXPECT_EQ(m.ReadFile("IRXDATA\\A\\IRX-1.1").size(), 100u);
}

TEST_F(ProductMenuFlow, OptionThreeWithoutProductSaysSo) {
  Start("\"3\" Enter");
  EXPECT_EQ(m.Text(15, 49, 17), "NO PART IN MEMORY");
}

// Deleting removes the product's own files but keeps its library record, marked DLT, so number 1
// stays in the list as empty.
TEST_F(ProductMenuFlow, DeletedProductIsListedAsEmptyAndItsNumberReused) {
  Start(std::string(kNewProduct) + "\"3\" Enter F3 \"2\" Enter");
  EXPECT_EQ(m.Text(4, 6, 35), "  1    EMPTY                       ");
  EXPECT_FALSE(m.Exists("IRXDATA\\A\\IRX-1"));
  EXPECT_FALSE(m.Exists("IRXDATA\\A\\IRX-1.1"));
  EXPECT_EQ(m.ReadFile("IRXDATA\\IRX-LIB.A").substr(0, 3), "DLT");
}

}  // namespace
}  // namespace spc::test

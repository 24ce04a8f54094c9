// The product screens reached from the product menu of the running data manager.
#include <gtest/gtest.h>

#include <string>

#include "manager/state/current_records.h"
#include "store/characteristic_record.h"
#include "store/product_record.h"
#include "store/sample_file.h"
#include "tests/support/test_machine.h"

namespace spc::test {
namespace {

class ProductMenuFlow : public ::testing::Test {
 protected:
  ProductMenuFlow() {
    m.WriteFile("SP.DAT", "\r\nC\r\nC\r\nHEAD\r\n");  // the working directory as data root
    m.StopAt("PK-MAN");
  }
  // Runs IRX-MAN until it waits for a key after the script.
  void Start(const std::string& keys) {
    m.Keys(keys);
    RunResult r = m.Run("IRX-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
    EXPECT_EQ(r.ending, Ending::kKeysExhausted);
  }
  TestMachine m;
};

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
  EXPECT_EQ(lib.substr(0, 27), "IRXPUMP            ID-7    ");
  const std::string chars = m.ReadFile("IRXDATA\\A\\IRX-1");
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

TEST_F(ProductMenuFlow, DeletedProductIsListedAsEmptyAndItsNumberReused) {
  Start(std::string(kNewProduct) + "\"3\" Enter F3 \"2\" Enter");
  EXPECT_EQ(m.Text(4, 6, 35), "  1    EMPTY                       ");
  EXPECT_FALSE(m.Exists("IRXDATA\\A\\IRX-1"));
  EXPECT_FALSE(m.Exists("IRXDATA\\A\\IRX-1.1"));
  EXPECT_EQ(m.ReadFile("IRXDATA\\IRX-LIB.A").substr(0, 3), "DLT");
}

// Product 1 "PUMP" with one characteristic and study 1, whose user field 1 is "OP6".
void WritePumpWithStudy(TestMachine& m) {
  m.files().MakeDir("IRXDATA");
  m.files().MakeDir("IRXDATA\\A");
  std::string lib(100, '\0');
  ProductRecord p;
  p.status = "IRX";
  p.name = "PUMP";
  p.id = "P-1";
  p.user_labels = {"OPERATOR", "SHIFT", "LOT"};
  p.characteristic_count = 1;
  p.readings_per_sample = 1;
  p.study_count = 1;
  EncodeProductRecord(lib, p);
  m.WriteFile("IRXDATA\\IRX-LIB.A", lib);
  Characteristic c;
  c.name = "BORE";
  c.units = "MM";
  c.specified_value = 10;
  c.digits_left = 3;
  c.digits_right = 2;
  c.multiplier = 1;
  std::string chars(100, ' ');
  EncodeCharacteristicRecord(chars, c);
  m.WriteFile("IRXDATA\\A\\IRX-1", chars);
  std::string header(75, ' ');
  EncodeStudyHeader(header, StudyHeader{{"OP6", "DAY", "L7"}});
  m.WriteFile("IRXDATA\\A\\IRX-1.1", header);
}

// A product made from a template starts study 1 with an empty header, whatever the study in
// memory was when the template was made.
TEST_F(ProductMenuFlow, ATemplateCopyStartsItsStudyEmpty) {
  WritePumpWithStudy(m);
  // F1 on the study entry screen saves study 1 of the copy and goes back to the study menu.
  Start("\"2\" Enter \"1\" Enter PgDn F2 \"1\" Enter F3 \"COPY\" F1 PgDn \"1\" Enter F1");
  EXPECT_EQ(m.Text(1, 16, 10), "STUDY MENU");
  EXPECT_EQ(m.Text(3, 49, 25), "PRODUCT: COPY            ");
  EXPECT_EQ(m.Text(6, 49, 23), "OPERATOR  :            ");
  EXPECT_EQ(m.ReadFile("IRXDATA\\A\\IRX-2.1").substr(0, 30), std::string(30, ' '));
  EXPECT_EQ(m.ReadFile("IRXDATA\\A\\IRX-1.1").substr(0, 3), "OP6");
}

// A full disk while a new product is saved, abandoned with F10, leaves no product in memory:
// the study menu is refused, whichever way the product was being saved.
TEST_F(ProductMenuFlow, AProductTheDiskHadNoRoomForIsNotInMemory) {
  struct Case {
    const char* what;
    bool pump_on_file;
    std::string keys;
  };
  const Case cases[] = {
      {"a new product through its characteristics", false, kNewProduct},
      {"a template saved with F1", true, "\"2\" Enter \"1\" Enter \"1\" Enter F3 \"COPY\" F1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine run;
    run.WriteFile("SP.DAT", "\r\nC\r\nC\r\nHEAD\r\n");
    run.StopAt("PK-MAN");
    if (c.pump_on_file) WritePumpWithStudy(run);
    run.faults().Fail(FaultyFs::Op::kWrite, "IRX-LIB", 28);  // ENOSPC
    run.Keys(c.keys + "F10 PgDn");
    run.Run("IRX-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
    EXPECT_EQ(run.faults().hits(0), 1);
    EXPECT_EQ(run.Text(15, 49, 17), "NO PART IN MEMORY");
    EXPECT_EQ(run.Text(3, 49, 25), "PRODUCT:                 ");
  }
}

// On a colour display the study menu page, drawn once and kept, shows the product and study
// in memory after the product was renamed or a template saved.
TEST_F(ProductMenuFlow, TheDrawnStudyMenuPageFollowsTheProductInMemory) {
  struct Case {
    const char* what;
    const char* keys;
    const char* product;
    const char* study_value;
  };
  const Case cases[] = {
      {"renamed", "\"1\" Enter \"RENAMED\" F1 PgDn", "PRODUCT: RENAMED         ", "OP6       "},
      {"template saved", "\"1\" Enter F3 \"COPY\" F1 PgDn", "PRODUCT: COPY            ",
       "          "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine run;
    run.WriteFile("SP.DAT", "\r\nC\r\nC\r\nHEAD\r\n");
    run.StopAt("PK-MAN");
    WritePumpWithStudy(run);
    // Retrieve PUMP, draw the study menu page, back to the product menu.
    run.Keys(std::string("\"2\" Enter \"1\" Enter PgDn F2 ") + c.keys);
    run.Run("IRX-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
    EXPECT_EQ(run.Text(1, 16, 10), "STUDY MENU");
    EXPECT_EQ(run.Text(3, 49, 25), c.product);
    EXPECT_EQ(run.Text(5, 49, 15), "STUDY NO. :   1");
    EXPECT_EQ(run.Text(6, 49, 23), std::string("OPERATOR  :  ") + c.study_value);
  }
}

}  // namespace
}  // namespace spc::test

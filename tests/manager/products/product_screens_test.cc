/*
 * Runs the product entry, selection, retrieval and deletion screens with scripted keys and checks
 * three things after them: the manager state, the screen text and the bytes of the library,
 * characteristic and sample files. A product's number is its position in the library, and the
 * names of its other files are built from that number, so most checks come down to which slot a
 * screen wrote or left alone. State is carried from one screen to the next within a test, so the
 * order of the runs is part of what is tested: a retrieve decides what the following edit or
 * delete acts on.
 */
#include <gtest/gtest.h>

#include <string>

#include "manager/products/product_selection.h"
#include "manager/products/products.h"
#include "manager/state/current_records.h"
#include "store/characteristic_record.h"
#include "store/product_record.h"
#include "store/sample_file.h"
#include "tests/manager/products/product_fixture.h"

namespace spc::test {
namespace {

// Supplies libraries and studies on file and two ways to run a screen: Run for scripts that end
// it, RunUntilWaiting for scripts that stop inside it so that its display can be read.
class ProductScreens : public ProductFixture {
 protected:
  // Replaces the whole library. Records are joined without separators, so the third one given
  // becomes product 3 at byte 200.
  void Library(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    files().WriteFile(LibraryName(), bytes);
  }
  // Runs a screen with the keys; it must return with every key used.
  template <class Screen>
  void Run(Screen screen, const std::string& keys) {
    // Keys are queued before the screen starts. A screen that wants more than the script holds
    // throws KeysExhausted out of here and fails the test, while one that returns early leaves
    // keys pending.
    tpc.Keys(keys);
    screen(pc(), s);
    EXPECT_EQ(tpc.pending_keys(), 0u) << keys;
  }
  // Runs a screen until it waits for a key after the script.
  template <class Screen>
  void RunUntilWaiting(Screen screen, const std::string& keys) {
    tpc.Keys(keys);
    // The exception leaves the screen halfway, without its normal exit steps. State and display
    // stay as they were at that moment, and a later run enters the screen from its beginning.
    EXPECT_THROW(screen(pc(), s), KeysExhausted);
  }
  // Study `study` of product p: a header with field1 and one sample, or the deleted marker.
  void Study(int product, int study, int characteristics, const std::string& field1, bool deleted) {
    // Header and sample have equal length: 75 bytes for one characteristic, 100 for two.
    // `characteristics` must therefore agree with the count in the product's record.
    const size_t length = static_cast<size_t>(25 * characteristics + 50);
    std::string header(length, '\0');
    EncodeStudyHeader(header, StudyHeader{{field1, "", ""}});
    std::string sample(length, '\0');
    SampleRecord r;
    // The deleted marker goes into the date of the sample, not into the header. Study 1 otherwise
    // gets 03-01-1994.
    r.date = deleted ? "DLT" : "03-0" + std::to_string(study) + "-1994";
    EncodeSampleRecord(sample, r);
    files().WriteFile(SampleName(product, study), header + sample);
  }
  // The library as records.
  std::vector<ProductRecord> Records() {
    const std::string bytes = Bytes(LibraryName());
    std::vector<ProductRecord> out;
    // A partial record at the end is dropped: 250 bytes give two records, since 200 + 100 is past
    // the end.
    for (size_t at = 0; at + 100 <= bytes.size(); at += 100)
      out.push_back(DecodeProductRecord(bytes.substr(at, 100)));
    return out;
  }
};

// Keys of the product screen for a new product of two characteristics: a bilateral one
// and an upper-spec one, left through PgDn and the characteristic screens.
const char kNewProductKeys[] =
    "\"PUMP\" Enter \"ID-7\" Enter \"OPERATOR\" Enter \"SHIFT\" Enter \"LOT\" Enter \"2\" PgDn "
    "Enter \"BORE\" Enter \"MM\" Enter \"3\" Enter \"2\" Enter \"10.125\" Enter \".05\" Enter "
    "\"-.05\" F1 "
    "\"2\" Enter \"GAP\" Enter \"IN\" Enter \"1\" Enter \"1\" Enter \"7.25\" F1";

// Follows one product from the empty form to all three of its files. ClearProduct comes first so
// that no number is selected and the product is appended, here as number 1.
TEST_F(ProductScreens, NewProductThroughTheScreensWritesItsFiles) {
  ClearProduct(pc(), s);
  Run(EnterEditProduct, kNewProductKeys);
  EXPECT_TRUE(s.product_in_memory);
  EXPECT_EQ(s.shared.product_number, 1);

  // The 57 bytes of text are followed by three 16-bit counts: 2 characteristics, 1 reading, 1
  // study. The lengths passed to std::string keep the NULs, and with 31 of them at the end the
  // record comes to 100 bytes.
  EXPECT_EQ(Bytes(LibraryName()),
            std::string("IRXPUMP            ID-7    OPERATOR  SHIFT     LOT       ") +
                std::string("\x02\x00\x01\x00\x01\x00", 6) + "AT" + std::string("\x19\x00", 2) +
                "  " + std::string(31, '\0'));

  Characteristic bore;
  bore.name = "BORE";
  bore.units = "MM";
  // Typed as 10.125 with two decimals, stored rounded to 10.13.
  bore.specified_value = 10.13f;
  bore.tolerance_plus = .05f;
  bore.tolerance_minus = -.05f;
  bore.digits_left = 3;
  bore.digits_right = 2;
  bore.base_value = 0;
  bore.multiplier = 1;
  bore.lcl_x = kNotSpecified;
  bore.com_port = "";
  bore.device_code = "";
  bore.equation = "";
  // Copying bore carries over the fields both share. An upper-spec characteristic keeps its limit
  // in tolerance_plus and marks the specified value and the lower tolerance as not specified; 7.25
  // with one decimal becomes 7.3.
  Characteristic gap = bore;
  gap.name = "GAP";
  gap.units = "IN";
  gap.specified_value = kNotSpecified;
  gap.tolerance_plus = 7.3f;
  gap.tolerance_minus = kNotSpecified;
  gap.digits_left = 1;
  gap.digits_right = 1;
  const std::string chars = Bytes(CharName(1));
  ASSERT_EQ(chars.size(), 200u);
  EXPECT_EQ(chars.substr(0, 100), CharBytes(bore));
  EXPECT_EQ(chars.substr(100), CharBytes(gap));
  // Blank-padded texts, little-endian numbers, 10.13 as the single nearest to it.
  EXPECT_EQ(chars.substr(0, 25), "BORE           MM        ");
  EXPECT_EQ(chars.substr(25, 4), std::string("\x7B\x14\x22\x41", 4));
  EXPECT_EQ(chars.substr(149, 4), std::string("\x5F\x70\x09\x30", 4));

  // The header of study 1 is 25 * 2 + 50 = 100 bytes: three blank user fields of 10, then NULs.
  EXPECT_EQ(Bytes(SampleName(1, 1)), std::string(30, ' ') + std::string(70, '\0'));
  EXPECT_EQ(s.shared.study_number, 1);
  EXPECT_EQ(s.shared.characteristic_name, "BORE");
}

TEST_F(ProductScreens, NewProductFormOffersNoSave) {
  ClearProduct(pc(), s);
  RunUntilWaiting(EnterEditProduct, "");
  EXPECT_EQ(Text(1, 9, 24), "ENTER/EDIT PRODUCT INFO.");
  EXPECT_EQ(Text(4, 2, 8), "PRODUCT:");
  EXPECT_EQ(Text(4, 22, 16), std::string(16, '\xFE'));
  EXPECT_EQ(Text(12, 2, 23), "NO. OF CHARACTERISTICS:");
  EXPECT_EQ(Text(12, 27, 2), "1 ");  // shown as it is
  EXPECT_EQ(Text(12, 60, 11), "NEW Product");
  EXPECT_EQ(Text(15, 49, 23), "<PgDn> Char. Entry/Edit");
  EXPECT_EQ(Text(22, 49, 29), std::string(29, ' '));
  EXPECT_EQ(Text(24, 49, 9), "<F2> Exit");
  // F1 is not offered: the name field is edited again.
  RunUntilWaiting(EnterEditProduct, "\"AB\" F1");
  EXPECT_EQ(display().CursorRow(), 4);
}

TEST_F(ProductScreens, NumberOfCharacteristicsOutsideOneToTenIsRefused) {
  // 11 and 0 are the nearest values on either side of the allowed range.
  for (const char* count : {"11", "0"}) {
    // Needed in each pass, because the count typed in the previous one would otherwise still be in
    // the form.
    ClearProduct(pc(), s);
    RunUntilWaiting(EnterEditProduct,
                    std::string("Enter Enter Enter Enter Enter \"") + count + "\" PgDn");
    EXPECT_EQ(Text(13, 49, 26), "INVALID DATA.  Correct and") << count;
    EXPECT_EQ(Text(14, 64, 9), "Continue.");
    EXPECT_EQ(display().CursorRow(), 4) << count;  // back on field 1
    // The library may exist after a refusal, but it must not have received a record.
    EXPECT_FALSE(files().Exists(LibraryName()) && !Bytes(LibraryName()).empty());
  }
}

TEST_F(ProductScreens, EnterStopsAtTheLastEditableField) {
  ClearProduct(pc(), s);
  RunUntilWaiting(EnterEditProduct, "Enter Enter Enter Enter Enter Enter Enter");
  EXPECT_EQ(display().CursorRow(), 12);  // field 6 of a new product

  Library({ProductBytes("IRX", "ONE", "I1", 2, 0)});
  s.shared.product_number = 1;
  // Puts a product in memory without the selection screen: the number must be set before
  // ReadProduct, the files are closed again, and the flag is set by hand because the edit screen
  // goes by it to tell a stored product from a new one.
  OpenLibrary(pc(), s);
  ReadProduct(pc(), s);
  files().CloseAll();
  s.product_in_memory = true;
  RunUntilWaiting(EnterEditProduct, "Enter Enter Enter Enter Enter Enter");
  EXPECT_EQ(display().CursorRow(), 10);  // field 5: the number is fixed
  EXPECT_EQ(Text(22, 49, 29), "<F1> SAVE Product Information");
  EXPECT_EQ(Text(23, 49, 29), "<F3> Template for NEW Product");
  EXPECT_EQ(Text(12, 27, 2), "2 ");
}

TEST_F(ProductScreens, SavingAProductInMemoryRewritesItsRecord) {
  // The 0x55 tail stands for bytes the program does not know; a save has to bring them through
  // unchanged.
  Library({ProductBytes("IRX", "ONE", "I1", 2, 3, '\x55')});
  s.shared.product_number = 1;
  OpenLibrary(pc(), s);
  ReadProduct(pc(), s);
  files().CloseAll();
  s.product_in_memory = true;
  Run(EnterEditProduct, "\"TWO\" Ctrl+Right \"I2\" F1");
  const std::string rec = Bytes(LibraryName());
  EXPECT_EQ(rec.substr(3, 24), "TWO             I2      ");
  // The literal is split before "EF" because a hex escape takes all hex digits that follow, and
  // \x00EF would be read as one character. The values are those the record had before: 2, 1 and 3,
  // the two flags, 40 (0x28), then N and R.
  EXPECT_EQ(rec.substr(57, 12), std::string("\x02\x00\x01\x00\x03\x00"
                                            "EF\x28\x00NR",
                                            12));
  EXPECT_EQ(rec.substr(69), std::string(31, '\x55'));
  EXPECT_EQ(s.shared.product_name, "TWO             ");
}

// The original has three studies and limits of its own, so the test can show what a copy takes
// over (count, names, gauge settings) and what starts afresh (study count 1, limits).
TEST_F(ProductScreens, TemplateMakesANewProductWithCopiesOfTheCharacteristics) {
  Library({ProductBytes("IRX", "ONE", "I1", 2, 3)});
  Characteristic first = Bilateral("FIRST");
  first.lcl_x = 1;  // specified limits of the original
  first.ucl_x = 2;
  Characteristic second = Bilateral("SECOND");
  second.com_port = "2";
  second.device_code = "7";
  files().WriteFile(CharName(1), CharBytes(first) + CharBytes(second));
  s.shared.product_number = 1;
  OpenLibrary(pc(), s);
  ReadProduct(pc(), s);
  files().CloseAll();
  s.product_in_memory = true;

  RunUntilWaiting(EnterEditProduct, "F3");
  EXPECT_EQ(Text(12, 53, 24), "Template for NEW Product");
  EXPECT_EQ(Text(15, 49, 30), std::string(30, ' '));
  EXPECT_EQ(Text(23, 49, 30), std::string(30, ' '));
  // The run above stopped inside the screen and this call starts it again, hence the second F3.
  tpc.Keys("F3 \"COPY\" F1");
  EnterEditProduct(pc(), s);
  // The copy is appended behind the original, and it becomes the current product.
  EXPECT_EQ(s.shared.product_number, 2);
  EXPECT_FALSE(s.template_mode);
  std::vector<ProductRecord> lib = Records();
  ASSERT_EQ(lib.size(), 2u);
  EXPECT_EQ(lib[1].name, "COPY            ");
  EXPECT_EQ(lib[1].characteristic_count, 2);
  EXPECT_EQ(lib[1].study_count, 1);
  const std::string copy = Bytes(CharName(2));
  ASSERT_EQ(copy.size(), 200u);
  Characteristic c1 = DecodeCharacteristicRecord(copy.substr(0, 100));
  EXPECT_EQ(c1.name, "FIRST          ");
  // lcl_x carries the mark for the limits, while ucl_x goes from 2 to plain 0.
  EXPECT_EQ(c1.lcl_x, kNotSpecified);  // limits start as not specified
  EXPECT_EQ(c1.ucl_x, 0.0f);
  Characteristic c2 = DecodeCharacteristicRecord(copy.substr(100));
  EXPECT_EQ(c2.device_code, "7");
  EXPECT_EQ(Bytes(CharName(1)), CharBytes(first) + CharBytes(second));  // the original stays
}

TEST_F(ProductScreens, TemplateLeftWithF2ClearsTheProduct) {
  Library({ProductBytes("IRX", "ONE", "I1", 1, 0)});
  files().WriteFile(CharName(1), CharBytes(Bilateral("FIRST")));
  s.shared.product_number = 1;
  OpenLibrary(pc(), s);
  ReadProduct(pc(), s);
  files().CloseAll();
  s.product_in_memory = true;
  // F2 in template mode asks for confirmation, which "Y" gives. Nothing is written, so the library
  // still holds one record, but the original is no longer in memory either.
  Run(EnterEditProduct, "F3 F2 \"Y\"");
  EXPECT_FALSE(s.product_in_memory);
  EXPECT_EQ(s.shared.product_number, 0);
  EXPECT_EQ(s.shared.product_name, std::string(16, ' '));
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(ProductScreens, EmptyLibraryListsNothingAndRefusesEveryItem) {
  // Items 1 and 0 are refused and F1 has no further page, so F2 is what ends the screen, with 0 as
  // the result. The lambda is there to check that return value, which Run itself ignores.
  Run([](Pc& p, ManagerState& st) { EXPECT_EQ(SelectProduct(p, st), 0); },
      "\"1\" Enter \"0\" Enter F1 F2");
  EXPECT_EQ(Text(1, 12, 17), "PRODUCT SELECTION");
  EXPECT_EQ(Text(3, 5, 4), "ITEM");
  EXPECT_EQ(Text(3, 17, 7), "PRODUCT");
  EXPECT_EQ(Text(3, 30, 14), "IDENTIFICATION");
  EXPECT_EQ(Text(15, 49, 25), "TO SELECT A PRODUCT FILE,");
  EXPECT_EQ(Text(16, 49, 22), "ENTER PRODUCT ITEM NO.");
  EXPECT_EQ(Text(20, 49, 25), "ALL PRODUCTS LISTED      ");
  EXPECT_EQ(Text(4, 6, 30), std::string(30, ' '));
  EXPECT_EQ(s.shared.product_number, 0);
  // The library must be closed again even when nothing was chosen.
  EXPECT_FALSE(files().IsOpen(kLibraryFile));
}

TEST_F(ProductScreens, SelectionPagesTwentyItems) {
  std::vector<std::string> records;
  // One more than a page holds: items 1 to 20 fill rows 4 to 23, and item 21 stands alone on the
  // second page.
  for (int i = 1; i <= 21; ++i)
    records.push_back(ProductBytes("IRX", "P" + std::to_string(i), "ID" + std::to_string(i), 1, 0));
  Library(records);
  RunUntilWaiting([](Pc& p, ManagerState& st) { SelectProduct(p, st); }, "");
  EXPECT_EQ(Text(4, 6, 35), "  1    P1                  ID1     ");
  EXPECT_EQ(Text(23, 6, 6), " 20   ");
  EXPECT_EQ(Text(20, 49, 21), "<F1> CONTINUE LISTING");
  RunUntilWaiting([](Pc& p, ManagerState& st) { SelectProduct(p, st); }, "F1");
  EXPECT_EQ(Text(4, 6, 35), " 21    P21                 ID21    ");
  // Rows left from the first page must be blanked, or items 2 to 20 would seem to follow item 21.
  for (int row = 5; row <= 23; ++row) EXPECT_EQ(Text(row, 6, 39), std::string(39, ' ')) << row;
  EXPECT_EQ(Text(20, 49, 25), "ALL PRODUCTS LISTED      ");
}

TEST_F(ProductScreens, DeletingTheSecondOfThreeLeavesAnEmptySlotForTheNextProduct) {
  // The product to delete lies between two others, so a deletion that moved records would show up
  // in their positions.
  Library({ProductBytes("IRX", "ONE", "I1", 1, 0), ProductBytes("IRX", "TWO", "I2", 1, 2),
           ProductBytes("IRX", "THREE", "I3", 1, 0)});
  files().WriteFile(CharName(2), CharBytes(Bilateral("X")));
  Study(2, 1, 1, "JONES", false);
  // Study 2 is marked deleted but its file exists, so deleting the product has to remove that file
  // as well.
  Study(2, 2, 1, "", true);

  Run(RetrieveProduct, "\"2\" Enter");
  EXPECT_TRUE(s.product_in_memory);
  EXPECT_EQ(s.shared.study_number, 1);               // study 2 is deleted
  RunUntilWaiting(DeleteProductScreen, "\"X\" F4");  // other keys are ignored
  EXPECT_EQ(Text(1, 12, 17), "STUDIES CONTAINED");
  EXPECT_EQ(Text(3, 30, 10), "OPERATOR  ");
  EXPECT_EQ(Text(4, 6, 35), "  1    03-01-1994        JONES     ");
  EXPECT_EQ(Text(5, 6, 35), "  2    EMPTY                       ");
  EXPECT_EQ(Text(13, 49, 24), "<F3> DELETE THIS PRODUCT");
  EXPECT_EQ(Text(20, 49, 22), "ALL STUDIES LISTED    ");
  EXPECT_EQ(s.shared.study_number, 1);  // listing does not change the current study
  // The product is still current after the interrupted listing, and F3 deletes it without a
  // further question.
  Run(DeleteProductScreen, "F3");
  EXPECT_FALSE(s.product_in_memory);
  EXPECT_EQ(s.shared.product_number, 0);
  EXPECT_FALSE(files().Exists(CharName(2)));
  EXPECT_FALSE(files().Exists(SampleName(2, 1)));
  EXPECT_FALSE(files().Exists(SampleName(2, 2)));
  std::vector<ProductRecord> lib = Records();
  // The record is marked and not removed. With the count still 3, THREE keeps number 3 and with it
  // the names of its files.
  ASSERT_EQ(lib.size(), 3u);
  EXPECT_EQ(lib[1].status, "DLT");
  EXPECT_EQ(lib[0].status + lib[2].status, "IRXIRX");

  // The list shows it as EMPTY; choosing it leaves no product in memory.
  Run(RetrieveProduct, "\"2\" Enter");
  // No product is in memory, but its number stays selected. This pair of values is what makes the
  // next new product go into slot 2 instead of to the end.
  EXPECT_FALSE(s.product_in_memory);
  EXPECT_EQ(s.shared.product_number, 2);
  RunUntilWaiting(RetrieveProduct, "");
  EXPECT_EQ(Text(5, 6, 35), "  2    EMPTY                       ");
  // Selects the slot again, since the run before it stopped at the listing without a choice.
  Run(RetrieveProduct, "\"2\" Enter");

  // Option 1 then creates the new product in that slot.
  Run(EnterEditProduct,
      "\"NEW TWO\" PgDn \"2\" Enter \"A\" Enter Enter \"1\" Enter \"1\" Enter \"1\" F1");
  EXPECT_EQ(s.shared.product_number, 2);
  // With nothing selected the next one is appended.
  ClearProduct(pc(), s);
  // ClearProduct has set the number to 0, so the product goes behind the three records and becomes
  // number 4.
  Run(EnterEditProduct,
      "\"NEW FOUR\" PgDn \"2\" Enter \"A\" Enter Enter \"1\" Enter \"1\" Enter \"1\" F1");
  EXPECT_EQ(s.shared.product_number, 4);
  lib = Records();
  ASSERT_EQ(lib.size(), 4u);
  EXPECT_EQ(lib[1].status + lib[1].name, "IRXNEW TWO         ");
  EXPECT_EQ(lib[3].status + lib[3].name, "IRXNEW FOUR        ");
  EXPECT_EQ(lib[1].user_labels[0], "OPERATOR  ");  // kept from the deleted record
}

TEST_F(ProductScreens, DeleteWithoutProductSaysSo) {
  // No keys are given: the screen has to return at once with a message code instead of waiting.
  Run(DeleteProductScreen, "");
  EXPECT_EQ(s.message_code, 1);
}

TEST_F(ProductScreens, StudyListContinuesWithF1AndReadsTheItemField) {
  Library({ProductBytes("IRX", "ONE", "I1", 1, 22)});
  // 22 studies put two on the second page, items 21 and 22.
  for (int study = 1; study <= 22; ++study) Study(1, study, 1, "S" + std::to_string(study), false);
  Run(RetrieveProduct, "\"1\" Enter");
  EXPECT_EQ(s.shared.study_number, 22);
  EXPECT_EQ(s.shared.study_user_field1, "S22       ");
  // F1: next page, then the item field until a valid item; F2 then leaves.
  Run(DeleteProductScreen, "F1 \"99\" Enter \"L\" Enter F2");
  EXPECT_EQ(Text(4, 6, 10), " 21    03-");
  EXPECT_EQ(Text(6, 6, 39), std::string(39, ' '));
  EXPECT_EQ(Text(13, 49, 24), "<F3> DELETE THIS PRODUCT");
  // Paging and typing items in the list must not change the current study, and leaving with F2
  // deletes nothing.
  EXPECT_EQ(s.shared.study_number, 22);
  EXPECT_EQ(Records()[0].status, "IRX");
}

TEST_F(ProductScreens, StudyListF1AfterTheLastPageChangesNothing) {
  Library({ProductBytes("IRX", "ONE", "I1", 1, 22)});
  for (int study = 1; study <= 22; ++study) Study(1, study, 1, "S" + std::to_string(study), false);
  Run(RetrieveProduct, "\"1\" Enter");
  // F1 at the item field and F1 while waiting, both after the last page.
  Run(DeleteProductScreen, "F1 F1 F2 F1 F2 F2");
  EXPECT_EQ(Text(4, 6, 5), " 21  ");
  EXPECT_EQ(Text(5, 6, 5), " 22  ");
  EXPECT_EQ(Text(6, 6, 39), std::string(39, ' '));
  EXPECT_EQ(Text(20, 49, 22), "ALL STUDIES LISTED    ");
}

TEST_F(ProductScreens, RetrieveMakesTheLatestStudyThatIsNotDeletedCurrent) {
  Library({ProductBytes("IRX", "ONE", "I1", 1, 3)});
  files().WriteFile(CharName(1), CharBytes(Bilateral("FIRST")));
  Study(1, 1, 1, "KEEP", false);
  Study(1, 2, 1, "", true);
  Study(1, 3, 1, "", true);
  Run(RetrieveProduct, "\"1\" Enter");
  // Studies 3 and 2 are deleted, so the choice falls back to 1, and its user field and first
  // characteristic come with it.
  EXPECT_EQ(s.shared.study_number, 1);
  EXPECT_EQ(s.shared.study_user_field1, "KEEP      ");
  EXPECT_EQ(s.shared.characteristic_number, 1);
  EXPECT_EQ(s.shared.characteristic_name, "FIRST          ");
  EXPECT_EQ(s.product_form[0], "ONE             ");
  EXPECT_EQ(s.product_form[5], "1");
  // The retrieved product keeps its characteristic file and the current study's file open.
  EXPECT_TRUE(files().IsOpen(kCharacteristicFile));
  EXPECT_TRUE(files().IsOpen(kSampleFile));

  Study(1, 1, 1, "", true);
  Run(RetrieveProduct, "\"1\" Enter");
  // With all three studies deleted there is no current study, and the characteristic number is 0
  // as well, although the characteristic file still exists.
  EXPECT_EQ(s.shared.study_number, 0);
  EXPECT_EQ(s.shared.characteristic_number, 0);
}

TEST_F(ProductScreens, RetrieveLeftWithF2ClearsTheProduct) {
  Library({ProductBytes("IRX", "ONE", "I1", 1, 0)});
  Run(RetrieveProduct, "\"1\" Enter");
  EXPECT_TRUE(s.product_in_memory);
  // Leaving the list with F2 does not keep the product retrieved before; the state ends up as
  // after ClearProduct.
  Run(RetrieveProduct, "F2");
  EXPECT_FALSE(s.product_in_memory);
  EXPECT_EQ(s.shared.product_number, 0);
  EXPECT_EQ(s.shared.product_name, std::string(16, ' '));
}

TEST_F(ProductScreens, ClearProductForgetsTheProductAndTheMenuPages) {
  // Each field gets a value that differs from its cleared one, so a reset that is left out shows
  // up below.
  s.product_in_memory = true;
  s.shared.product_number = 3;
  s.shared.study_number = 2;
  s.shared.characteristic_number = 4;
  s.shared.product_count = 5;
  s.shared.study_count = 2;
  s.shared.characteristic_count = 4;
  s.shared.product_name = "NAME";
  s.shared.product_user_field1 = "OPERATOR";
  s.shared.study_user_field1 = "JONES";
  s.shared.range_from = 1;
  s.shared.range_to = 9;
  s.product_status = "IRX";
  s.product_form[6] = "X";
  s.study_screen_fields[0] = "JONES";
  s.study_header_loaded = true;
  s.pending_reuse = true;
  s.template_mode = true;
  s.characteristics[10].equation = "C1";
  s.characteristics[10].name = "KEPT";
  s.page_drawn = {true, true, true};
  // Text on page 1 while page 0 is shown: ClearProduct must wipe the hidden page too, and come
  // back with page 0 active and visible.
  display().SetActivePage(1);
  display().PrintAt(5, 49, "STUDY NO. :   2");
  display().SetActivePage(0);
  ClearProduct(pc(), s);
  EXPECT_FALSE(s.product_in_memory || s.template_mode || s.pending_reuse || s.study_header_loaded);
  // None of these numbers is expected to go negative, so a sum of 0 means that each is 0.
  EXPECT_EQ(s.shared.product_number + s.shared.study_number + s.shared.characteristic_number +
                s.shared.product_count + s.shared.study_count + s.shared.characteristic_count +
                s.shared.range_from + s.shared.range_to,
            0);
  EXPECT_EQ(s.shared.product_name, std::string(16, ' '));
  EXPECT_EQ(s.shared.product_id, std::string(8, ' '));
  EXPECT_EQ(s.shared.product_user_field1, "OPERATOR");  // overwritten by the next product
  EXPECT_EQ(s.shared.study_user_field1, "");
  EXPECT_EQ(s.product_form[6], "");
  EXPECT_EQ(s.study_screen_fields[0], "");
  EXPECT_EQ(s.product_status, "");
  // The equation is cleared up to characteristic 10, the highest allowed, while the name beside it
  // stays.
  EXPECT_EQ(s.characteristics[10].equation, "");
  EXPECT_EQ(s.characteristics[10].name, "KEPT");
  EXPECT_TRUE(s.page_drawn[0]);
  // Pages 1 and 2 count as not drawn, so they are built anew for the next product; page 0 stays
  // and has its product line blanked.
  EXPECT_FALSE(s.page_drawn[1] || s.page_drawn[2]);
  EXPECT_EQ(display().page(1).at(5, 49).ch, ' ');
  EXPECT_EQ(display().active_page(), 0);
  EXPECT_EQ(display().visible_page(), 0);
  EXPECT_EQ(Text(3, 49, 25), "PRODUCT:                 ");
}

}  // namespace
}  // namespace spc::test

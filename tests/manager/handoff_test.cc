/*
 * Runs the data manager as the program that another one hands control back to, and checks what it
 * makes of the shared block it is given. A test takes the block from HandBack, changes a few
 * fields, encodes it and passes it to Start with the keys to press. The hand-off code decides
 * which menu comes up. The screen, the programs started and the block handed on then show what was
 * kept, cleared or read anew from disk.
 */
#include "manager/handoff.h"

#include <gtest/gtest.h>

#include "store/characteristic_record.h"
#include "tests/manager/manager_run.h"

namespace spc {
namespace {

using test::ManagerRun;
using test::RunResult;

class HandOff : public ManagerRun {
 protected:
  // The run without keys comes first because it makes IRXDATA\A, the directory the record is
  // written into. The 5 in the file name is the product number that HandBack puts in its block.
  HandOff() {
    // The volume of the handed-back product, with characteristic 1 on file.
    Start("");
    std::string record(100, '\0');
    Characteristic c;
    c.name = "DIAMETER";
    c.units = "MM";
    c.digits_left = 2;
    c.digits_right = 3;
    EncodeCharacteristicRecord(record, c);
    m.WriteFile("IRXDATA\\A\\IRX-5", record);
  }
};

TEST_F(HandOff, ZoneCodeGivesTheProductMenuWithCharacteristicOneAndCodeZero) {
  SharedBlock b = HandBack(handoff::kZone);
  // A number other than 1, so that the 1 expected below cannot simply be the value handed in. The
  // name and digits are not set in this block either: they come from the record on file.
  b.characteristic_number = 3;
  // The run ends where ZONEMULT would begin, which leaves its block as the last one handed over.
  // The round trip test sets no such stop and lets ZONEMULT run.
  m.StopAt("ZONEMULT");
  Start("\"9\" Enter", EncodeSharedBlock(b));
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  EXPECT_EQ(m.starts()[0].name, "ZONEMULT");
  SharedBlock out = LastBlock();
  EXPECT_EQ(out.handoff_code, handoff::kZone);  // set again by option 9
  EXPECT_EQ(out.characteristic_number, 1);
  EXPECT_EQ(out.characteristic_name.substr(0, 8), "DIAMETER");
  EXPECT_EQ(out.digits_right, 3);
  EXPECT_EQ(Text(12, 35, 28), "Please Wait, Loading Program");
}

TEST_F(HandOff, TheReportProgramsOwnFieldsDoNotPassThrough) {
  SharedBlock b = HandBack(handoff::kZone);
  b.plot_parameter1 = 2;
  b.plot_parameter2 = 2;
  b.cell_setup_text = " 1/ 0/ 0/ 0/ 0/ 0/";
  b.reserved[7] = 'Z';  // the outside programs' stretch does
  m.StopAt("ZONEMULT");
  Start("\"9\" Enter", EncodeSharedBlock(b));
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  SharedBlock out = LastBlock();
  EXPECT_EQ(out.plot_parameter1, 0);
  EXPECT_EQ(out.plot_parameter2, 0);
  EXPECT_EQ(out.cell_setup_text, "");
  EXPECT_EQ(out.reserved[7], 'Z');
}

TEST_F(HandOff, ZoneCodeShowsTheProductOnTheMenu) {
  Start("", EncodeSharedBlock(HandBack(handoff::kZone)));
  EXPECT_EQ(Text(3, 49, 25), "PRODUCT: WIDGET          ");
  EXPECT_EQ(Text(4, 49, 24), "IDENTIFICATION: W-1     ");
}

TEST_F(HandOff, ZoneRoundTripComesBackToTheProductMenu) {
  // ZONEMULT hands back with code 400 at F2 on its menu.
  Start("\"9\" Enter F2", EncodeSharedBlock(HandBack(handoff::kZone)));
  // The first start is ZONEMULT by option 9, the second is IRX-MAN by F2 there. The screen read
  // below belongs to that second IRX-MAN.
  ASSERT_EQ(m.starts().size(), 2u);
  EXPECT_EQ(m.starts()[1].name, "IRX-MAN");
  EXPECT_EQ(Text(1, 15, 12), "PRODUCT MENU");
  EXPECT_EQ(Text(3, 49, 15), "PRODUCT: WIDGET");
}

TEST_F(HandOff, CodesWithoutAPathOfTheirOwnComeToTheProductMenu) {
  for (int16_t code : {201, 210, 7}) {
    Start("", EncodeSharedBlock(HandBack(code)));
    EXPECT_EQ(Text(1, 15, 12), "PRODUCT MENU") << code;
    EXPECT_TRUE(m.starts().empty()) << code;
  }
}

TEST_F(HandOff, SamplesCodesOpenTheSamplesMenu) {
  for (int16_t code : {1, 2, 3}) {
    SharedBlock b = HandBack(code);
    b.characteristic_number = 1;
    b.characteristic_name = "DIAMETER";
    Start("", EncodeSharedBlock(b));
    EXPECT_EQ(Text(1, 15, 12), "SAMPLES MENU") << code;
    EXPECT_EQ(Text(3, 49, 15), "PRODUCT: WIDGET") << code;
    EXPECT_EQ(Text(8, 49, 22), "CHAR. MEAS. : DIAMETER") << code;
  }
}

TEST_F(HandOff, HandBackWithoutAProductKeepsNoneInMemory) {
  SharedBlock b = HandBack(handoff::kZone);
  // Number 0 means no product, even though the block still carries the name WIDGET.
  b.product_number = 0;
  Start("\"9\" Enter", EncodeSharedBlock(b));
  EXPECT_EQ(Text(15, 49, 17), "NO PART IN MEMORY");
  EXPECT_FALSE(m.Exists("IRXDATA\\A\\IRX-0"));
}

TEST_F(HandOff, AdvanceToDataEntryChecksThenStartsPkEnt) {
  struct Case {
    int16_t study;
    const char* message;  // empty: PK-ENT starts
  };
  const Case cases[] = {{0, "NO STUDY IN MEMORY"}, {1, ""}};
  for (const Case& c : cases) {
    SharedBlock b = HandBack(handoff::kZone);
    b.study_number = c.study;
    m.StopAt("PK-ENT");
    // Taken before the run, so the refused case can show that the list did not grow.
    size_t starts = m.starts().size();
    Start("\"5\" Enter", EncodeSharedBlock(b));
    if (*c.message) {
      EXPECT_EQ(Text(15, 49, 18), c.message);
      EXPECT_EQ(m.starts().size(), starts);
    } else {
      EXPECT_EQ(m.starts().back().name, "PK-ENT");
      EXPECT_EQ(Text(14, 34, 11), "PLEASE WAIT");
      EXPECT_EQ(Text(4, 2, 10), std::string(10, ' '));
      EXPECT_EQ(LastBlock().product_number, 5);
      EXPECT_EQ(LastBlock().handoff_code, handoff::kOrdinary);  // 400 was set back to 0
    }
  }
}

TEST_F(HandOff, DamagedBlockIsRefused) {
  m.Keys("\"x\"");
  RunResult r = m.Run("IRX-MAN", std::string("not a shared block"));
  EXPECT_EQ(r.ending, test::Ending::kEnded);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(m.starts().empty());
  // The same block with no key to press: the run halts at the message, which can then be read.
  // Above, "x" answered it and the program ended with status 1.
  Start("", std::string("not a shared block"));
  EXPECT_EQ(Text(12, 1, 49), "IRX-MAN: the shared block handed over is damaged:");
  EXPECT_EQ(Text(15, 1, 22), "PRESS ANY KEY TO EXIT.");
}

TEST_F(HandOff, HandedBackStartKeepsTheBlocksParameters) {
  // No SP.DAT is read: the block says monochrome.
  m.WriteFile("SP.DAT", "");
  SharedBlock b = HandBack(handoff::kZone);
  b.display_type = "M";
  b.colour_set = "M";
  b.chart_constants[2][3] = 7.25f;
  m.StopAt("ZONEMULT");
  Start("\"9\" Enter", EncodeSharedBlock(b));
  SharedBlock out = LastBlock();
  EXPECT_EQ(out.display_type, "M");
  EXPECT_FLOAT_EQ(out.chart_constants[2][3], 7.25f);
  EXPECT_FLOAT_EQ(out.chart_constants[1][1], 0.0f);
  EXPECT_EQ(out.family_code, "IRX");
}

}  // namespace
}  // namespace spc

// Programs started one from another, in process, the way a user's session runs.
#include <gtest/gtest.h>

#include "store/shared_block.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

using test::Ending;
using test::TestMachine;

SharedBlock Decode(const std::optional<std::string>& bytes) {
  std::string error;
  auto b = DecodeSharedBlock(bytes.value_or(""), error);
  EXPECT_TRUE(b) << error;
  return b.value_or(SharedBlock{});
}

TEST(StandIns, HandTheBlockBackWithTheirCode) {
  struct Case {
    const char* program;
    const char* back_to;
    int16_t code;
    const char* keys = "Enter";
  };
  const Case cases[] = {
      // Without a study the entry program has nothing to edit; no characteristic was current.
      {"PK-ENT", "IRX-MAN", 1, "F2"},
      // Without retrieved samples the translation has nothing to write.
      {"PK-BASE", "IRX-MAN", 3, "F2"},
      {"ZONEMULT", "IRX-MAN", 400, "F2"},
      {"CHARTPLT", "IRX-REPA", 7},  // keeps the code it got
  };
  for (const Case& c : cases) {
    TestMachine m;
    m.StopAt(c.back_to);
    SharedBlock sent;
    sent.volume_letter = "C";
    sent.product_number = 4;
    sent.handoff_code = 7;
    sent.reserved[0] = 'Q';
    m.Keys(c.keys);
    auto r = m.Run(c.program, EncodeSharedBlock(sent));
    ASSERT_EQ(r.ending, Ending::kStopped) << c.program;
    ASSERT_EQ(m.starts().size(), 1u);
    EXPECT_EQ(m.starts()[0].name, c.back_to);
    SharedBlock back = Decode(m.starts()[0].block);
    EXPECT_EQ(back.handoff_code, c.code) << c.program;
    back.handoff_code = sent.handoff_code;
    // Everything else comes back as it was sent (fixed texts at their width).
    std::string error;
    EXPECT_EQ(back, *DecodeSharedBlock(EncodeSharedBlock(sent), error)) << c.program;
  }
}

TEST(StandIns, PkCapGoesOnWithTheBatch) {
  TestMachine m;
  m.StopAt("IRX-MAN");
  SharedBlock sent;
  sent.handoff_code = 200;
  sent.report_type_code = "RNG";  // the batch prints unattended: no key
  m.Run("PK-CAP", EncodeSharedBlock(sent));
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "IRX-MAN");
  EXPECT_EQ(Decode(m.starts()[0].block).handoff_code, 200);
}

TEST(StandIns, DamagedBlockIsReportedNotRead) {
  TestMachine m;
  m.StopAt("PK-MAN");
  m.Keys("Enter");
  m.Run("ZONEMULT", std::string("SPCB\x01\x00\xff\xff\xff\x7f", 10));
  EXPECT_EQ(m.Text(12, 1, 50), "ZONEMULT: the shared block handed over is damaged:");
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "PK-MAN");
  EXPECT_FALSE(m.starts()[0].block);  // the package menu is always started afresh
}

// A block a program refuses is named with its whole reason, however long, whichever program
// refuses it.
TEST(Refusals, TheWholeReasonIsShown) {
  SharedBlock sent;
  sent.readings_per_sample = 99;
  sent.retrieved_count = 0;
  const std::string bytes = EncodeSharedBlock(sent);
  std::string reason;
  ASSERT_FALSE(DecodeSharedBlock(bytes, reason));
  ASSERT_GT(reason.size(), 30u);
  for (const char* program : {"IRX-REPA", "IRX-MAN", "PK-ENT", "PK-BASE", "PK-CAP", "ZONEMULT"}) {
    TestMachine m;
    m.Run(program, bytes, {}, /*expect_keys_exhausted=*/true);  // the screen before the key
    std::string shown;
    for (int row = 13; row <= 14; ++row) shown += m.Row(row);
    EXPECT_NE(shown.find(reason), std::string::npos) << program << ": " << shown;
  }
}

TEST(PackageMenu, StartsTheDataManagerAfreshAndLeavesToDos) {
  TestMachine m;
  m.WriteFile("SP.DAT", "\r\nC\r\nC\r\nX\r\n");  // set up, so the data manager is started
  m.StopAt("IRX-MAN");
  m.Keys("9 1");  // an option that does not exist does nothing
  auto r = m.Run("PK-MAN");
  EXPECT_EQ(r.ending, Ending::kStopped);
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "IRX-MAN");
  EXPECT_FALSE(m.starts()[0].block);

  TestMachine leave;
  leave.Keys("0");
  EXPECT_EQ(leave.Run("PK-MAN").ending, Ending::kEnded);
  EXPECT_TRUE(leave.starts().empty());
}

TEST(PackageMenu, StartsEachGageStudy) {
  const std::pair<const char*, const char*> cases[] = {
      {"2", "GR-QUICK"}, {"3", "GR-FULL"}, {"4", "GR-BIAS"}, {"5", "GR-SLOPE"}};
  for (auto [option, program] : cases) {
    TestMachine m;
    m.StopAt(program);
    m.Keys(option);
    m.Run("PK-MAN");
    ASSERT_EQ(m.starts().size(), 1u) << option;
    EXPECT_EQ(m.starts()[0].name, program);
  }
}

TEST(PackageMenu, AMissingProgramIsReported) {
  TestMachine m;
  m.Uninstall("GR-BIAS");
  m.Keys("4");
  m.Run("PK-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
  EXPECT_NE(m.Screen().find("PROGRAM GR-BIAS NOT FOUND."), std::string::npos);
}

TEST(Harness, AProgramWaitingAfterTheScriptFailsWithTheScreen) {
  TestMachine m;
  auto r = m.Run("PK-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
  EXPECT_EQ(r.ending, Ending::kKeysExhausted);
  EXPECT_NE(r.screen.find("SPC PACKAGE MENU"), std::string::npos);
}

}  // namespace
}  // namespace spc

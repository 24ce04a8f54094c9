/*
 * Runs the study menu on scripted keys and checks where each key leads, what the page shows and
 * what stays in memory. The fixture supplies a product with no studies; tests that need one write
 * its file and set both the count and the current number. Several tests go through option 1 or 3
 * or F3 into the entry, deletion or clearing routines and back, to show that the menu page follows
 * the changed study. Because F2 leaves without wiping the page, its text can be read after the
 * menu has returned.
 */
#include "manager/studies/study_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "manager/studies/study_screens.h"
#include "store/product_record.h"
#include "tests/manager/studies/study_fixture.h"

namespace spc::test {
namespace {

// The base fixture has already put product 5 with three characteristics and no studies in memory,
// so only the texts shown on the page are added here.
class StudyMenu : public StudyFixture {
 protected:
  StudyMenu() {
    s.shared.product_name = "BRACKET";
    s.shared.product_id = "B-100";
    s.shared.product_user_field1 = "OPERATOR";
    s.volume_label = std::string(20, ' ');
  }
  // The menu on the keys given; nothing when it still waits for a key.
  std::optional<Destination> Run(const std::string& keys) {
    tpc.Keys(keys);
    try {
      return RunStudyMenu(pc(), s);
    } catch (const KeysExhausted&) {
      return std::nullopt;
    }
  }
  std::string Row(int row, int col, int len) { return tpc.Text(row, col, len); }
};

TEST_F(StudyMenu, WithoutAProductShowsTheMessageAndGoesBack) {
  s.shared.product_number = 0;
  // The first run stops at the message so that it can be read; the second gives the key that
  // dismisses it. The menu level must not become 2, because a user without a product never gets
  // into this level.
  EXPECT_EQ(Run(""), std::nullopt);
  EXPECT_EQ(Row(15, 49, 17), "NO PART IN MEMORY");
  EXPECT_EQ(Row(17, 49, 19), "Any Key to Continue");
  EXPECT_EQ(Run("x"), Destination::kProductMenu);
  EXPECT_EQ(s.message_code, 0);
  EXPECT_EQ(Row(15, 49, 30), std::string(30, ' '));
  EXPECT_NE(s.menu_level, 2);
}

TEST_F(StudyMenu, ADeletedProductItemIsNoProduct) {
  // The product number stays 5 here. The status alone must be enough to treat the product as
  // missing.
  s.product_status = std::string(kDeletedProductStatus);
  EXPECT_EQ(Run("x"), Destination::kProductMenu);
}

TEST_F(StudyMenu, KeysLeadToTheirLevels) {
  struct Case {
    const char* keys;
    Destination want;
  };
  const Case cases[] = {
      {"F2", Destination::kDispatcher},
      {"F10", Destination::kExitConfirmation},
      {"PgDn", Destination::kSamplesMenu},
      {"Enter Esc F1 \"0\" Enter \"9\" Enter F2", Destination::kDispatcher},  // nothing happens
  };
  for (const Case& c : cases) {
    // Level, handoff code and drawn pages are reset for each row, so the values checked after the
    // run were set by that run and not left by the one before.
    s.menu_level = 0;
    s.shared.handoff_code = 2;
    s.page_drawn = {};
    EXPECT_EQ(Run(c.keys), c.want) << c.keys;
    EXPECT_EQ(tpc.pending_keys(), 0u) << c.keys;
    EXPECT_EQ(s.menu_level, 2) << c.keys;
    EXPECT_EQ(s.shared.handoff_code, 0) << c.keys;
  }
}

TEST_F(StudyMenu, MenuScreen) {
  WriteStudy(1, "ANNA", 0);
  s.shared.study_count = 1;
  s.shared.study_number = 1;
  EXPECT_EQ(Run("F2"), Destination::kDispatcher);
  EXPECT_EQ(pc().display().visible_page(), 1);
  EXPECT_EQ(Row(1, 16, 10), "STUDY MENU");
  EXPECT_EQ(Row(4, 2, 37), "1. ENTER (new) / EDIT (current) STUDY");
  EXPECT_EQ(Row(5, 2, 17), "2. RETRIEVE STUDY");
  EXPECT_EQ(Row(6, 2, 15), "3. DELETE STUDY");
  EXPECT_EQ(Row(8, 2, 14), "<PgDn> SAMPLES");
  EXPECT_EQ(Row(13, 49, 13), "ENTER OPTION:");
  EXPECT_EQ(Row(23, 49, 28), "<F3> CLEAR Study from Memory");
  EXPECT_EQ(Row(24, 49, 28), "<F2> EXIT   <F10> QUICK EXIT");
  EXPECT_EQ(Row(3, 49, 16), "PRODUCT: BRACKET");
  EXPECT_EQ(Row(5, 49, 15), "STUDY NO. :   1");
  // Label and value are each padded to ten characters, which gives the 23 columns compared.
  EXPECT_EQ(Row(6, 49, 23), "OPERATOR  :  ANNA      ");
  // The header of the study in memory was read for the entry screen.
  EXPECT_TRUE(s.study_header_loaded);
  EXPECT_EQ(s.study_screen_fields[0], "ANNA      ");
}

TEST_F(StudyMenu, ColourPageIsDrawnOnceMonochromeEveryVisit) {
  EXPECT_EQ(Run("F2"), Destination::kDispatcher);
  // The printed word is a probe: a full redraw would wipe it. It survives the second visit on a
  // colour display and is gone on a monochrome one.
  pc().display().PrintAt(10, 10, "KEPT");
  EXPECT_EQ(Run("F2"), Destination::kDispatcher);
  EXPECT_EQ(Row(10, 10, 4), "KEPT");

  s.shared.display_type = "M";
  // The page flags and both page numbers go back to their starting state, so the monochrome part
  // does not inherit the page drawn in colour.
  s.page_drawn = {};
  pc().display().SetActivePage(0);
  pc().display().SetVisiblePage(0);
  EXPECT_EQ(Run("F2"), Destination::kDispatcher);
  pc().display().PrintAt(10, 10, "GONE");
  EXPECT_EQ(Run("F2"), Destination::kDispatcher);
  EXPECT_EQ(Row(10, 10, 4), "    ");
  EXPECT_FALSE(s.page_drawn[1]);
}

TEST_F(StudyMenu, DeleteWithoutAStudyShowsTheMessage) {
  // Two studies exist but none is current. The count alone must not let the deletion go ahead.
  s.shared.study_count = 2;
  EXPECT_EQ(Run("\"3\" Enter"), std::nullopt);
  EXPECT_EQ(Row(15, 49, 18), "NO STUDY IN MEMORY");
  // The first run was cut off at the message, so its code is cleared by hand before the menu is
  // entered again.
  s.message_code = 0;
  EXPECT_EQ(Run("\"3\" Enter x F2"), Destination::kDispatcher);
  EXPECT_EQ(s.message_code, 0);
  EXPECT_EQ(Row(15, 49, 30), std::string(30, ' '));
}

TEST_F(StudyMenu, ClearStudyRedrawsWithoutTheStudyLines) {
  WriteStudy(1, "ANNA", 0);
  s.shared.study_count = 1;
  s.shared.study_number = 1;
  // The answer N returns to the menu with the study kept, so an F2 is still needed to leave. Only
  // Y sets the number to 0 and blanks its line.
  EXPECT_EQ(Run("F3 \"N\" F2"), Destination::kDispatcher);
  EXPECT_EQ(s.shared.study_number, 1);
  EXPECT_EQ(Run("F3 \"Y\" F2"), Destination::kDispatcher);
  EXPECT_EQ(s.shared.study_number, 0);
  EXPECT_EQ(Row(5, 49, 30), std::string(30, ' '));
  EXPECT_EQ(Row(1, 16, 10), "STUDY MENU");
}

TEST_F(StudyMenu, SavingANewStudyRefreshesTheMenuPage) {
  WriteStudy(1, "ANNA", 0);
  s.shared.study_count = 1;
  s.shared.study_number = 1;
  // Saving a new study stores the raised count in the product's library record, so a library
  // reaching up to record 5 has to exist. Count 1 then gives the new study number 2.
  std::string lib(5 * kProductRecordLength, '\0');
  files().WriteFile(LibraryFileName(VolumeOf(s.shared)), lib);
  EXPECT_EQ(Run("\"1\" Enter \"BERT\" F3 F2"), Destination::kDispatcher);
  EXPECT_EQ(s.shared.study_number, 2);
  EXPECT_EQ(Row(5, 49, 15), "STUDY NO. :   2");
  EXPECT_EQ(Row(6, 49, 23), "OPERATOR  :  BERT      ");
}

TEST_F(StudyMenu, DeletingTheStudyBlanksTheStudyLines) {
  WriteStudy(1, "ANNA", 2);
  s.shared.study_count = 1;
  s.shared.study_number = 1;
  // Option 3 opens the confirmation, F1 confirms it and F2 leaves the menu. The deleted study is
  // pending reuse, yet the page no longer shows its lines.
  EXPECT_EQ(Run("\"3\" Enter F1 F2"), Destination::kDispatcher);
  EXPECT_TRUE(s.pending_reuse);
  EXPECT_EQ(pc().display().visible_page(), 1);
  EXPECT_EQ(Row(5, 49, 30), std::string(30, ' '));
  EXPECT_EQ(Row(6, 49, 30), std::string(30, ' '));
  EXPECT_EQ(Row(1, 16, 10), "STUDY MENU");
}

}  // namespace
}  // namespace spc::test

// The chart's framebuffer against reviewed pictures: a fault in a coordinate, a dash, a tick
// or a glyph's place shows as the pixels that differ. SPC_UPDATE_PICTURES=1 writes the
// pictures anew (review them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/png_writer.h"
#include "report/control_chart.h"
#include "store/file_names.h"
#include "tests/report/control_chart_fixture.h"

namespace spc::test {
namespace {

std::string PicturePath(const std::string& name) {
  return std::string(SPC_SOURCE_DIR) + "/tests/report/pictures/" + name;
}

class ChartPicture : public ChartFixture {
 protected:
  void ExpectPicture(const std::string& name) {
    const Bitmap& frame = pc().graphics().frame();
    const std::string path = PicturePath(name);
    std::string error;
    if (std::getenv("SPC_UPDATE_PICTURES")) {
      ASSERT_TRUE(WritePng(frame, path, error)) << error;
    }
    auto want = ReadPng(path);
    ASSERT_TRUE(want) << "no picture " << path;
    ASSERT_EQ(want->width, frame.width);
    ASSERT_EQ(want->height, frame.height);
    int differ = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const bool on = want->At(x, y) != 0;
        if (on == (frame.at(x, y) != 0)) continue;
        if (differ++ == 0) first_x = x, first_y = y;
      }
    if (differ == 0) return;
    const std::string actual = MakeScratchDir() + "/" + name;
    WritePng(frame, actual, error);
    ADD_FAILURE() << differ << " pixels differ from " << path << ", the first at (" << first_x
                  << ", " << first_y << "); the chart drawn is " << actual;
  }
};

TEST_F(ChartPicture, TextbookSetOnTheColourDisplay) {
  DrawControlChart(pc(), r);
  ExpectPicture("chart_textbook_640.png");
}

TEST_F(ChartPicture, StoredLimitsCrossesAndLettersOnTheMonochromeDisplay) {
  // Stored limits, a deleted sample shown as a cross, a skipped one, and a corrective
  // action code on sample 5.
  tpc.files().MakeDir("IRXDATA");
  tpc.files().MakeDir("IRXDATA\\A");
  std::string codes;
  for (int s = 1; s <= 12; ++s) {
    std::string rec(kCorrectiveRecordLength, ' ');
    if (s == 5) rec.replace(1, 4, "A1R2");
    codes += rec;
  }
  tpc.files().WriteFile(CorrectiveActionFileName(VolumeOf(r.shared), 3, 12), codes);
  r.corrective_display = " ";
  r.shared.display_type = "H";
  r.shared.lcl_x = 8;
  r.shared.ucl_x = 12;
  r.shared.ucl_r = 3.27f;
  SetValues("TTTFTTSTTTTT",
            {10.2f, 9.1f, 10.8f, 13.0f, 11.5f, 9.9f, 0, 8.7f, 10.4f, 11.1f, 9.6f, 10.0f});
  DrawControlChart(pc(), r);
  ExpectPicture("chart_stored_limits_720.png");
}

}  // namespace
}  // namespace spc::test

// Draws a test picture in a graphics mode, for looking at how a terminal shows graphics:
//   spc_graphics_look [720]   (the 640 x 200 mode unless 720 is given)
// Keys: any key goes back to the text mode, another ends.
#include <string>

#include "platform/runner.h"

namespace {

// Everything is laid out in text cells, so the picture scales with the cell size of the chosen
// mode, and printed labels line up with the drawn lines.
void Look(spc::Pc& pc) {
  using spc::ScreenMode;
  const bool mono = !pc.args().empty() && pc.args()[0] == "720";
  spc::TextDisplay& d = pc.display();
  spc::Graphics& g = pc.graphics();
  g.SetMode(mono ? ScreenMode::kGraphics720 : ScreenMode::kGraphics640);
  const int cw = g.cell_width(), ch = g.cell_height();
  // Cells count from 1 and x gives the middle of one: at a cell width of 8, column 10 covers
  // pixels 72 to 79 and x(10) is 76.
  auto x = [&](int c) { return static_cast<int>(cw * (c - 0.5)); };
  auto y = [&](int r) { return static_cast<int>(ch * (r - 0.5)); };
  d.PrintAt(2, 6, "X");
  d.PrintAt(3, 19, "INDIVIDUALS");
  g.Line(x(10), y(4) - 2 * ch, x(10), y(10) + 2 * ch);
  g.Line(x(10), y(10) + 2 * ch, x(40) + 2 * cw, y(10) + 2 * ch);
  const int levels[3] = {y(4), y(7), y(10)};
  const char* labels[3] = {"UCL = 12.5", "XB  = 10.00", "LCL = 7.5"};
  for (int i = 0; i < 3; ++i) {
    g.Line(x(10), levels[i], x(40), levels[i], 1, 0xF0F0);
    // Undoes y to find the text row: at a height of 8, y(4) is 28, and 28 / 8 + 1 is row 4.
    d.PrintAt(levels[i] / ch + 1, 42, labels[i]);
    g.Line(x(10) - 3, levels[i], x(10) + 3, levels[i]);
  }
  int last_x = -1, last_y = -1;
  for (int s = 1; s <= 25; ++s) {
    const int px = x(10) + (x(40) - x(10)) * s / 25;
    // Steps of 7 modulo 10 scatter the points: samples 1, 2 and 3 lie 7, 4 and 1 tenths down from
    // the top level.
    const int py = y(4) + (y(10) - y(4)) * ((s * 7) % 10) / 10;
    g.FillBox(px - 1, py - 1, px + 1, py + 1);
    if (last_x >= 0) g.Line(last_x, last_y, px, py);
    last_x = px;
    last_y = py;
  }
  // The division gives the column before the point's own, and the leading space makes up for it.
  for (int s = 5; s <= 25; s += 5)
    d.PrintAt(13, (x(10) + (x(40) - x(10)) * s / 25) / cw, " " + std::to_string(s));
  d.PrintAt(13, 50, "RUN ABOVE CENTRE LINE");
  g.Box(x(50), y(16), x(78), y(23));
  d.PrintAt(18, 55, "\xC9\xCD\xCD\xBB BOX");
  pc.WaitKey();
  g.SetMode(ScreenMode::kText);
  d.Cls();
  d.PrintAt(12, 30, "BACK IN TEXT MODE");
  pc.WaitKey();
}

}  // namespace

int main(int argc, char** argv) {
  return spc::RunProgramProcess(
      spc::ProgramInfo{"spc_graphics_look",
                       "draws a test picture in the graphics modes (720: the 720 x 348 mode)",
                       "[MODE]"},
      Look, argc, argv);
}

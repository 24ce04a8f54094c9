#include "package_menu/package_menu.h"

#include <string>

namespace spc {
namespace {

struct MenuEntry {
  char key;
  const char* text;
  const char* program;
};

constexpr MenuEntry kEntries[] = {
    {'1', "1. DATA MANAGER (IRX)", "IRX-MAN"},
    {'2', "2. GAGE STUDY - SHORT METHOD", "GR-QUICK"},
    {'3', "3. GAGE STUDY - LONG METHOD", "GR-FULL"},
    {'4', "4. GAGE STUDY - GAGE ACCURACY", "GR-BIAS"},
    {'5', "5. GAGE STUDY - GAGE LINEARITY", "GR-SLOPE"},
    {'6', "6. CALIBRATION GAGE LIBRARY", "GAGE-LIB"},
    {'0', "0. EXIT TO DOS", nullptr},
};

void DrawMenu(Pc& pc) {
  TextDisplay& d = pc.display();
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  d.Color(15, 1);
  d.Cls();
  d.Color(10, 1);
  d.PrintAt(1, 1, "\xC9" + std::string(78, '\xCD') + "\xBB");
  for (int r = 2; r <= 24; ++r) {
    d.PrintAt(r, 1, "\xBA");
    d.PrintAt(r, 80, "\xBA");
  }
  d.PrintAt(25, 1, "\xC8" + std::string(78, '\xCD') + "\xBC");
  d.Color(15, 1);
  const std::string title = " SPC PACKAGE MENU ";
  d.PrintAt(1, 41 - static_cast<int>(title.size()) / 2, title);
  d.PrintAt(1, 68, pc.Date());
  int row = 6;
  for (const MenuEntry& e : kEntries) {
    d.PrintAt(row, 25, e.text);
    row += e.key == '6' ? 2 : 1;
  }
  d.PrintAt(15, 25, "ENTER OPTION: ");
}

}  // namespace

void PkManMain(Pc& pc) {
  DrawMenu(pc);
  TextDisplay& d = pc.display();
  for (;;) {
    d.Locate(15, 39);
    Key k = pc.WaitKey();
    if (k.size() != 1) continue;
    if (k[0] == key::kEsc) k = "0";
    for (const MenuEntry& e : kEntries) {
      if (e.key != k[0]) continue;
      if (!e.program) {
        d.Color(7, 0);
        d.Cls();
        pc.EndProgram();
      }
      try {
        pc.StartProgram(e.program, std::nullopt);
      } catch (const DosError&) {
        d.PrintAt(17, 25, std::string("PROGRAM ") + e.program + " NOT FOUND.          ");
      }
    }
  }
}

}  // namespace spc

/*
 * Paints the fixed parts of two screens: frame, separators, title and key legends. The caller
 * picks the colour pairs first and passes them in; each print uses the pair set last, and later
 * prints overwrite earlier ones, so the order of the steps matters.
 */
#include "transfer/transfer_frame.h"

#include <string>

namespace spc {
namespace {

// Double-line box characters of code page 437.
constexpr char kTopLeft = '\xC9';
constexpr char kTopRight = '\xBB';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';
constexpr char kVertical = '\xBA';
constexpr char kHorizontal = '\xCD';
constexpr char kTeeLeft = '\xCC';
constexpr char kTeeRight = '\xB9';

void Use(TextDisplay& d, ColourPair c) {
  d.Color(c.fg, c.bg);
}

std::string Line(char left, char right) {
  return left + std::string(78, kHorizontal) + right;
}

}  // namespace

TransferColours TransferColoursFor(std::string_view colour_set) {
  if (colour_set == "M") return {{7, 0}, {7, 0}, {7, 0}};
  return {};
}

void DrawTransferFrame(Pc& pc, const TransferColours& colours, int kind, int lines) {
  TextDisplay& d = pc.display();
  Use(d, colours.normal);
  d.Cls();
  Use(d, colours.frame);
  // Row 25 lies below the frame and was cleared in the normal colours; this gives it the frame
  // colours.
  d.PrintAt(25, 1, std::string(80, ' '));
  d.PrintAt(1, 1, Line(kTopLeft, kTopRight));
  d.PrintAt(24, 1, Line(kBottomLeft, kBottomRight));
  for (int row = 2; row <= 23; ++row) {
    d.PrintAt(row, 1, std::string(1, kVertical));
    d.PrintAt(row, 80, std::string(1, kVertical));
  }
  // These lines replace the plain verticals at columns 1 and 80 with tees, so they must follow the
  // loop above.
  for (int row : {3, 16, 18}) d.PrintAt(row, 1, Line(kTeeLeft, kTeeRight));
  // Fills columns 2 to 79 in the frame colours, leaving both verticals intact.
  d.PrintAt(2, 2, std::string(78, ' '));
  d.PrintAt(17, 2, std::string(78, ' '));
  if (lines >= 10) d.PrintAt(17, 3, "Enter Selection:");

  Use(d, colours.title);
  d.PrintAt(2, 9,
            kind == kMainScreen ? "Gage Capability Results Transfer to Calibration Data Base"
                                : "Calibration Data Base - Gage File Retrieve");
  Use(d, colours.normal);
  d.PrintAt(23, 2, "<Esc>  Exit ");
  if (kind == kMainScreen) {
    d.PrintAt(19, 2, "<F1> Continue      ");
    d.PrintAt(20, 2, "<F2> Change ");
  } else {
    d.PrintAt(19, 2, "<F1> Continue List");
    d.PrintAt(20, 2, "<F2> Go To Start of List");
  }
}

}  // namespace spc

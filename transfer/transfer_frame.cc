/*
 * Draws the shared calibration frame first, because that step clears the display, and then prints
 * the key legends for the chosen screen over it, in the normal colours the frame leaves set.
 */
#include "transfer/transfer_frame.h"

namespace spc {

void DrawTransferFrame(Pc& pc, const TransferColours& colours, int kind, int lines) {
  DrawCalibrationFrame(pc, colours,
                       kind == kMainScreen
                           ? "Gage Capability Results Transfer to Calibration Data Base"
                           : "Calibration Data Base - Gage File Retrieve",
                       lines >= 10);
  TextDisplay& d = pc.display();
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

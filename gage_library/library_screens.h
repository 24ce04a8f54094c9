// GAGE-LIB's screens. Each draws, reads its keys and fields, and returns the screen to go to.
#pragma once

#include <string>

#include "gage_library/library_state.h"
#include "platform/pc.h"

namespace spc {

inline constexpr char kLibraryTitle[] = "Calibration Data Base - Gage Library";

LibraryScreen DirectoryScreen(Pc& pc, LibraryState& s);
LibraryScreen GageListScreen(Pc& pc, LibraryState& s);
LibraryScreen GageScreen(Pc& pc, LibraryState& s);
LibraryScreen NewGageScreen(Pc& pc, LibraryState& s);
LibraryScreen TransferListScreen(Pc& pc, LibraryState& s);
LibraryScreen TransferScreen(Pc& pc, LibraryState& s);

// Says the message a screen left for the next one, on row 25, and forgets it.
void ShowPendingMessage(Pc& pc, LibraryState& s);
// A text of a file as the screen shows it: zero bytes (a record cut short) as blanks.
std::string Shown(std::string text);
// "1 gage", "23 gages".
std::string Counted(int64_t n, const std::string& one, const std::string& many);
// The first item of the page of `item`, in pages of `page_length` from 1.
int PageFirst(int item, int page_length);

}  // namespace spc

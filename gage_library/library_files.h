// GAGE-LIB's reads and writes of the calibration data base and of its own setting. Each
// operation opens its file, does its part and closes it again; reading never creates a file.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gage_library/library_state.h"
#include "platform/pc.h"
#include "store/gage_files.h"

namespace spc {

// The file that remembers the directory between runs, in the working directory.
inline constexpr std::string_view kDirectorySettingName = "GAGE-LIB.CFG";

// The directory remembered by the last run; "C:\" when there is none to be read.
std::string RememberedDirectory(Pc& pc, LibraryState& s);
// Remembers the directory for the next run: written beside the setting and put in its place
// in one step. False when it could not be written (the old one stays).
bool RememberDirectory(Pc& pc, LibraryState& s, const std::string& directory);
// The colour set of SP.DAT in the working directory; "" without one.
std::string SystemColourSet(Pc& pc, LibraryState& s);

// Takes the directory for the files: the separator follows from its last character.
void UseDirectory(LibraryState& s, const std::string& directory);
std::string PathOf(const LibraryState& s, std::string_view name);
// Whether the directory exists, tested by creating it as CALXFER does: a directory created
// by the test is removed again.
bool DirectoryExists(Pc& pc, LibraryState& s, const std::string& directory);

FileShape MeasureLibrary(Pc& pc, LibraryState& s);
// Gages first to first + count - 1 of the whole records; fewer when the library ends first.
std::vector<GageRecord> ReadGages(Pc& pc, LibraryState& s, int first, int count);

enum class WriteOutcome {
  kWritten,
  kNotWhole,     // CALGAGES does not hold whole records: nothing is written into it
  kNoSuchGage,   // the gage is not (or no longer) a whole record of the library
  kEmptyEntry,   // the gage is an empty entry: it takes no changes
  kNumberTaken,  // the library grew since the new gage's number was shown
  kFull,         // the library holds kMaxGages gages
};
// Reads gage n again, lets `change` replace its fields and writes the record back whole.
WriteOutcome RewriteGage(Pc& pc, LibraryState& s, int n,
                         const std::function<void(GageRecord&)>& change);
// Appends the record as gage n, which must be the next number of the library.
WriteOutcome AppendGage(Pc& pc, LibraryState& s, int n, const GageRecord& record);

FileShape MeasureTransfers(Pc& pc, LibraryState& s, int gage);
// Transfers first to first + count - 1 of the gage's whole groups.
std::vector<TransferGroup> ReadTransfers(Pc& pc, LibraryState& s, int gage, int first, int count);

}  // namespace spc

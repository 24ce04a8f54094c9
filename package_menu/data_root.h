// The data root of SP.DAT as the set-up checks it: what is wrong with one typed, which folders
// it needs, and whether they are there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pc.h"

namespace spc {

// What is wrong with a data root, "" when nothing. The root is put in front of every data name
// with no separator added, so it ends in a backslash (a folder) or a colon (a drive's root),
// or is empty (the working directory); its folder names are DOS 8.3 names.
std::string DataRootProblem(std::string_view root);

// The folders a good data root needs, outermost first: the root's own folders, then
// root + "IRXDATA" and root + "IRXDATA\A" ("C:\SPC\" gives C:\SPC, C:\SPC\IRXDATA and
// C:\SPC\IRXDATA\A).
std::vector<std::string> DataFolders(std::string_view root);

// The folder the family data directory goes into: the data manager makes the rest itself, but
// fails when this one is missing. Any root, good or not, as SP.DAT may hold it.
std::string DataRootFolder(std::string_view root);

// Whether a DOS name names a folder on the host; false for a file or nothing.
bool IsFolder(Pc& pc, const std::string& dos_name);

}  // namespace spc

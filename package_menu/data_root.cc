/*
 * Checks a typed data root as text alone, then turns a good one into the list of folders it needs.
 * DataFolders tests nothing itself, so a root must have passed DataRootProblem first;
 * DataRootFolder takes any root, which lets the menu use it on whatever SP.DAT holds. Names stay
 * DOS names throughout, and IsFolder alone turns one into a host path and looks at the disk.
 */
#include "package_menu/data_root.h"

#include <cctype>

#include "store/file_names.h"

namespace spc {
namespace {

// Holds the same letters as kFamilyCode in menu_screen.h, which the screens use to name the data
// folder; change both together, or the set-up makes other folders than it shows.
constexpr char kFamilyCode[] = "IRX";
// Characters DOS takes in no file or folder name.
constexpr std::string_view kNotInNames = "\"*+,;<=>?[]|";

bool HasDrive(std::string_view root) {
  return root.size() >= 2 && root[1] == ':' && std::isalpha(static_cast<unsigned char>(root[0]));
}

// "" or what is wrong with one folder name of a root.
std::string NameProblem(std::string_view name) {
  if (name.empty()) return "TWO \\ IN A ROW NAME NO FOLDER.";
  if (name == "." || name == "..") return "NAME EACH FOLDER: . AND .. ARE NOT TAKEN HERE.";
  // The name splits at its first point, so A.B.C leaves B.C as extension and fails on its second
  // point, though B.C is only three characters long.
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3 ||
      ext.find('.') != std::string_view::npos) {
    return std::string(name) +
           " IS NO DOS NAME: AT MOST 8 CHARACTERS, A POINT AND 3 MORE FOR AN EXTENSION.";
  }
  return "";
}

}  // namespace

std::string DataRootProblem(std::string_view root) {
  if (root.empty()) return "";
  if (root.find(' ') != std::string_view::npos) return "A DATA ROOT HOLDS NO BLANKS.";
  if (root.find('/') != std::string_view::npos) return "SEPARATE THE FOLDERS WITH \\, NOT /.";
  if (const size_t bad = root.find_first_of(kNotInNames); bad != std::string_view::npos)
    return std::string("A DATA ROOT CANNOT HOLD ") + root[bad] + " : DOS NAMES DO NOT TAKE IT.";
  const size_t colon = root.find(':');
  if (colon != std::string_view::npos &&
      (colon != 1 || !HasDrive(root) || root.find(':', 2) != std::string_view::npos))
    return "A DRIVE IS ONE LETTER AND A COLON, AS IN C:";
  // Past this test a root ends in a backslash or is just a drive such as C:, so the loop below
  // finds a backslash after each name. Without that, slash + 1 would wrap to 0 and the loop would
  // never end.
  if (root.back() != '\\' && root.back() != ':') {
    return "END THE DATA ROOT WITH \\ (OR WITH : FOR A WHOLE DRIVE): THE DATA FOLDER IS THE ROOT "
           "FOLLOWED BY IRXDATA, SO THIS ONE WOULD GIVE " +
           std::string(root) + "IRXDATA.";
  }
  std::string_view path = HasDrive(root) ? root.substr(2) : root;
  if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty()) {
    const size_t slash = path.find('\\');
    if (std::string problem = NameProblem(path.substr(0, slash)); !problem.empty()) return problem;
    path.remove_prefix(slash + 1);
  }
  return "";
}

std::vector<std::string> DataFolders(std::string_view root) {
  std::vector<std::string> folders;
  std::string folder(HasDrive(root) ? root.substr(0, 2) : "");
  std::string_view path = root.substr(folder.size());
  if (!path.empty() && path.front() == '\\') {
    folder += '\\';
    path.remove_prefix(1);
  }
  while (!path.empty()) {
    const size_t slash = path.find('\\');
    if (!folders.empty()) folder += '\\';
    folder += path.substr(0, slash);
    folders.push_back(folder);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  const Volume volume{std::string(root), kFamilyCode, "A"};
  folders.push_back(FamilyDirName(volume));
  folders.push_back(VolumeDirName(volume));
  return folders;
}

std::string DataRootFolder(std::string_view root) {
  // The data folder's name is joined straight to the root, so its parent ends at the last
  // separator. For C:\SPC without a final backslash that parent is the root of C:, since the data
  // would go to C:\SPCIRXDATA.
  const size_t end = root.find_last_of("\\:");
  if (end == std::string_view::npos) return ".";
  return std::string(root.substr(0, end + 1)) + ".";
}

bool IsFolder(Pc& pc, const std::string& dos_name) {
  try {
    return pc.files().host().IsDir(pc.files().HostPath(dos_name));
  } catch (const DosError&) {
    return false;  // a name DOS could not hold names no folder
  }
}

}  // namespace spc

/*
 * Finds, measures, reads and changes the records of CALGAGES and CALX-n, and keeps the small
 * settings files in the working directory. Disk actions run through Guard, which ties each to a
 * place number for the error trap; a false result means the trap let the program go on, and the
 * caller takes that as an answer. UseDirectory must have set the directory before any path is
 * built with PathOf. Each role has one fixed file number, so an operation closes its file before
 * the next one opens it. Screens measure a file first, then read a page or ask for a change, and
 * the changes check the file again themselves.
 */
#include "gage_library/library_files.h"

#include <algorithm>

#include "basic/list_input.h"
#include "basic/trim.h"
#include "store/places.h"

namespace spc {
namespace {

constexpr int kGageFile = 1;  // file numbers by role
constexpr int kTransferFile = 2;
constexpr std::string_view kNewSettingName = "GAGE-LIB.NEW";
constexpr std::string_view kSystemParametersName = "SP.DAT";
constexpr std::string_view kDefaultDirectory = "C:\\";
constexpr size_t kLongestDirectory = 255;

// Needs s.trap to be set: it is dereferenced without a test, and a new LibraryState holds null
// there.
template <class Op>
bool Guard(LibraryState& s, Place place, Op&& op) {
  return Guarded(*s.trap, PlaceNumber(place), std::forward<Op>(op));
}

// Opens a file that exists as random file `number` and measures it; false, with nothing
// opened or made, when there is no such file.
bool OpenExisting(Pc& pc, LibraryState& s, int number, const std::string& path, int record_length,
                  Place test, Place open, int64_t& length) {
  length = 0;
  // The test comes first because OpenRandom makes a file that is missing, as AppendGage relies on;
  // looking at a library must not leave an empty one behind.
  if (!Guard(s, test, [&] { pc.files().TestOpen(path); })) return false;
  Guard(s, open, [&] {
    pc.files().OpenRandom(number, path, record_length);
    length = pc.files().Lof(number);
  });
  return true;
}

bool OpenLibrary(Pc& pc, LibraryState& s, int64_t& length) {
  return OpenExisting(pc, s, kGageFile, PathOf(s, kGageLibraryName), gage_record::kLength,
                      Place::kLibraryTestGageLibrary, Place::kLibraryOpenGageLibrary, length);
}

bool OpenTransfers(Pc& pc, LibraryState& s, int gage, int64_t& length) {
  return OpenExisting(pc, s, kTransferFile, PathOf(s, TransferFileName(gage)),
                      transfer_record::kLength, Place::kLibraryTestTransferFile,
                      Place::kLibraryOpenTransferFile, length);
}

// The last of `count` items from `first` that lies within `whole`.
int64_t LastOf(int64_t first, int64_t count, int64_t whole) {
  // For items 21 to 30 of 23 this gives 23, so three are read. When `first` lies past the end the
  // result is below `first`, which the callers take as nothing to read.
  return std::min(first + count - 1, whole);
}

}  // namespace

std::string RememberedDirectory(Pc& pc, LibraryState& s) {
  std::string text;
  if (!Guard(s, Place::kLibraryReadSettings,
             [&] { text = pc.files().ReadFile(kDirectorySettingName); }))
    return std::string(kDefaultDirectory);
  // The first line is the setting. Without a line break find_first_of gives npos and substr keeps
  // the whole text; a blank line counts as no setting.
  const std::string line = RightTrim(text.substr(0, text.find_first_of("\r\n")));
  if (line.empty()) return std::string(kDefaultDirectory);
  return line.substr(0, kLongestDirectory);
}

bool RememberDirectory(Pc& pc, LibraryState& s, const std::string& directory) {
  // Written whole beside the setting first: a run stopped in the middle leaves the setting
  // as it was, never a part of a name.
  return Guard(s, Place::kLibraryWriteSettings, [&] {
    pc.files().WriteFile(kNewSettingName, directory + "\r\n");
    pc.files().Replace(kNewSettingName, kDirectorySettingName);
  });
}

std::string SystemColourSet(Pc& pc, LibraryState& s) {
  std::string text;
  if (!Guard(s, Place::kLibraryReadSystemParameters,
             [&] { text = pc.files().ReadFile(kSystemParametersName); }))
    return "";
  // The items are the data root, the display type, the colour set and the heading.
  const std::vector<std::string> items = ReadListItems(text, 3);
  // A file with fewer than three items gives the same answer as a missing one, so the caller has
  // one case to handle.
  return items.size() == 3 ? items[2] : "";
}

void UseDirectory(LibraryState& s, const std::string& directory) {
  s.directory = directory;
  // "C:\" needs no separator, while "C:\DATA" gets one, so that PathOf gives "C:\DATA\CALGAGES".
  // An empty directory gets the backslash too; testing for it first keeps back() off an empty
  // string.
  s.separator = !directory.empty() && directory.back() == '\\' ? "" : "\\";
}

std::string PathOf(const LibraryState& s, std::string_view name) {
  return s.directory + s.separator + std::string(name);
}

bool DirectoryExists(Pc& pc, LibraryState& s, const std::string& directory) {
  // Failure is the yes here: the trap goes on for the path/file access error alone, and other
  // errors, such as a missing parent path, are put to the user instead of being read as an answer.
  if (!Guard(s, Place::kLibraryMakeDir, [&] { pc.files().MakeDir(directory); })) return true;
  Guard(s, Place::kLibraryRemoveDir, [&] { pc.files().RemoveDir(directory); });
  return false;
}

FileShape MeasureLibrary(Pc& pc, LibraryState& s) {
  FileShape shape;
  shape.unit = gage_record::kLength;
  // When there is no file the length stays 0, so whole() and part_bytes() are both 0 and can be
  // used without asking `exists`.
  shape.exists = OpenLibrary(pc, s, shape.length);
  pc.files().Close(kGageFile);
  return shape;
}

std::vector<GageRecord> ReadGages(Pc& pc, LibraryState& s, int first, int count) {
  std::vector<GageRecord> gages;
  int64_t length = 0;
  if (!OpenLibrary(pc, s, length)) return gages;
  const int64_t last = LastOf(first, count, length / gage_record::kLength);
  // A start below 1 or past the last whole record yields an empty list, not an error.
  if (first >= 1 && last >= first) {
    std::string bytes;
    Guard(s, Place::kLibraryReadGage,
          [&] { bytes = pc.files().GetRecords(kGageFile, first, last - first + 1); });
    // Steps by whole records, so a read that comes back short gives fewer gages and never a cut
    // one.
    for (size_t at = 0; at + gage_record::kLength <= bytes.size(); at += gage_record::kLength) {
      GageRecord g;
      g.bytes = bytes.substr(at, gage_record::kLength);
      gages.push_back(std::move(g));
    }
  }
  pc.files().Close(kGageFile);
  return gages;
}

WriteOutcome RewriteGage(Pc& pc, LibraryState& s, int n,
                         const std::function<void(GageRecord&)>& change) {
  DosFiles& files = pc.files();
  int64_t length = 0;
  if (!OpenLibrary(pc, s, length)) return WriteOutcome::kNoSuchGage;
  // Once the file is open, each return goes through this, so that the file number is free for the
  // next operation.
  const auto done = [&](WriteOutcome outcome) {
    files.Close(kGageFile);
    return outcome;
  };
  if (length % gage_record::kLength != 0) return done(WriteOutcome::kNotWhole);
  if (n < 1 || n > length / gage_record::kLength) return done(WriteOutcome::kNoSuchGage);
  GageRecord g;
  // The record is read afresh so that the change is applied to what the disk holds now, not to the
  // copy the screen was drawn from.
  Guard(s, Place::kLibraryReadGage, [&] { g.bytes = files.Get(kGageFile, n); });
  if (g.empty()) return done(WriteOutcome::kEmptyEntry);
  change(g);
  // One record in one write, whole or not at all, and on the disk before the screen says so.
  Guard(s, Place::kLibraryRewriteGage, [&] {
    files.Put(kGageFile, n, g.bytes);
    files.Flush(kGageFile);
  });
  return done(WriteOutcome::kWritten);
}

WriteOutcome AppendGage(Pc& pc, LibraryState& s, int n, const GageRecord& record) {
  DosFiles& files = pc.files();
  int64_t length = 0;
  // The first gage makes the library.
  Guard(s, Place::kLibraryOpenGageLibrary, [&] {
    files.OpenRandom(kGageFile, PathOf(s, kGageLibraryName), gage_record::kLength);
    length = files.Lof(kGageFile);
  });
  const auto done = [&](WriteOutcome outcome) {
    files.Close(kGageFile);
    return outcome;
  };
  // After a part record the new one would either overwrite its bytes or stand out of step
  // with every record number.
  if (length % gage_record::kLength != 0) return done(WriteOutcome::kNotWhole);
  const int64_t gages = length / gage_record::kLength;
  if (gages >= kMaxGages) return done(WriteOutcome::kFull);
  // The user was shown n. If 23 gages made it 24 and someone has added one since, 24 + 1 is no
  // longer 24 and nothing is written; the new gage does not silently take another number.
  if (gages + 1 != n) return done(WriteOutcome::kNumberTaken);
  Guard(s, Place::kLibraryAppendGage, [&] {
    files.PutRecords(kGageFile, n, record.bytes);
    files.Flush(kGageFile);
  });
  return done(WriteOutcome::kWritten);
}

FileShape MeasureTransfers(Pc& pc, LibraryState& s, int gage) {
  FileShape shape;
  // Measured in groups, not records: a file that ends after one or two records of a transfer has
  // part bytes, even though its records are whole.
  shape.unit = transfer_record::kGroupLength;
  shape.exists = OpenTransfers(pc, s, gage, shape.length);
  pc.files().Close(kTransferFile);
  return shape;
}

std::vector<TransferGroup> ReadTransfers(Pc& pc, LibraryState& s, int gage, int first, int count) {
  std::vector<TransferGroup> groups;
  int64_t length = 0;
  if (!OpenTransfers(pc, s, gage, length)) return groups;
  const int64_t last = LastOf(first, count, length / transfer_record::kGroupLength);
  if (first >= 1 && last >= first) {
    using transfer_record::kPerTransfer;
    std::string bytes;
    Guard(s, Place::kLibraryReadTransfers, [&] {
      // Transfers are counted from 1 and take three records each: transfers 4 and 5 start at
      // record 3 * 3 + 1 = 10 and take six records, 10 to 15.
      bytes = pc.files().GetRecords(kTransferFile, kPerTransfer * (first - 1) + 1,
                                    kPerTransfer * (last - first + 1));
    });
    const auto group = static_cast<size_t>(transfer_record::kGroupLength);
    for (size_t at = 0; at + group <= bytes.size(); at += group)
      groups.push_back(DecodeTransferGroup(std::string_view(bytes).substr(at, group)));
  }
  pc.files().Close(kTransferFile);
  return groups;
}

}  // namespace spc

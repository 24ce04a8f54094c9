/*
 * Writes one page of the current product's studies, opening each study's sample file in turn to
 * get its start date and first user field. The caller's `listed` carries the position from page to
 * page.
 */
#include "manager/products/study_page.h"

#include <string>

#include "manager/state/current_records.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/sample_file.h"
#include "ui/list_window.h"

namespace spc {
namespace {

// Bytes past the end of a file read as zero bytes; on the screen they are blanks.
std::string Shown(std::string text) {
  // Zero bytes become blanks one for one, so the text keeps its width and the columns stay
  // aligned.
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  return text;
}

}  // namespace

int ListStudiesPage(Pc& pc, ManagerState& s, int& listed) {
  int written = 0;
  while (written < kListRowsPerPage && listed < s.shared.study_count) {
    ++listed;
    OpenSampleFile(pc, s, listed);
    std::string date = ReadMarkerText(pc, s);
    std::string field;
    if (IsDeletedStudyMark(date)) {
      date = "EMPTY";
    } else {
      std::string header;
      // Reads no further than the end of the third user field. If the read fails, the study is
      // still listed, with an empty user field.
      if (StoreOf(pc, s).TryGet(kSampleFile, 1, kStudyField3Offset + kStudyFieldWidth,
                                Place::kReadStudyHeader, header))
        field = DecodeStudyHeader(header).user_fields[0];
    }
    ++written;
    pc.display().PrintAt(kListFirstRow - 1 + written, kListColumn,
                         StudyListLine(listed, Shown(date), Shown(field)));
  }
  pc.files().Close(kSampleFile);
  if (listed >= s.shared.study_count) pc.display().PrintAt(20, 49, "ALL STUDIES LISTED    ");
  if (listed > kListRowsPerPage) ClearListRows(pc, written);
  return written;
}

}  // namespace spc

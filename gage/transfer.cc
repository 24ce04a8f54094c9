/*
 * Carries a study's results to CALXFER and picks the study up again when that program starts this
 * one afresh. On the way out the results are checked first, the study is saved if its file is
 * missing or out of date, and the block is built last. The study itself does not travel: the block
 * holds its name in two pieces, and the return joins them and reads the file. Both directions
 * leave their outcome for the user in g.messages.
 */
#include "gage/transfer.h"

#include "basic/trim.h"
#include "gage/method.h"
#include "gage/study_file.h"
#include "store/coding.h"
#include "store/places.h"
#include "ui/screen_pieces.h"

namespace spc {

TransferBlock TransferBlockOf(const GageStudy& s, const StudyResults& r,
                              const std::string& colour_set) {
  TransferBlock b;
  b.default_directory = kDefaultCalibrationDirectory;
  b.colour_set = colour_set;
  b.first_transfer = "N";
  b.study_type = RulesOf(s.method).study_type;
  const std::string name = FitText(s.name, kStudyNameWidth);
  // MIC001 is split into "MIC0" and "01" with padding. The second copy starts at position 4 and
  // would throw on a shorter string, so the name must have its full width here.
  name.copy(b.unused1.data(), 4, 0);
  name.copy(b.unused2.data(), 4, 4);
  std::string a = s.gage_id;
  if (!s.characteristic.empty()) a += (a.empty() ? "" : " / ") + s.characteristic;
  const ResultTexts texts = MethodOf(s.method).texts(s, r);
  b.result_a = FitText(a, kResultTextWidth);
  b.result_b = FitText(texts.b, kResultTextWidth);
  b.result_c = FitText(texts.c, kResultTextWidth);
  b.result_d = FitText(texts.d, kResultTextWidth);
  b.result_e = FitText(texts.e, kResultTextWidth);
  b.result_f = FitText(s.date, kShortResultTextWidth);
  return b;
}

std::string StudyNameOf(const TransferBlock& b) {
  // Each piece is taken by its length of four, because no zero byte ends it.
  return Trim(std::string(b.unused1.data(), 4) + std::string(b.unused2.data(), 4));
}

void TransferResults(GageProgram& g) {
  if (!g.pc.ProgramExists("CALXFER")) {
    g.messages = {"PROGRAM CALXFER NOT FOUND.", "NOTHING TRANSFERRED."};
    return;
  }
  const StudyResults results = ComputeStudy(g.study);
  // Checked before the save, so that a study without results neither asks for a name nor writes a
  // file.
  if (const std::string problem = results.Problem(); !problem.empty()) {
    g.messages = {"NOTHING TRANSFERRED:"};
    for (std::string& l : WrapText(problem, 30)) g.messages.push_back(std::move(l));
    g.messages.resize(std::min<size_t>(g.messages.size(), 4));
    return;
  }
  // The study is on file before it leaves: CALXFER starts this program afresh, and the
  // study comes back from its file.
  if (g.study.name.empty() || g.study.changed) {
    const bool saved = g.study.name.empty() ? SaveStudy(g) : WriteStudy(g, g.study.name);
    if (!saved) {
      g.messages = {"THE STUDY WAS NOT SAVED:", "NOTHING TRANSFERRED."};
      return;
    }
  }
  // Built after the save, since a study without a name is asked for one there and the return
  // depends on it.
  const std::string block =
      EncodeTransferBlock(TransferBlockOf(g.study, results, g.ctx.colour_set));
  TextDisplay& d = g.pc.display();
  d.Cls();
  d.PrintAt(10, 20, "LOADING THE TRANSFER PROGRAM......PLEASE WAIT");
  Guarded(g.trap, PlaceNumber(Place::kGageStartTransfer),
          [&] { g.pc.StartProgram("CALXFER", block); });
}

// Call only when the program was started with a handoff, which is dereferenced at once.
void ReturnFromTransfer(GageProgram& g) {
  std::string error;
  const std::optional<TransferBlock> block = DecodeTransferBlock(*g.pc.handoff(), error);
  if (!block) {
    ShowRefusal(g.pc,
                std::string(g.rules.program) + " was handed back a transfer block it cannot read:",
                error, "A key leaves for the package menu.");
    Guarded(g.trap, PlaceNumber(Place::kGageStartPackageMenu),
            [&] { g.pc.StartProgram("PK-MAN", std::nullopt); });
    g.pc.EndProgram(1);
  }
  const std::string name = StudyNameOf(*block);
  std::string reason;
  // An empty or malformed name stops here and is not used to look for a file.
  if (!ValidStudyName(name)) {
    g.messages = {"BACK FROM CALXFER."};
  } else if (LoadStudy(g, name, reason)) {
    g.messages = {"BACK FROM CALXFER WITH", "THE STUDY " + name + "."};
  } else {
    g.messages = {"BACK FROM CALXFER; THE STUDY"};
    for (std::string& l : WrapText(reason, 30)) g.messages.push_back(std::move(l));
    g.messages.resize(std::min<size_t>(g.messages.size(), 4));
  }
}

}  // namespace spc

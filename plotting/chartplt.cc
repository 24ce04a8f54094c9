/*
 * Decodes the shared block handed over, draws its control chart and writes the picture as PDF and
 * SVG files under the next CHART number in the printer's job folder. Host errors become DosError
 * through Check, Guarded passes them to PlotTrap, and the AbandonOperation that follows ends the
 * plot early. The report program is then started again with the handoff as received; without a
 * usable block the package menu is started instead.
 */
#include "plotting/chartplt.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "basic/number_text.h"
#include "platform/dos_error.h"
#include "platform/printer_host.h"
#include "platform/trap.h"
#include "plotting/chartplt_page.h"
#include "report/report_menu.h"
#include "report/report_state.h"
#include "store/places.h"

namespace spc {
namespace {

constexpr char kFilePrefix[] = "CHART-";

// A study without corrective action codes simply has none. Other failures show their code
// and place on row 25; a key then gives the chart up and goes back to the report program.
class PlotTrap : public ErrorTrap {
 public:
  explicit PlotTrap(Pc& pc) : pc_(pc) {}
  TrapAction Handle(int place, int code) override {
    static const TrapRule kNoCodes[] = {
        {PlaceNumber(Place::kReportReadCorrectiveCodes),
         {dos::kFileNotFound, dos::kPathNotFound},
         1},
        {PlaceNumber(Place::kReportReadSampleFlags), {dos::kFileNotFound, dos::kPathNotFound}, 1},
    };
    // The fallback is 0, so just the two missing-file codes at these two places give 1 and let the
    // plot carry on.
    if (MatchTrapRule(kNoCodes, place, code, 0) == 1) return TrapAction::kGoOn;
    pc_.display().PrintAt(25, 1,
                          "PLOTTING ERROR # " + PrintNumber(code) + " AT LINE # " +
                              PrintNumber(place) + ".  PRESS ANY KEY.");
    pc_.WaitKey();
    return TrapAction::kAbandon;
  }

 private:
  Pc& pc_;
};

// Guarded catches DosError and nothing else, so a host errno has to be translated here to reach
// the trap; 0 means success.
void Check(int err, DosOp op, const std::string& what) {
  if (err != 0) throw DosError(DosCodeFromErrno(err, op, false), what);
}

// The folder of the printer's jobs on the host: the PRINTER setting's, relative names from
// the package's working directory.
std::string JobFolder(Pc& pc) {
  PrinterSettings settings;
  if (pc.files().Exists("PRINTER")) settings = ParsePrinterSettings(pc.files().ReadFile("PRINTER"));
  if (!settings.folder.empty() && settings.folder[0] == '/') return settings.folder;
  return pc.files().HostPath(settings.folder);
}

// The next free number after the highest CHART-nnnn in the folder.
int NextChartNumber(HostFs& fs, const std::string& folder) {
  std::vector<std::string> names;
  if (fs.List(folder, names) != 0) return 1;
  int highest = 0;
  const std::string prefix = kFilePrefix;
  for (const std::string& name : names) {
    if (name.size() < prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0) continue;
    int n = 0;
    size_t i = prefix.size();
    // The bound on n ends the loop after seven significant digits at most, so a long run of digits
    // cannot overflow int.
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && n < 1000000; ++i)
      n = n * 10 + (name[i] - '0');
    // CHART-0012.PDF and CHART-0012.SVG both give 12, so the next chart is 13; a name with no
    // digit right after the prefix is left out.
    if (i > prefix.size()) highest = std::max(highest, n);
  }
  return highest + 1;
}

void WriteHostFile(HostFs& fs, const std::string& path, const std::string& bytes) {
  int handle = -1;
  Check(fs.Open(path, true, handle), DosOp::kOpenFile, "cannot write " + path);
  int err = fs.Truncate(handle, 0);
  if (err == 0) err = fs.WriteAt(handle, 0, bytes);
  // The handle is closed even after a failed write, and the earlier error is the one reported.
  const int closed = fs.Close(handle);
  Check(err != 0 ? err : closed, DosOp::kReadWrite, "cannot write " + path);
}

// Pads to four digits but does not cut: 7 gives 0007, 12345 stays as it is.
std::string FourDigits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 4 ? std::string(4 - s.size(), '0') + s : s;
}

}  // namespace

ChartFiles PlotChart(Pc& pc, const SharedBlock& block, ErrorTrap& trap) {
  // The report program's own view of the block, as its start-up makes it.
  ReportState r;
  r.trap = &trap;
  r.shared = block;
  TakeDisplayFlagsAndMasks(r);
  PrepareControlChart(pc, r);
  ChartPage page;
  DrawChartPicture(page, r);
  return ChartFiles{page.Render(ChartPage::Format::kPdf), page.Render(ChartPage::Format::kSvg),
                    r.chart_message};
}

void ChartPltMain(Pc& pc) {
  TextDisplay& d = pc.display();
  pc.graphics().SetMode(ScreenMode::kText);
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  d.Color(7, 0);
  d.Cls();
  d.PrintAt(2, 3, "CHARTPLT - PLOTTING, PLOTTER/PRINTER");
  std::string error;
  std::optional<SharedBlock> block;
  // block stays empty both without a handoff and after a failed decode; the handoff tells the two
  // messages apart.
  if (pc.handoff()) block = DecodeSharedBlock(*pc.handoff(), error);
  if (!block) {
    d.PrintAt(4, 3,
              pc.handoff() ? "THE SHARED BLOCK HANDED OVER IS DAMAGED."
                           : "STARTED WITHOUT A CHART TO PLOT.");
    d.PrintAt(6, 3, "PRESS ANY KEY FOR THE PACKAGE MENU.");
    pc.WaitKey();
    // block is dereferenced further down, so this call must not return.
    pc.StartProgram("PK-MAN", std::nullopt);
  }

  d.PrintAt(4, 3, "PLOTTING THE MOVING RANGE CHART . . .");
  pc.Pause(0);
  PlotTrap trap(pc);
  try {
    ChartFiles files = PlotChart(pc, *block, trap);
    // Render returns an empty string when cairo fails; the throw takes that to the DosError
    // handler below.
    if (files.pdf.empty() || files.svg.empty()) throw DosError(dos::kDeviceFault, "no picture");
    HostFs& fs = pc.files().host();
    const std::string folder = JobFolder(pc);
    std::string base;
    // The folder has to exist before it is searched for the next number. PlotTrap says go on just
    // for the two report reads, so base is set whenever this returns.
    Guarded(trap, PlaceNumber(Place::kPlotMakeFolder), [&] {
      if (!fs.IsDir(folder)) Check(fs.MakeDir(folder), DosOp::kMakeDir, "cannot make " + folder);
      base = folder + "/" + kFilePrefix + FourDigits(NextChartNumber(fs, folder));
    });
    Guarded(trap, PlaceNumber(Place::kPlotWriteChart), [&] {
      WriteHostFile(fs, base + ".PDF", files.pdf);
      WriteHostFile(fs, base + ".SVG", files.svg);
    });
    d.PrintAt(6, 3, "THE CHART IS IN");
    d.PrintAt(7, 5, base.substr(0, 74) + ".PDF");
    d.PrintAt(8, 5, "AND THE SAME .SVG");
    d.PrintAt(10, 3, "PRESS ANY KEY TO RETURN TO THE REPORTS.");
    pc.WaitKey();
  } catch (const AbandonOperation&) {
  } catch (const DosError& e) {
    // Cairo could not make the picture: the trap shows it like a device fault.
    try {
      // Throwing the error again inside Guarded hands it to the trap, which answers kAbandon; the
      // inner catch absorbs the resulting AbandonOperation, so the return to the report program
      // still runs.
      Guarded(trap, PlaceNumber(Place::kPlotWriteChart), [&] { throw e; });
    } catch (const AbandonOperation&) {
    }
  }
  // The block goes back as it came.
  d.Cls();
  d.PrintAt(14, 34, "PLEASE WAIT");
  Guarded(trap, PlaceNumber(Place::kPlotStartReport),
          [&] { pc.StartProgram("IRX-REPA", *pc.handoff()); });
  pc.EndProgram(1);
}

}  // namespace spc

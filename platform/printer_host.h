// The line printer of the production PC: every job is kept as its exact bytes in a folder
// and rendered to a PDF by the helper program spc-print (so that no program loads the PDF
// library), the session's renderer (print_spooler.h); a setting can hand each PDF on to the
// system's print queue. docs/printer.md describes the files and the settings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print_spooler.h"
#include "platform/printer.h"

namespace spc {

// The PRINTER setting file: lines NAME=VALUE, names in any case, "#" starts a comment.
struct PrinterSettings {
  std::string folder = "PRINTS";  // FOLDER: where jobs go (relative: to the current directory)
  bool queue = false;             // QUEUE=LP: each PDF also goes to the print queue with lp
  std::string destination;        // DESTINATION: lp's -d queue name (letters, digits, - _ .)
  int fault = 0;  // STATE=OFFLINE (24), FAULT (25) or NOPAPER (27): the printer reports it
};

// The settings a text gives; lines it cannot use are ignored, a destination that is not a
// plain queue name is dropped.
PrinterSettings ParsePrinterSettings(std::string_view text);

class HostPrinter : public Printer {
 public:
  // settings_file: the PRINTER file, read again before every call so that a user can put
  // the printer back on line at a device-error prompt; renderer: the spc-print program;
  // wait: the job's end waits until its PDF is made by a helper of its own (tests), else the
  // job goes to the session's renderer and the program goes on.
  HostPrinter(std::string settings_file, std::string renderer, bool wait);
  ~HostPrinter() override;

  void Write(std::string_view bytes) override;
  void PrintScreen(const Bitmap& screen) override;
  void PrintReportPicture(const Bitmap& picture) override;
  void EndJob() override;
  // EndJob then leaves the job's state in the folder (HELD-JOB), and the first printing of
  // the next printer on that folder appends to the same job.
  void KeepJobForNextProgram() override { keep_ = true; }
  void EndHeldJob() override;
  // The session's renderer, for the program started next.
  std::optional<std::string> HandOver() override { return spooler_.HandOver(); }

  // Takes over the session's renderer from the program before (its HandOver); false when
  // `handed` names none.
  bool AdoptRenderer(std::string_view handed) { return spooler_.Adopt(handed); }
  // The printer's end waits until the session's renderer has rendered every job and ended
  // (the end of an unattended run, whose caller counts on every PDF being there).
  void WaitForRendererAtEnd() { wait_at_end_ = true; }

  // The byte file of the last job ended ("" before the first); its PDF has the same name
  // ending in .PDF.
  const std::string& last_job() const { return last_job_; }

 private:
  PrinterSettings Settings() const;
  void OpenJob(const PrinterSettings& settings);
  // Takes up the job a printer before this one held for it; false when there is none.
  bool ResumeHeldJob(const PrinterSettings& settings);
  // False when the state file cannot be written.
  bool HoldJob();
  void Append(std::string_view bytes);
  void AddPicture(const Bitmap& picture, bool headed);

  std::string settings_file_;
  std::string renderer_;
  bool wait_;
  bool wait_at_end_ = false;
  PrintSpooler spooler_;
  bool open_ = false;
  bool keep_ = false;
  PrinterSettings job_settings_;
  std::string job_;  // host path of the byte file, ending in .PRN
  int fd_ = -1;
  size_t written_ = 0;
  std::vector<size_t> picture_offsets_;  // bytes of the job sent before each screen print
  std::vector<bool> picture_headed_;     // for each: a report picture (PrintReportPicture)
  std::string last_job_;
};

// The printer of a program started from `program_dir`: settings in PRINTER in the current
// directory, the helper beside the program; `handed`: the session's renderer as the program
// before handed it on; `unattended`: the run's end waits for every PDF.
std::unique_ptr<Printer> MakeHostPrinter(const std::string& program_dir,
                                         const std::optional<std::string>& handed, bool unattended);

// Writes a picture as a new binary PBM file (the helper's input), never through a link.
// Returns false, with errno set, on failure.
bool WritePbm(const std::string& path, const Bitmap& picture);

}  // namespace spc

// The line printer of the emulated PC: an 80-column character device (CR LF lines, character
// 18 and form feed 12) and the print-screen service, which copies the graphics screen into
// the job as a picture. Faults (off line, out of paper, time-out) are thrown as DosError with
// the codes of the trap's table (24, 25, 27, 57), so that they reach the program's trap.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"

namespace spc {

class Printer {
 public:
  virtual ~Printer() = default;
  // LPRINT: sends bytes to the printer.
  virtual void Write(std::string_view bytes) = 0;
  // The print-screen service: the picture goes into the current job as a page of its own.
  virtual void PrintScreen(const Bitmap& screen) = 0;
  // A picture for a report page: the lines printed since the sheet began are its heading and
  // share its sheet (a screen print takes a sheet of its own).
  virtual void PrintReportPicture(const Bitmap& picture) { PrintScreen(picture); }
  // The program is done with the printer for now: the job so far is complete.
  virtual void EndJob() = 0;
  // The job goes on in the program started next (a batch chart and its capability report are
  // one job): this program's next EndJob hands the job on instead of ending it.
  virtual void KeepJobForNextProgram() {}
  // The job held for this program by the one before ends as it stands, as a job of its own
  // (a batch printout given up before it printed anything): nothing printed next joins it.
  virtual void EndHeldJob() { EndJob(); }
  // What the program started next needs to print on where this one stops (the renderer of
  // the session's jobs); none when there is nothing to hand on.
  virtual std::optional<std::string> HandOver() { return std::nullopt; }
};

// Keeps every job in memory; the default printer of a PC and the one tests read.
class MemoryPrinter : public Printer {
 public:
  struct Job {
    std::string bytes;
    std::vector<Bitmap> screens;
    std::vector<bool> headed;  // for each screen: a report picture, headed by the lines before
  };
  void Write(std::string_view bytes) override;
  void PrintScreen(const Bitmap& screen) override;
  void PrintReportPicture(const Bitmap& picture) override;
  void EndJob() override;
  // Finished jobs, then the one in progress (if anything was printed since the last end).
  std::vector<Job> jobs() const;

  // After `after` calls that print, the next `times` calls of Write or PrintScreen fail with
  // the DOS code (24 off line, 27 out of paper, ...) and print nothing; times < 0: every call
  // until ClearFaults.
  void Fail(int code, int times = 1, int after = 0);
  void ClearFaults() { fail_times_ = 0; }
  // Calls that failed so far.
  int failures() const { return failures_; }

 private:
  void CheckFault();
  std::vector<Job> done_;
  Job current_;
  bool open_ = false;
  int fail_code_ = 0;
  int fail_times_ = 0;
  int fail_after_ = 0;
  int failures_ = 0;
};

}  // namespace spc

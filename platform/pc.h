// The emulated PC handed to every program: display, keyboard, files, clock, program starts.
// Nothing in a program reaches the operating system except through it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/dos_files.h"
#include "platform/front_end.h"
#include "platform/graphics.h"
#include "platform/printer.h"

namespace spc {

// The host clock's time of day as hh:mm.
std::string HostTime();

// Non-local exits of a program. They unwind to the runner, which ends the process or starts
// the next program.
struct ProgramEnd {
  int status = 0;
  // Said on stderr once the terminal is given back (a run without a screen, such as an
  // unattended printout, has no other way to say why it failed).
  std::string message;
};
struct ProgramStart {
  std::string name;
  std::optional<std::string> block;  // the hand-off bytes; none for a start afresh
};

// Which programs can be started: in production the files beside the running program.
class ProgramHost {
 public:
  virtual ~ProgramHost() = default;
  virtual bool ProgramExists(const std::string& name) = 0;
};

class Pc {
 public:
  using DateSource = std::function<std::string()>;
  Pc(FrontEnd& front_end, DosFiles& files, ProgramHost& host, DateSource date,
     std::optional<std::string> handoff, std::vector<std::string> args);

  TextDisplay& display() { return display_; }
  DosFiles& files() { return files_; }
  // The graphics modes; text printed while one is on is drawn into its framebuffer.
  Graphics& graphics() { return display_.graphics(); }
  // The line printer; a MemoryPrinter unless the runner or a test sets another.
  Printer& printer() { return *printer_; }
  void SetPrinter(std::unique_ptr<Printer> printer) { printer_ = std::move(printer); }
  // The printer, for the program started next in the same process.
  std::unique_ptr<Printer> TakePrinter() { return std::move(printer_); }
  FrontEnd& front_end() { return front_end_; }

  // INKEY$: a key if one is waiting, else nothing. Shows the screen first.
  std::optional<Key> Inkey();
  // The key Inkey would take next, left waiting; nothing if none is waiting. Shows the screen
  // first.
  std::optional<Key> PeekKey();
  // Takes `wanted` if it was typed, wherever it stands among the waiting keys; the others
  // stay waiting in their order.
  bool TakeWaitingKey(const Key& wanted) { return front_end_.TakeWaitingKey(wanted); }
  // Waits for a key, showing the screen first.
  Key WaitKey();
  // Shows the screen, then waits: what was drawn before a pause is seen during it.
  void Pause(int milliseconds) {
    front_end_.Present(display_);
    front_end_.Sleep(milliseconds);
  }
  void Bell() { front_end_.Bell(); }

  // The bytes this program was started with; none when it was started afresh.
  const std::optional<std::string>& handoff() const { return handoff_; }
  // Arguments after the program name (only the gage-study programs read any).
  const std::vector<std::string>& args() const { return args_; }

  // Starts another program in place of this one: throws ProgramStart, or DosError 53 when no
  // such program exists.
  [[noreturn]] void StartProgram(const std::string& name, std::optional<std::string> block);
  [[noreturn]] void EndProgram(int status = 0, std::string message = {}) {
    throw ProgramEnd{status, std::move(message)};
  }
  // The command interpreter; the caller redraws afterwards.
  void Shell();

  // The system date as mm-dd-yyyy.
  std::string Date() const { return date_(); }
  // The system time as hh:mm; the host clock unless a source is set (tests).
  std::string Time() const { return time_ ? time_() : HostTime(); }
  void SetTimeSource(DateSource time) { time_ = std::move(time); }
  // Whether a program of the package is installed beside this one (a presence test of its
  // program file, without starting it).
  bool ProgramExists(const std::string& name) { return host_.ProgramExists(name); }

  // BIOS state without meaning here: the keyboard status byte at 0000:0417h and the
  // function-key labels. Kept as calls so that start-up reads step by step.
  void ClearKeyboardStatus() {}
  void HideFunctionKeyLabels() {}

 private:
  TextDisplay display_;
  std::unique_ptr<Printer> printer_ = std::make_unique<MemoryPrinter>();
  FrontEnd& front_end_;
  DosFiles& files_;
  ProgramHost& host_;
  DateSource date_;
  DateSource time_;
  std::optional<std::string> handoff_;
  std::vector<std::string> args_;
};

// Today's date from the host clock as mm-dd-yyyy.
std::string HostDate();

}  // namespace spc

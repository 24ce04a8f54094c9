// The test harness: runs programs of the package on the headless PC in a private working
// directory, chains their starts in process, and reads the screen and the files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/headless.h"
#include "platform/host_fs.h"
#include "platform/pc.h"

namespace spc::test {

struct StartRecord {
  std::string name;                  // the program started
  std::optional<std::string> block;  // what it was handed; none for a start afresh
};

enum class Ending {
  kEnded,          // the last program ended
  kStopped,        // a program started one that the test stops at (see StopAt)
  kKeysExhausted,  // a program waited for a key after the script ran out
  kTooManyStarts,  // the chain went on without end
};

struct RunResult {
  Ending ending = Ending::kEnded;
  int status = 0;
  std::string message;  // what the last program said on ending, for stderr
  std::string screen;   // the visible page at the end
};

class TestMachine : private ProgramHost {
 public:
  TestMachine();
  ~TestMachine() override;

  // Queues keys, in the key script form: "abc" F1 Ctrl+Right Enter.
  void Keys(const std::string& script);
  // Chains stop (without running it) at a start of this program.
  void StopAt(const std::string& program) { stop_at_.insert(program); }
  // The program counts as not installed: starting it fails with file not found.
  void Uninstall(const std::string& program) { missing_.insert(program); }
  void SetDate(std::string date) { date_ = std::move(date); }

  // Runs a program and whatever it starts, until one ends, a stop, or the keys run out.
  // Keys running out fails the test with a dump of the screen unless expected.
  RunResult Run(const std::string& program, std::optional<std::string> block = std::nullopt,
                std::vector<std::string> args = {}, bool expect_keys_exhausted = false);

  const std::vector<StartRecord>& starts() const { return starts_; }
  // The display as the last program left it.
  const TextDisplay& display() const { return display_; }
  // Cells of the visible page.
  std::string Text(int row, int col, int len) const;
  std::string Row(int row) const { return Text(row, 1, kScreenCols); }
  uint8_t Attr(int row, int col) const;
  uint8_t Char(int row, int col) const;
  std::string Screen() const { return display_.Dump(); }

  // Files in the working directory, by DOS name.
  std::string ReadFile(const std::string& dos_path);
  void WriteFile(const std::string& dos_path, const std::string& bytes);
  bool Exists(const std::string& dos_path) { return files_.Exists(dos_path); }
  std::string HostPath(const std::string& dos_path) { return files_.HostPath(dos_path); }
  const std::string& dir() const { return dir_; }
  FaultyFs& faults() { return faulty_; }
  DosFiles& files() { return files_; }
  HeadlessFrontEnd& front_end() { return front_end_; }
  // The printer every program of the run prints on.
  MemoryPrinter& printer() { return printer_; }

 private:
  bool ProgramExists(const std::string& name) override;

  std::string dir_;
  PosixFs posix_;
  FaultyFs faulty_{posix_};
  DosFiles files_;
  HeadlessFrontEnd front_end_;
  TextDisplay display_;
  MemoryPrinter printer_;
  std::vector<StartRecord> starts_;
  std::set<std::string> stop_at_;
  std::set<std::string> missing_;
  std::string date_ = "06-15-1994";
};

// A file name's host path in a fresh scratch directory, for tests of the file layer alone.
std::string MakeScratchDir();

}  // namespace spc::test

namespace spc::test {

// One PC without programs, for testing screen routines directly.
class TestPc : private ProgramHost {
 public:
  TestPc();
  ~TestPc() override;
  Pc& pc() { return *pc_; }
  TextDisplay& display() { return pc_->display(); }
  void Keys(const std::string& script) { front_end_.Feed(script); }
  size_t pending_keys() const { return front_end_.pending(); }
  std::string Text(int row, int col, int len) const;
  DosFiles& files() { return files_; }
  FaultyFs& faults() { return faulty_; }

 private:
  bool ProgramExists(const std::string&) override { return true; }
  std::string dir_;
  PosixFs posix_;
  FaultyFs faulty_{posix_};
  DosFiles files_;
  HeadlessFrontEnd front_end_;
  std::unique_ptr<Pc> pc_;
};

}  // namespace spc::test

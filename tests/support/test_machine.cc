/*
 * Runs programs inside the test process, one after another, as a chain of starts. Each program
 * gets a new Pc, while the files, the display contents, the printer and the key queue belong to
 * the machine and carry over. A program leaves by returning or by throwing: an end, a start of
 * another program, or a wait for a key that the script no longer has. Run turns these into the
 * result or into the next round of its loop. TestPc offers a single Pc on the same kind of scratch
 * directory, without the chain.
 */
#include "tests/support/test_machine.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "programs/registry.h"

namespace spc::test {

std::string MakeScratchDir() {
  // mkdtemp replaces the six X in place, so templ then holds the name of the new directory.
  std::string templ = (std::filesystem::temp_directory_path() / "spc-test-XXXXXX").string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  return templ;
}

namespace {

// Hands a program's printing on to the machine's printer, which outlives the program.
class SharedPrinter : public Printer {
 public:
  explicit SharedPrinter(Printer& to) : to_(to) {}
  void Write(std::string_view bytes) override { to_.Write(bytes); }
  void PrintScreen(const Bitmap& screen) override { to_.PrintScreen(screen); }
  void PrintReportPicture(const Bitmap& picture) override { to_.PrintReportPicture(picture); }
  void EndJob() override { to_.EndJob(); }
  void EndHeldJob() override { to_.EndHeldJob(); }

 private:
  Printer& to_;
};

}  // namespace

static DriveMap MapFor(const std::string& dir) {
  DriveMap map;
  map.working_dir = dir;
  map.default_root = dir;
  return map;
}

TestMachine::TestMachine() : dir_(MakeScratchDir()), files_(faulty_, MapFor(dir_)) {}

TestMachine::~TestMachine() {
  // Files are closed before their directory goes. The error_code form of remove_all reports
  // failure without throwing, as a destructor must not throw.
  files_.CloseAll();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void TestMachine::Keys(const std::string& script) {
  front_end_.Feed(script);
}

bool TestMachine::ProgramExists(const std::string& name) {
  return FindProgram(name) != nullptr && missing_.count(name) == 0;
}

RunResult TestMachine::Run(const std::string& program, std::optional<std::string> block,
                           std::vector<std::string> args, bool expect_keys_exhausted) {
  RunResult result;
  std::string name = program;
  for (int hops = 0;; ++hops) {
    // Rounds 0 to 64 run, so a chain may hold 65 programs before it counts as endless.
    if (hops > 64) {
      result.ending = Ending::kTooManyStarts;
      ADD_FAILURE() << "programs kept starting one another; last " << name;
      break;
    }
    ProgramMain main = FindProgram(name);
    if (!main) {
      ADD_FAILURE() << "no program " << name;
      break;
    }
    Pc pc(
        front_end_, files_, *this, [this] { return date_; }, block, args);
    // The screen is copied in here and back out after the run, so a program finds what its
    // predecessor left.
    pc.display() = display_;
    pc.SetPrinter(std::make_unique<SharedPrinter>(printer_));
    // The arguments are for the first program; later ones get a block only.
    args.clear();
    bool again = false;
    try {
      main(pc);
      result.ending = Ending::kEnded;
    } catch (const ProgramEnd& e) {
      result.ending = Ending::kEnded;
      result.status = e.status;
      result.message = e.message;
    } catch (const ProgramStart& s) {
      // Recorded before the stop is checked, so starts() also lists the program that was not run.
      starts_.push_back(StartRecord{s.name, s.block});
      if (stop_at_.count(s.name)) {
        result.ending = Ending::kStopped;
      } else {
        name = s.name;
        block = s.block;
        again = true;
      }
    } catch (const KeysExhausted& e) {
      result.ending = Ending::kKeysExhausted;
      if (!expect_keys_exhausted)
        ADD_FAILURE() << name << " waits for a key after the script ran out. Screen:\n"
                      << e.screen();
    }
    // Reached after a throw as well, so files a program left open do not stay open for the next
    // one.
    files_.CloseAll();
    display_ = pc.display();
    if (!again) break;
  }
  result.screen = display_.Dump();
  return result;
}

std::string TestMachine::Text(int row, int col, int len) const {
  std::string out;
  const Page& p = display_.visible();
  // Reading stops at the right edge, so the text may be shorter than len.
  for (int c = col; c < col + len && c <= kScreenCols; ++c)
    out += static_cast<char>(p.at(row, c).ch);
  return out;
}

uint8_t TestMachine::Attr(int row, int col) const {
  return display_.visible().at(row, col).attr;
}
uint8_t TestMachine::Char(int row, int col) const {
  return display_.visible().at(row, col).ch;
}

std::string TestMachine::ReadFile(const std::string& dos_path) {
  return files_.ReadFile(dos_path);
}

void TestMachine::WriteFile(const std::string& dos_path, const std::string& bytes) {
  files_.WriteFile(dos_path, bytes);
}

}  // namespace spc::test

namespace spc::test {

TestPc::TestPc() : dir_(MakeScratchDir()), files_(faulty_, MapFor(dir_)) {
  // The conversion to the private base is allowed only inside the class, so it is made here and
  // not within make_unique.
  ProgramHost& host = *this;
  pc_ = std::make_unique<Pc>(
      front_end_, files_, host, [] { return std::string("06-15-1994"); }, std::nullopt,
      std::vector<std::string>{});
}

TestPc::~TestPc() {
  files_.CloseAll();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string TestPc::Text(int row, int col, int len) const {
  return pc_->display().TextAt(row, col, len);
}

}  // namespace spc::test

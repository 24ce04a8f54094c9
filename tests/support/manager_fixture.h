// A data manager state on a headless PC with an empty data root (IRXDATA\A made) and a trap
// that records what it was asked: the base of the tests of the data manager's routines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "manager/state/current_records.h"
#include "manager/state/manager_state.h"
#include "platform/trap.h"
#include "store/file_names.h"
#include "tests/support/test_machine.h"

namespace spc::test {

// Records every failure and answers with `action`: end by default, so that a failure the
// test did not plan stops it.
class RecordingTrap : public ErrorTrap {
 public:
  TrapAction Handle(int place, int code) override {
    asked.emplace_back(place, code);
    return action;
  }
  TrapAction action = TrapAction::kEnd;
  std::vector<std::pair<int, int>> asked;
};

class ManagerFixture : public ::testing::Test {
 protected:
  ManagerFixture() {
    s.trap = &trap;
    s.shared.family_code = "IRX";
    s.shared.volume_letter = "A";
    s.shared.data_root = "";
    s.shared.display_type = "C";
    s.shared.colour_set = "C";
    files().MakeDir("IRXDATA");
    files().MakeDir("IRXDATA\\A");
  }

  DosFiles& files() { return tpc.files(); }
  Pc& pc() { return tpc.pc(); }
  TextDisplay& display() { return tpc.display(); }
  std::string Text(int row, int col, int len) const { return tpc.Text(row, col, len); }

  TestPc tpc;
  RecordingTrap trap;
  ManagerState s;
};

}  // namespace spc::test

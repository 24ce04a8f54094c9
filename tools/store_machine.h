// A data manager state on the host file system, for the tools that make data sets through the
// package's own store code: any failure ends the tool with its DOS code and place.
#pragma once

#include <iostream>
#include <optional>
#include <string>

#include "manager/state/current_records.h"
#include "manager/state/manager_state.h"
#include "platform/dos_files.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "platform/trap.h"

namespace spc {

class StoreMachine : private ErrorTrap, private ProgramHost {
 public:
  // Names without a drive live in dir, which is also every drive's root.
  StoreMachine(const std::string& tool, const std::string& dir)
      : tool_(tool),
        files(posix_, MapFor(dir)),
        pc(front_end_, files, *this, HostDate, std::nullopt, {}) {
    s.trap = this;
    s.shared.family_code = "IRX";
    s.shared.volume_letter = "A";
    s.shared.display_type = "C";
    s.shared.colour_set = "C";
  }

 private:
  static DriveMap MapFor(const std::string& dir) {
    DriveMap map;
    map.working_dir = dir;
    map.default_root = dir;
    return map;
  }
  TrapAction Handle(int place, int code) override {
    std::cerr << tool_ << ": DOS error " << code << " at place " << place << "\n";
    return TrapAction::kEnd;
  }
  bool ProgramExists(const std::string&) override { return false; }

  std::string tool_;
  PosixFs posix_;
  HeadlessFrontEnd front_end_;

 public:
  DosFiles files;
  Pc pc;
  ManagerState s;
};

}  // namespace spc

// Every program of the package by its name, so that a process or a test can run any of them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/runner.h"

namespace spc {

// The program's entry, or nullptr for a name the package does not have.
ProgramMain FindProgram(std::string_view name);
std::vector<std::string_view> ProgramNames();

}  // namespace spc

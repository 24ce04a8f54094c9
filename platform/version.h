// The package's version, as every program and tool prints it on --version.
#pragma once

namespace spc {

const char* PackageVersion();

}  // namespace spc

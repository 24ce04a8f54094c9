/*
 * Returns the build's SPC_VERSION text, or "0" when that macro is undefined.
 */
#include "platform/version.h"

namespace spc {

const char* PackageVersion() {
#ifdef SPC_VERSION
  return SPC_VERSION;
#else
  return "0";
#endif
}

}  // namespace spc

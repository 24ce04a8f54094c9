// The text a stored single is loaded into an edit field with.
#pragma once

#include <string>

namespace spc {

// A text of at most `width` characters whose leading number, taken as a single, is `value`:
// NumText when that serves, else the shortest plain or exponent form that does (12345678,
// 1.2345678E7). When no text of that width reads back to the value, the one that comes
// nearest to it.
std::string FieldTextOfSingle(float value, int width);

}  // namespace spc

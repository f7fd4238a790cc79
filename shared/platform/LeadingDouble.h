#pragma once

#include <string>

namespace PLATFORM {

// The floating point number at the start of text, read as strtod reads it:
// leading blanks, one sign, decimal or 0x hexadecimal digits with their
// exponent, inf or nan by name; what follows is ignored. False when nothing
// can be read or the number is too large for a double; a number too small
// for one reads as the nearest value it holds.
bool ReadLeadingDouble(const std::string& text, double& number);

}  // namespace PLATFORM

#pragma once

#include <string>

namespace PLATFORM {

// Which case the digits a-f are written in.
enum class HexLetters { kLower, kUpper };

// The digit of a value from 0 to 15.
char HexDigit(unsigned value, HexLetters letters = HexLetters::kLower);

// byte as two hexadecimal digits ("0a", "FF"), appended to text.
void AppendHexByte(std::string& text, unsigned char byte, HexLetters letters = HexLetters::kLower);

}  // namespace PLATFORM

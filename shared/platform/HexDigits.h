#pragma once

#include <string>

namespace PLATFORM {

// Which case the digits a-f are written in.
enum class HexLetters { kLower, kUpper };

// byte as two hexadecimal digits ("0a", "FF"), appended to text.
void AppendHexByte(std::string& text, unsigned char byte, HexLetters letters = HexLetters::kLower);

}  // namespace PLATFORM

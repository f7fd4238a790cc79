/*
 * Maps values to hex digits by indexing a digit string.
 */
#include "platform/HexDigits.h"

namespace PLATFORM {

char HexDigit(unsigned value, HexLetters letters) {
    // Only the low four bits count, so 0x1A gives 'a'.
    return (letters == HexLetters::kUpper ? "0123456789ABCDEF" : "0123456789abcdef")[value & 0x0F];
}

void AppendHexByte(std::string& text, unsigned char byte, HexLetters letters) {
    // The high four bits go first, so 0x3C gives "3c".
    text += HexDigit(byte >> 4, letters);
    text += HexDigit(byte, letters);
}

}  // namespace PLATFORM

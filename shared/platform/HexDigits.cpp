#include "platform/HexDigits.h"

namespace PLATFORM {

void AppendHexByte(std::string& text, unsigned char byte, HexLetters letters) {
    const char* const digits =
        letters == HexLetters::kUpper ? "0123456789ABCDEF" : "0123456789abcdef";
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
}

}  // namespace PLATFORM

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/HexDigits.h"

namespace REPORTFRAME {

// The text with every ASCII control character written out, so that a
// message echoing what a user gave (an option, a path, an address) or what
// a server said stays on one line and sends no control sequence to the
// terminal: "\n", "\r" and "\t" as such, the others as "\x1b" and the like.
// Every other byte (a backslash of a Windows path, UTF-8) stays as it is.
std::string EscapeControls(std::string_view text);

// The same text handed piece by piece, in order, to append(const char*,
// std::size_t), taking no memory: for a line written where none may be left.
template <class Append>
void EscapeControlsTo(std::string_view text, Append&& append) {
    std::size_t kept = 0;  // start of the bytes that stay as they are
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte != 0x7f) {
            continue;
        }
        append(text.data() + kept, at - kept);
        kept = at + 1;
        char escape[4] = {'\\', 'x', PLATFORM::HexDigit(byte >> 4), PLATFORM::HexDigit(byte)};
        std::size_t size = 4;
        if (byte == '\n' || byte == '\r' || byte == '\t') {
            escape[1] = byte == '\n' ? 'n' : byte == '\r' ? 'r' : 't';
            size = 2;
        }
        append(escape, size);
    }
    append(text.data() + kept, text.size() - kept);
}

}  // namespace REPORTFRAME

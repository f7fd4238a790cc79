#include "reportframe/EscapedText.h"

#include "platform/HexDigits.h"

namespace REPORTFRAME {

std::string EscapeControls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else {
            shown += "\\x";
            PLATFORM::AppendHexByte(shown, byte);
        }
    }
    return shown;
}

}  // namespace REPORTFRAME

/*
 * Collects EscapeControlsTo's pieces into one string, reserved at the input's size because escapes
 * only add bytes.
 */
#include "reportframe/EscapedText.h"

namespace REPORTFRAME {

std::string EscapeControls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    EscapeControlsTo(text,
                     [&shown](const char* piece, std::size_t size) { shown.append(piece, size); });
    return shown;
}

}  // namespace REPORTFRAME

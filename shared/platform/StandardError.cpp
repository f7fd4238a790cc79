/*
 * Loops write(2) over what is left of text, retrying on EINTR and stopping silently on any other
 * error or a write of zero bytes.
 */
#include "platform/StandardError.h"

#include <unistd.h>

#include <cerrno>

namespace PLATFORM {

void WriteStandardError(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace PLATFORM

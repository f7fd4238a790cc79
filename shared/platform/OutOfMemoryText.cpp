/*
 * Builds the out-of-memory message from fixed pieces in the object's own array, so it needs no
 * allocation. It names the address-space limit when one is reported; otherwise it gives the
 * system's ENOMEM text.
 */
#include "platform/OutOfMemoryText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/AddressSpaceLimit.h"

namespace PLATFORM {

OutOfMemoryText::OutOfMemoryText() {
    Append("out of memory: ");
    const std::uint64_t limit = PLATFORM::AddressSpaceLimitKiB();
    // Zero stands for no address-space limit, so only the system's text follows.
    if (limit == 0) {
        Append(::strerrordesc_np(ENOMEM));
        return;
    }
    Append("the run's address space is limited to ");
    char digits[24];
    // 24 bytes hold any 64-bit number, which has at most 20 digits, so to_chars cannot run out of
    // room.
    const auto written = std::to_chars(digits, digits + sizeof digits, limit);
    Append(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
    Append(" KiB (ulimit -v)");
}

void OutOfMemoryText::Append(std::string_view piece) {
    // Clamps to the room left in text_, so an overlong piece is cut short instead of writing past
    // the array.
    const std::size_t size = std::min(piece.size(), sizeof text_ - size_);
    std::memcpy(text_ + size_, piece.data(), size);
    size_ += size;
}

}  // namespace PLATFORM

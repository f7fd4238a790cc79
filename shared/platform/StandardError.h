#pragma once

#include <cstddef>
#include <string_view>

namespace PLATFORM {

// Writes text whole to standard error, or as much as it takes, with write(2)
// alone: no buffer, no lock and no memory, so it serves where nothing else
// may be left (a handler that ends the process). A write cut short by a
// signal goes on.
void WriteStandardError(std::string_view text);

}  // namespace PLATFORM

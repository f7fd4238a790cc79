#pragma once

#include <string>

namespace PLATFORM {

// The temp folder, $TMPDIR when set and non-empty, else /tmp, always ending
// in "/". Its files are made in its descriptor (WritableFile), so that any
// folder the system opens serves, whatever the length of its path.
std::string TempFolder();

}  // namespace PLATFORM

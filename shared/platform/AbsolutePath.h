#pragma once

#include <string>

#include "platform/Status.h"

namespace PLATFORM {

// A native path as another process, started in another folder, must be
// told it: made absolute against the current folder, with "." components
// and repeated slashes left out. ".." stays: a symbolic link may stand
// before it. Fails for an empty path, when the current folder cannot be had
// (it was removed, say), and when a relative path in a folder deeper than
// the system opens would give an absolute path that no process can open.
Status AbsolutePath(const std::string& nativePath, std::string& absolute);

}  // namespace PLATFORM

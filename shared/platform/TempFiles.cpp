/*
 * Reads TMPDIR on each call, treats an empty value like an unset one, and adds the slash that
 * callers put names after.
 */
#include "platform/TempFiles.h"

#include <stdlib.h>

namespace PLATFORM {

std::string TempFolder() {
    const char* fromEnvironment = getenv("TMPDIR");
    std::string folder =
        fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : "/tmp";
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

}  // namespace PLATFORM

/*
 * Makes a native path absolute. A relative path is prefixed with the current folder, then the path
 * is rebuilt component by component, dropping empty and "." components and keeping a final slash.
 */
#include "platform/AbsolutePath.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace PLATFORM {

namespace {

std::string CurrentFolder() {
    // getcwd with a null buffer and size 0 allocates a buffer of the needed size, and the
    // unique_ptr frees it on every return.
    std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    // Linux puts "(unreachable)" before a folder outside the process's root.
    if (!folder || folder.get()[0] != '/') {
        return std::string();
    }
    return folder.get();
}

}  // namespace

Status AbsolutePath(const std::string& nativePath, std::string& absolute) {
    if (nativePath.empty()) {
        return Status::Failure("the path is empty");
    }
    std::string full = nativePath;
    const bool relative = full.front() != '/';
    if (relative) {
        const std::string folder = CurrentFolder();
        if (folder.empty()) {
            return Status::Failure("the current folder cannot be found");
        }
        full = folder + "/" + full;
    }
    std::string result;
    std::size_t at = 0;
    // Example: "a//./b/" in "/home" gives parts "home", "a", "", ".", "b" and "", which build
    // "/home/a/b" and then "/home/a/b/".
    while (at < full.size()) {
        std::size_t end = full.find('/', at);
        if (end == std::string::npos) {
            end = full.size();
        }
        const std::string part = full.substr(at, end - at);
        if (!part.empty() && part != ".") {
            result += "/" + part;
        }
        at = end + 1;
    }
    // A path made only of slashes and dots, such as "/./", leaves nothing, which stands for the
    // root.
    if (result.empty()) {
        result = "/";
    } else if (full.back() == '/') {
        result += '/';  // a trailing slash says "a folder"; keep it
    }
    // Only relative input is measured; an absolute input is returned at any length.
    if (relative && result.size() >= PATH_MAX) {
        return Status::Failure("its absolute path would be " + std::to_string(result.size()) +
                               " bytes, longer than any path the system opens");
    }
    absolute = result;
    return Status();
}

}  // namespace PLATFORM

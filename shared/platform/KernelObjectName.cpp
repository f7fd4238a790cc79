/*
 * Turns a kernel object name of the form "Global\NAME" into a POSIX shared-object name. The prefix
 * is dropped, and each byte other than an ASCII letter, a digit, '.', '_' or '-' becomes '%' and
 * its hex value. A leading slash is then added, and mutexes get a "/mutex." form of their own.
 */
#include "platform/KernelObjectName.h"

#include "platform/HexDigits.h"

namespace PLATFORM {

const char* const kGlobalNamePrefix = "Global\\";

namespace {

bool IsPortableNameByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

std::string EscapeName(const std::string& name) {
    std::string escaped;
    escaped.reserve(name.size());
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsPortableNameByte(c)) {
            escaped += ch;
        } else {
            escaped += '%';
            AppendHexByte(escaped, c, HexLetters::kUpper);
        }
    }
    return escaped;
}

}  // namespace

std::string PosixObjectName(const std::string& kernelName) {
    const std::string prefix = kGlobalNamePrefix;
    // An empty result means there is no usable name. This happens when the prefix is missing or
    // nothing follows it, as for "Global\" alone.
    if (kernelName.size() <= prefix.size() || kernelName.compare(0, prefix.size(), prefix) != 0) {
        return {};
    }
    return "/" + EscapeName(kernelName.substr(prefix.size()));
}

std::string PosixMutexObjectName(const std::string& kernelName) {
    const std::string name = PosixObjectName(kernelName);
    if (name.empty()) {
        return {};
    }
    // PosixObjectName("Global\a") is "/a", so the mutex form is "/mutex.a".
    return "/mutex." + name.substr(1);
}

}  // namespace PLATFORM

/*
 * Reads a whole regular file up to a size cap. It also replaces a file's contents through
 * WritableFile's replacement file, which is put in place only after opening, appending and closing
 * all succeed.
 */
#include "platform/FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/FileDescriptor.h"
#include "platform/WritableFile.h"

namespace PLATFORM {

bool ReadFileContents(const std::string& nativePath, std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    // O_NONBLOCK keeps a FIFO given by mistake from hanging the run.
    const FileDescriptor fd(::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) {
        return false;
    }
    struct stat info {};
    // Non-regular files and files already larger than maxBytes are refused before any byte is
    // read.
    bool ok = ::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<unsigned long long>(info.st_size) <= maxBytes;
    if (ok) {
        // The size from fstat only sizes the buffer; reading goes on until end of file.
        bytes.reserve(static_cast<std::size_t>(info.st_size));
        std::vector<char> chunk(64 * 1024);
        for (;;) {
            const ssize_t n = ::read(fd.Get(), chunk.data(), chunk.size());
            if (n == 0) {
                break;
            }
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                ok = false;
                break;
            }
            // Example: with maxBytes 100, a file of 80 bytes at fstat that grows to 120 fails on
            // the read that would pass 100.
            if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
                ok = false;  // grew while being read
                break;
            }
            bytes.append(chunk.data(), static_cast<std::size_t>(n));
        }
    }
    // Any failure empties bytes, so a caller never sees a partial read.
    if (!ok) {
        bytes.clear();
    }
    return ok;
}

bool ReplaceFileContents(const std::string& nativePath, const std::string& bytes) {
    struct stat info {};
    // A path that exists but is not a regular file is refused; a missing path goes on to be
    // created.
    if (::stat(nativePath.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return false;
    }
    WritableFile file;
    return file.OpenReplacement(nativePath).IsOk() && file.Append(bytes).IsOk() &&
           file.Close().IsOk() && file.PutInPlace().IsOk();
}

}  // namespace PLATFORM

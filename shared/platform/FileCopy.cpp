/*
 * Copies one regular file to another path, keeping its permission bits and times where the
 * target's owner allows. The source is opened and checked, and the target is opened without
 * truncation and checked not to be the source. The target is then truncated, filled in 1 MiB reads
 * and closed.
 */
#include "platform/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/FileDescriptor.h"
#include "platform/NativePath.h"
#include "platform/WritableFile.h"

namespace PLATFORM {

namespace {

bool CopyContents(int source, WritableFile& target) {
    std::vector<char> buffer(1 << 20);
    while (true) {
        const ssize_t got = ::read(source, buffer.data(), buffer.size());
        // An interrupted read is retried rather than ending the copy.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        // A failed append ends the copy; CopyFile then removes the partial target.
        if (!target.Append(buffer.data(), static_cast<std::size_t>(got)).IsOk()) {
            return false;
        }
    }
}

}  // namespace

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    const std::string sourcePath = NativePath(from);
    const std::string targetPath = NativePath(to);
    FileDescriptor source(::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat sourceInfo {};
    if (source.Get() < 0 || ::fstat(source.Get(), &sourceInfo) != 0 ||
        !S_ISREG(sourceInfo.st_mode)) {
        return false;
    }
    // Keeps the setuid, setgid and sticky bits along with the permissions; the file-type bits are
    // masked out.
    const mode_t mode = sourceInfo.st_mode & 07777;
    // Not truncated on open: the target may turn out to be the source itself.
    const unsigned flags =
        failIfExists ? WritableFile::kCreate | WritableFile::kExclusive : WritableFile::kCreate;
    WritableFile target;
    if (!target.Open(targetPath, flags, mode).IsOk() || target.IsAt(sourcePath)) {
        return false;
    }
    const bool copied = target.Truncate().IsOk() && CopyContents(source.Get(), target);
    if (copied) {
        // Only the owner may change these; a target of another user keeps its own.
        (void)target.SetMode(mode);
        (void)target.SetTimes(sourceInfo.st_atim, sourceInfo.st_mtim);
    }
    // Close runs even after a failed copy, and a close error also counts as failure. The target is
    // removed in either case, even one that existed before when failIfExists is false.
    if (!target.Close().IsOk() || !copied) {
        RemoveFile(targetPath);
        return false;
    }
    return true;
}

}  // namespace PLATFORM

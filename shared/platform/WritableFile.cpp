#include "platform/WritableFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "platform/RunFiles.h"

namespace PLATFORM {

namespace {

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

// The random part of a unique name, as mkstemp's "XXXXXX".
constexpr std::size_t kUniqueLetters = 6;
const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Names tried before a folder is taken to be full of them: with 62^6 names,
// only a folder that refuses every one (EEXIST for all) gets this far.
constexpr int kUniqueTries = 1000;

// The failure of a call after the file was opened, named by it.
Status CallFailed(const char* call, int code = errno) {
    return Status::SystemFailure(code).Within(std::string(call) + " failed");
}

// Read without changing it: umask(2) can only set it, which would race with
// any other thread creating a file.
mode_t ProcessUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") == 0) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The folder part of a native path, up to its last slash ("" for a bare
// name), and the name after it.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

FileDescriptor OpenAt(int folder, const std::string& name, int flags, mode_t mode) {
    FileDescriptor fd;
    do {
        fd.Reset(::openat(folder, name.c_str(), flags | O_CLOEXEC, mode));
    } while (!fd.IsOpen() && errno == EINTR);
    return fd;
}

// A folder as a descriptor to make, rename and remove its files through;
// `at` is the folder a relative path starts from.
FileDescriptor OpenFolder(int at, const std::string& folder) {
    return OpenAt(at, folder.empty() ? "." : folder, O_PATH | O_DIRECTORY, 0);
}

// The file that `name` in `folder` ends at: itself, or, while it is a
// symbolic link, the link's target (a relative one taken from the link's
// folder); `folder` and `name` are changed to it. The target need not exist.
// Fails for a chain of more than 40 links (ELOOP), a link that cannot be
// read or one whose folder cannot be opened.
Status FinalLinkTarget(FileDescriptor& folder, std::string& name) {
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat info {};
        if (::fstatat(folder.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(info.st_mode)) {
            return Status();
        }
        if (hop == kMaxLinks) {
            break;
        }
        std::vector<char> text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
        const ssize_t size = ::readlinkat(folder.Get(), name.c_str(), text.data(), text.size());
        if (size < 0) {
            return Status::SystemFailure(errno);
        }
        if (static_cast<std::size_t>(size) >= text.size()) {
            return Status::SystemFailure(ENAMETOOLONG);  // the link grew while being read
        }
        std::string nextFolder;
        SplitPath(std::string(text.data(), static_cast<std::size_t>(size)), nextFolder, name);
        if (!nextFolder.empty()) {
            folder = OpenFolder(folder.Get(), nextFolder);
            if (!folder.IsOpen()) {
                return Status::SystemFailure(errno);
            }
        }
    }
    return Status::SystemFailure(ELOOP);
}

// The head of the name beside `name` that replaces it: its name and ".",
// cut short where that and the unique letters would not fit the longest
// name the folder takes (so that any name the folder has works), and never
// inside a UTF-8 character.
std::string ReplacementHead(int folder, const std::string& name) {
    const std::size_t added = 1 + kUniqueLetters;
    const long longest = ::fpathconf(folder, _PC_NAME_MAX);
    const std::size_t room =
        static_cast<std::size_t>(longest > static_cast<long>(added) ? longest : NAME_MAX) - added;
    std::size_t end = name.size();
    if (end > room) {
        end = room;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
            --end;
        }
    }
    return name.substr(0, end) + ".";
}

std::string UniqueLetters() {
    static std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string letters;
    for (std::size_t i = 0; i < kUniqueLetters; ++i) {
        letters += kLetters[pick(source)];
    }
    return letters;
}

}  // namespace

WritableFile::~WritableFile() {
    if (folder_.IsOpen()) {
        ::unlinkat(folder_.Get(), name_.c_str(), 0);
        DropRunFile(folder_.Get(), name_);
    }
}

Status WritableFile::Open(const std::string& nativePath, unsigned flags, mode_t mode) {
    const int openFlags =
        O_WRONLY | ((flags & kCreate) != 0 ? O_CREAT : 0) |
        ((flags & kExclusive) != 0 ? O_EXCL : 0) | ((flags & kTruncate) != 0 ? O_TRUNC : 0) |
        ((flags & kAppend) != 0 ? O_APPEND : 0) | ((flags & kNoFollow) != 0 ? O_NOFOLLOW : 0);
    std::string folder;
    std::string name;
    SplitPath(nativePath, folder, name);
    FileDescriptor folderFd;
    if ((flags & kRunFile) != 0) {
        folderFd = OpenFolder(AT_FDCWD, folder);
        if (!folderFd.IsOpen()) {
            return Status::SystemFailure(errno);
        }
    }
    {
        const StopSignalsHeld held;
        if (folderFd.IsOpen()) {
            const Status room = RunFileRoom();
            if (!room.IsOk()) {
                return room;
            }
            fd_ = OpenAt(folderFd.Get(), name, openFlags, mode);
        } else {
            fd_ = OpenAt(AT_FDCWD, nativePath, openFlags, mode);
        }
        if (fd_.IsOpen() && folderFd.IsOpen()) {
            AddRunFile(folderFd.Get(), name);
            folder_ = std::move(folderFd);
            name_ = name;
        }
    }
    if (!fd_.IsOpen()) {
        // O_NOFOLLOW reports a link as "too many levels of links"; say what it is.
        return (flags & kNoFollow) != 0 && errno == ELOOP
                   ? Status::SystemFailure(ELOOP, "it is a symbolic link")
                   : Status::SystemFailure(errno);
    }
    return Status();
}

Status WritableFile::OpenReplacement(const std::string& nativePath) {
    // The system's own view of what the path names, links followed.
    struct stat info {};
    const bool exists = ::stat(nativePath.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        return Status::SystemFailure(errno);
    }
    if (exists && S_ISDIR(info.st_mode)) {
        return Status::SystemFailure(EISDIR);
    }
    if (exists && S_ISFIFO(info.st_mode)) {
        return OpenFifo(nativePath);
    }
    if (exists && !S_ISREG(info.st_mode)) {
        return Open(nativePath, kTruncate);
    }
    std::string folderPath;
    std::string name;
    SplitPath(nativePath, folderPath, name);
    FileDescriptor folder = OpenFolder(AT_FDCWD, folderPath);
    if (!folder.IsOpen()) {
        return Status::SystemFailure(errno);
    }
    const Status linked = FinalLinkTarget(folder, name);
    if (exists) {
        // The file to replace is the one the links lead to; a link that the
        // system resolves its own way ("/dev/stdout" to an open descriptor)
        // leads nowhere that can be replaced, and is written directly.
        struct stat found {};
        if (!linked.IsOk() || ::fstatat(folder.Get(), name.c_str(), &found, 0) != 0 ||
            found.st_dev != info.st_dev || found.st_ino != info.st_ino) {
            return Open(nativePath, kTruncate);
        }
    } else if (!linked.IsOk()) {
        return linked;
    } else if (name.empty()) {
        return Status::SystemFailure(EISDIR);  // a missing folder's path ("gone/")
    }
    mode_ = exists ? (info.st_mode & 07777) : (0666 & ~ProcessUmask());
    target_ = name;
    const std::string head = ReplacementHead(folder.Get(), name);
    return CreateUnique(std::move(folder), head, std::string());
}

Status WritableFile::OpenUnique(const std::string& folder, const std::string& head,
                                const std::string& tail) {
    FileDescriptor folderFd = OpenFolder(AT_FDCWD, folder);
    if (!folderFd.IsOpen()) {
        return Status::SystemFailure(errno);
    }
    const Status created = CreateUnique(std::move(folderFd), head, tail);
    if (created.IsOk()) {
        path_ = folder + name_;
    }
    return created;
}

Status WritableFile::CreateUnique(FileDescriptor folder, const std::string& head,
                                  const std::string& tail) {
    const StopSignalsHeld held;
    const Status room = RunFileRoom();
    if (!room.IsOk()) {
        return room;
    }
    for (int tried = 0; tried < kUniqueTries; ++tried) {
        const std::string name = head + UniqueLetters() + tail;
        fd_ = OpenAt(folder.Get(), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd_.IsOpen()) {
            AddRunFile(folder.Get(), name);
            folder_ = std::move(folder);
            name_ = name;
            return Status();
        }
        if (errno != EEXIST) {
            return Status::SystemFailure(errno);
        }
    }
    return Status::SystemFailure(EEXIST);
}

// Opening a FIFO for writing waits until some process opens it for reading,
// which may be never: it is opened without waiting, and then written as any
// other file, each write waiting for the reader to take the bytes.
Status WritableFile::OpenFifo(const std::string& nativePath) {
    fd_ = OpenAt(AT_FDCWD, nativePath, O_WRONLY | O_NONBLOCK, 0);
    if (!fd_.IsOpen()) {
        return errno == ENXIO ? Status::SystemFailure(ENXIO, "no process reads the FIFO")
                              : Status::SystemFailure(errno);
    }
    const int flags = ::fcntl(fd_.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd_.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const Status failed = Status::SystemFailure(errno);
        fd_.Reset();
        return failed;
    }
    return Status();
}

Status WritableFile::Append(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_.Get(), data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return CallFailed("write");
        }
        if (written == 0) {
            return CallFailed("write", EIO);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return Status();
}

Status WritableFile::Append(const std::string& bytes) { return Append(bytes.data(), bytes.size()); }

Status WritableFile::Sync() { return ::fsync(fd_.Get()) == 0 ? Status() : CallFailed("fsync"); }

Status WritableFile::Truncate() {
    return ::ftruncate(fd_.Get(), 0) == 0 ? Status() : CallFailed("ftruncate");
}

Status WritableFile::SetMode(mode_t mode) {
    return ::fchmod(fd_.Get(), mode) == 0 ? Status() : CallFailed("chmod");
}

Status WritableFile::SetTimes(const struct timespec& access, const struct timespec& write) {
    const struct timespec times[2] = {access, write};
    return ::futimens(fd_.Get(), times) == 0 ? Status() : CallFailed("futimens");
}

std::int64_t WritableFile::Size() const {
    struct stat info {};
    return ::fstat(fd_.Get(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

bool WritableFile::IsAt(const std::string& nativePath) const {
    struct stat open {};
    struct stat atPath {};
    return ::fstat(fd_.Get(), &open) == 0 && ::stat(nativePath.c_str(), &atPath) == 0 &&
           atPath.st_dev == open.st_dev && atPath.st_ino == open.st_ino;
}

Status WritableFile::Close() {
    if (!fd_.IsOpen()) {
        return CallFailed("close", EBADF);
    }
    Status prepared;
    if (!target_.empty()) {
        prepared = SetMode(mode_);
        if (prepared.IsOk()) {
            prepared = Sync();
        }
    }
    const Status closed = fd_.Close();
    if (!prepared.IsOk()) {
        return prepared;
    }
    return closed.Within("close failed");
}

Status WritableFile::PutInPlace() {
    if (!folder_.IsOpen()) {
        return Status();
    }
    if (!target_.empty() &&
        ::renameat(folder_.Get(), name_.c_str(), folder_.Get(), target_.c_str()) != 0) {
        return CallFailed("rename");
    }
    DropRunFile(folder_.Get(), name_);
    folder_.Reset();
    return Status();
}

bool RemoveFile(const std::string& nativePath) { return ::unlink(nativePath.c_str()) == 0; }

bool CreateFolder(const std::string& nativePath, mode_t mode) {
    return ::mkdir(nativePath.c_str(), mode) == 0;
}

}  // namespace PLATFORM

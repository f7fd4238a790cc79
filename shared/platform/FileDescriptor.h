#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/Status.h"

namespace PLATFORM {

// A file descriptor and the duty to close it: whichever way its holder's
// scope is left, the descriptor goes with it. Every descriptor the programs
// open is held in one.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Reset(); }

    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

    // Gives the descriptor up without closing it.
    int Release() { return std::exchange(fd_, -1); }

    // Closes the descriptor held, if any, and holds `fd` instead.
    void Reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

    // Closes the descriptor, telling what close(2) says: a write the file
    // system delayed may fail only here.
    Status Close() {
        const int fd = Release();
        if (fd >= 0 && ::close(fd) != 0) {
            return Status::SystemFailure(errno);
        }
        return Status();
    }

private:
    int fd_ = -1;
};

}  // namespace PLATFORM

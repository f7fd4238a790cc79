#include "platform/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileDescriptor.h"

namespace PLATFORM {

namespace {

bool IsClosed(int fd) { return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

// The lowest free descriptor is the one to fill, since those below it are
// open; anything else is moved into place.
bool OpenNullOn(int fd) {
    FileDescriptor opened;
    do {
        opened.Reset(::open("/dev/null", O_RDWR));
    } while (!opened.IsOpen() && errno == EINTR);
    if (!opened.IsOpen()) {
        return false;
    }
    if (opened.Get() == fd) {
        opened.Release();  // it is the standard descriptor now
        return true;
    }
    return ::dup2(opened.Get(), fd) == fd;
}

}  // namespace

bool OpenClosedStandardDescriptors(ClosedDescriptors& closed) {
    closed.input = IsClosed(0);
    closed.output = IsClosed(1);
    closed.error = IsClosed(2);
    bool ok = true;
    const bool was[] = {closed.input, closed.output, closed.error};
    for (int fd = 0; fd < 3; ++fd) {
        if (was[fd] && !OpenNullOn(fd)) {
            ok = false;
        }
    }
    return ok;
}

}  // namespace PLATFORM

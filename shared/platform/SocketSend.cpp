#include "platform/SocketSend.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace PLATFORM {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until socket takes more bytes (or has failed, which the next send
// tells) by deadline; false when the deadline passed first.
bool WaitWritable(int socket, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd wanted{socket, POLLOUT, 0};
        // Rounded up, so that a wait never ends just short of the deadline.
        const auto milliseconds = std::min<std::int64_t>((left + 999) / 1000, 1 << 30);
        const int ready = ::poll(&wanted, 1, static_cast<int>(milliseconds));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return true;
    }
}

}  // namespace

Status SendAll(int socket, const char* data, std::size_t size, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t count = ::send(socket, data + sent, size - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count >= 0) {
            sent += static_cast<std::size_t>(count);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return Status::SystemFailure(errno);
        if (!WaitWritable(socket, deadline)) return Status::SystemFailure(ETIMEDOUT);
    }
    return Status();
}

}  // namespace PLATFORM

/*
 * Sends in non-blocking steps, waiting for room with WaitForSocket between them, so the deadline
 * bounds the whole send whatever the socket's own blocking mode.
 */
#include "platform/SocketSend.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/SocketWait.h"

namespace PLATFORM {

Status SendAll(int socket, const char* data, std::size_t size,
               std::chrono::steady_clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t count = ::send(socket, data + sent, size - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count >= 0) {
            sent += static_cast<std::size_t>(count);
            continue;
        }
        // A send interrupted by a signal is retried at once.
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return Status::SystemFailure(errno);
        if (!WaitForSocket(socket, POLLOUT, deadline)) return Status::SystemFailure(ETIMEDOUT);
    }
    return Status();
}

}  // namespace PLATFORM

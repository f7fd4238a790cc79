#include "platform/SocketReceive.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>

#include "platform/SocketWait.h"

namespace PLATFORM {

namespace {

using Clock = std::chrono::steady_clock;

SocketReceipt Receive(int socket, char* into, std::size_t size, int flags) {
    for (;;) {
        const ssize_t received = ::recv(socket, into, size, flags);
        if (received > 0)
            return {SocketReceipt::Status::Received, static_cast<std::size_t>(received), {}};
        if (received == 0) return {SocketReceipt::Status::Closed, 0, {}};
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return {SocketReceipt::Status::TimedOut, 0, {}};
        return {SocketReceipt::Status::Failed, 0, Status::SystemFailure(errno)};
    }
}

}  // namespace

SocketReceipt ReceiveWaiting(int socket, char* into, std::size_t size) {
    return Receive(socket, into, size, 0);
}

SocketReceipt ReceiveArrived(int socket, char* into, std::size_t size, std::int64_t microseconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::microseconds(microseconds);
    for (;;) {
        const SocketReceipt receipt = Receive(socket, into, size, MSG_DONTWAIT);
        if (receipt.status != SocketReceipt::Status::TimedOut) return receipt;
        if (!WaitForSocket(socket, POLLIN, deadline)) return receipt;
    }
}

}  // namespace PLATFORM

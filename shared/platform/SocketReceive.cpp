#include "platform/SocketReceive.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/SocketWait.h"

namespace PLATFORM {

namespace {

// What has arrived, without waiting.
SocketReceipt ReceiveNow(int socket, char* into, std::size_t size) {
    for (;;) {
        const ssize_t received = ::recv(socket, into, size, MSG_DONTWAIT);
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

SocketReceipt ReceiveArrived(int socket, char* into, std::size_t size,
                             std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const SocketReceipt receipt = ReceiveNow(socket, into, size);
        if (receipt.status != SocketReceipt::Status::TimedOut) return receipt;
        if (!WaitForSocket(socket, POLLIN, deadline)) return receipt;
    }
}

}  // namespace PLATFORM

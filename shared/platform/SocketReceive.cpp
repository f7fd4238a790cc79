/*
 * Maps recv(2) results onto SocketReceipt; ReceiveArrived alternates non-blocking receives with
 * WaitForSocket until bytes, a close, a failure or the deadline.
 */
#include "platform/SocketReceive.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/SocketWait.h"

namespace PLATFORM {

namespace {

SocketReceipt Receive(int socket, char* into, std::size_t size, int flags) {
    const ssize_t received = ::recv(socket, into, size, flags);
    if (received > 0)
        return {SocketReceipt::Status::Received, static_cast<std::size_t>(received), {}};
    if (received == 0) return {SocketReceipt::Status::Closed, 0, {}};
    // A signal and an empty non-blocking socket both mean nothing yet, leaving the caller to
    // decide whether to wait again.
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
        return {SocketReceipt::Status::TimedOut, 0, {}};
    return {SocketReceipt::Status::Failed, 0, Status::SystemFailure(errno)};
}

}  // namespace

SocketReceipt ReceiveWaiting(int socket, char* into, std::size_t size) {
    return Receive(socket, into, size, 0);
}

SocketReceipt ReceiveArrived(int socket, char* into, std::size_t size,
                             std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const SocketReceipt receipt = Receive(socket, into, size, MSG_DONTWAIT);
        if (receipt.status != SocketReceipt::Status::TimedOut) return receipt;
        // A failed socket makes the wait return true, and the next recv reports the failure; past
        // the deadline the TimedOut receipt stands.
        if (!WaitForSocket(socket, POLLIN, deadline)) return receipt;
    }
}

}  // namespace PLATFORM

#pragma once

#include <chrono>
#include <cstddef>

#include "platform/Status.h"

namespace PLATFORM {

// How a receive on a stream socket ended.
struct SocketReceipt {
    enum class Status {
        Received,  // count bytes, at least one
        TimedOut,  // nothing yet
        Closed,    // the peer ended the connection
        Failed,    // failure tells why
    };

    Status status;
    std::size_t count;
    ::PLATFORM::Status failure;
};

// One recv(2) of at most size bytes on a blocking socket, which waits for
// the first byte as long as the socket's receive timeout (SO_RCVTIMEO) lets
// it: TimedOut when that passed or a signal ended the wait first. The
// kernel times it coarsely: it may end an eighth of its length late.
SocketReceipt ReceiveWaiting(int socket, char* into, std::size_t size);

// What has arrived already, at most size bytes; when nothing has, waits
// for the first byte until deadline and not later, however many signals
// interrupt the wait. Costs one recv(2) when bytes are there, even past the
// deadline.
SocketReceipt ReceiveArrived(int socket, char* into, std::size_t size,
                             std::chrono::steady_clock::time_point deadline);

}  // namespace PLATFORM

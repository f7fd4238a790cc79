#pragma once

#include <chrono>
#include <cstddef>

#include "platform/Status.h"

namespace PLATFORM {

// How a receive on a stream socket ended.
struct SocketReceipt {
    enum class Status {
        Received,  // count bytes, at least one
        TimedOut,
        Closed,  // the peer ended the connection
        Failed,  // failure tells why
    };

    Status status;
    std::size_t count;
    ::PLATFORM::Status failure;
};

// What has arrived already, at most size bytes; when nothing has, waits
// for the first byte until deadline and not later, however many signals
// interrupt the wait. Costs one recv(2) when bytes are there, even past the
// deadline.
SocketReceipt ReceiveArrived(int socket, char* into, std::size_t size,
                             std::chrono::steady_clock::time_point deadline);

}  // namespace PLATFORM

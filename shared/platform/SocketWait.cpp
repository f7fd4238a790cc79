/*
 * Polls the socket for the time left, worked out again on each pass so that polls cut short by
 * signals still end by the deadline.
 */
#include "platform/SocketWait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace PLATFORM {

bool WaitForSocket(int socket, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        pollfd wanted{socket, events, 0};
        // Rounded up, so that a wait never ends just short of the deadline.
        const auto milliseconds = std::min<std::int64_t>((left + 999) / 1000, 1 << 30);
        // The cap of 2^30 ms keeps the count within poll's int, and a longer wait just loops; 1500
        // microseconds left polls for 2 ms.
        const int ready = ::poll(&wanted, 1, static_cast<int>(milliseconds));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return true;
    }
}

}  // namespace PLATFORM

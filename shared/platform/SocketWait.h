#pragma once

#include <chrono>

namespace PLATFORM {

// Waits until socket is ready for events (POLLIN, POLLOUT) or has failed,
// which the next receive or send tells, by deadline; false when the
// deadline passed first.
bool WaitForSocket(int socket, short events, std::chrono::steady_clock::time_point deadline);

}  // namespace PLATFORM

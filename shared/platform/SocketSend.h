#pragma once

#include <chrono>
#include <cstddef>

#include "platform/Status.h"

namespace PLATFORM {

// Sends all size bytes on a stream socket by deadline, however the peer
// reads them: a peer that stops reading, or takes a byte at a time, ends the
// send at the deadline and not later. A failure's Code is ETIMEDOUT when
// time ran out, else the send's errno (EPIPE, ECONNRESET: the peer has
// gone); how many bytes went out before it is not told, since a message
// that did not leave whole is lost either way. A peer that has gone never
// raises SIGPIPE.
Status SendAll(int socket, const char* data, std::size_t size,
               std::chrono::steady_clock::time_point deadline);

}  // namespace PLATFORM

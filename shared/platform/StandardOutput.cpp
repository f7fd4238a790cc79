/*
 * Flushes std::cout and reports failures by errno; ClosedStandardOutput swaps in a buffer that
 * refuses all writes.
 */
#include "platform/StandardOutput.h"

#include <cerrno>
#include <iostream>

namespace PLATFORM {

Status WriteStandardOutput(const std::function<void(std::ostream&)>& write) {
    // Cleared so that a flush failure which set no errno is not given a stale one.
    errno = 0;
    write(std::cout);
    if (std::cout.flush()) {
        return Status();
    }
    const int why = errno;
    return why == 0 ? Status::Failure(std::string()) : Status::SystemFailure(why);
}

ClosedStandardOutput::ClosedStandardOutput() : previous_(std::cout.rdbuf(&failing_)) {}

ClosedStandardOutput::~ClosedStandardOutput() { std::cout.rdbuf(previous_); }

ClosedStandardOutput::FailingBuffer::int_type ClosedStandardOutput::FailingBuffer::overflow(
    int_type) {
    errno = EBADF;
    return traits_type::eof();
}

}  // namespace PLATFORM

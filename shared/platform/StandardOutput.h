#pragma once

#include <functional>
#include <ostream>
#include <streambuf>

#include "platform/Status.h"

namespace PLATFORM {

// Lets write put its text on std::cout, then writes what the stream holds.
// A write that failed on the way fails it, with the system's reason where
// it gave one (else an empty message).
Status WriteStandardOutput(const std::function<void(std::ostream&)>& write);

// While it lives, std::cout stands in for a standard output the process was
// started without: every write fails, as on the closed descriptor (EBADF).
class ClosedStandardOutput {
public:
    ClosedStandardOutput();
    ~ClosedStandardOutput();
    ClosedStandardOutput(const ClosedStandardOutput&) = delete;
    ClosedStandardOutput& operator=(const ClosedStandardOutput&) = delete;

private:
    class FailingBuffer : public std::streambuf {
    protected:
        int_type overflow(int_type) override;
    };

    FailingBuffer failing_;
    std::streambuf* previous_;
};

}  // namespace PLATFORM

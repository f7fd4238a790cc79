/*
 * Builds failure Statuses; SystemFailure falls back to strerror's text, and Within adds context
 * while keeping the code.
 */
#include "platform/Status.h"

#include <cstring>

namespace PLATFORM {

Status Status::Failure(std::string message) {
    Status status;
    status.failed_ = true;
    status.message_ = std::move(message);
    return status;
}

Status Status::SystemFailure(int code, std::string message) {
    Status status =
        Failure(message.empty() ? std::string(std::strerror(code)) : std::move(message));
    status.code_ = code;
    return status;
}

Status Status::Within(std::string_view what) const {
    if (IsOk()) {
        return *this;
    }
    Status status = *this;
    // Nested calls stack prefixes outward: "close failed" and then "report" give "report: close
    // failed: message".
    status.message_ = std::string(what) + ": " + message_;
    return status;
}

}  // namespace PLATFORM

#pragma once

#include <string>
#include <string_view>

namespace PLATFORM {

// The outcome of a call that can fail: success, or a failure with the text
// that says why and, where the system gave one, its error number. Every
// function of the programs that can fail and has no result code of its own
// returns one, so a caller sees from the signature that it must look.
// Like LevelDB's Status; exceptions stay where the database driver throws
// them.
class [[nodiscard]] Status {
public:
    // Success.
    Status() = default;

    // A failure told in words: `message` is what the user reads.
    static Status Failure(std::string message);

    // A failure the system reported with error number `code` (an errno
    // value): the message is the system's text for it, or `message` when
    // one is given.
    static Status SystemFailure(int code, std::string message = std::string());

    bool IsOk() const { return !failed_; }

    // The system's error number behind the failure; 0 on success and for a
    // failure told in words only.
    int Code() const { return code_; }

    // Why the call failed; empty on success.
    const std::string& Message() const { return message_; }

    // The same failure, its message led by `what` ("what: message"); success
    // stays success.
    Status Within(std::string_view what) const;

private:
    bool failed_ = false;
    int code_ = 0;
    std::string message_;
};

}  // namespace PLATFORM

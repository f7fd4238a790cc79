#pragma once

#include <string>
#include <string_view>

namespace PLATFORM {

// The outcome of a call that can fail: success, or a failure with the text
// that says why and, where the system gave one, its error number; like
// LevelDB's Status. The tree says that a call failed in four ways:
// - a Status, where the reason can reach the user's failure line: writing
//   the report and the folders and descriptors under it (WritableFile,
//   FileDescriptor, RunFiles, StandardOutput, AbsolutePath), sockets,
//   kernel semaphores, the database layer's reading of a reply (ReplyRefusal,
//   LastWriteError) and the report frame's steps (DatabaseProbe,
//   ReportDelivery, MailTaskTexts);
// - a bool, where callers act on the outcome alone: the copies of the
//   product's Windows calls (CopyFile, the INI profile calls), reads of
//   settings files that fall back to defaults, removals and folder
//   creations whose reason nobody reads, clock and calendar conversions;
// - a result code, in the database records (SiteInfo, TaskDB, PostwickPost,
//   QXMailbox and the programs' records): 0, or ResultCode.h's -46, -47 and
//   -50, which the product's services compare, with the text in errorText;
//   a record's MongoDBAccess keeps the last connection failure (LastError);
// - an exception, where the database driver throws: searches and cursors
//   raise DatabaseException, and the report frame turns it, like its own
//   ReportFailure, into the run's failure line.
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

/*
 * Wraps a WritableFile opened in one of three ways chosen by Kind. Lines are gathered into blocks
 * of about 64 KiB. The first open failure and the first write failure are kept, so Close reports
 * them and Keep puts in place only a file written whole. Calls go: constructor, WriteLine any
 * number of times, Close, then Keep.
 */
#include "reportframe/ReportFile.h"

#include <cerrno>

#include "platform/NativePath.h"
#include "platform/TempFiles.h"

namespace {

using PLATFORM::Status;
using PLATFORM::WritableFile;

// Lines are gathered and written in blocks of about this size.
constexpr std::size_t kBlock = 64 * 1024;

const char kTempEnd[] = ".tmp";

}  // namespace

ReportFile::ReportFile(const std::string& path, Kind kind) : path_(path) {
    switch (kind) {
        case Kind::kReplace:
            opened_ = file_.OpenReplacement(PLATFORM::NativePath(path));
            break;
        case Kind::kCreateNew:
            opened_ = file_.Open(PLATFORM::NativePath(path),
                                 WritableFile::kCreate | WritableFile::kExclusive |
                                     WritableFile::kNoFollow | WritableFile::kRunFile,
                                 0600);
            // Only EEXIST counts as a taken name; any other open failure stays only in opened_.
            nameTaken_ = opened_.Code() == EEXIST;
            break;
        case Kind::kTemp:
            opened_ =
                file_.OpenUnique(PLATFORM::NativePath(PLATFORM::TempFolder()), path, kTempEnd);
            if (!opened_.IsOk()) {
                // An empty folder makes the unique name in the current folder, used when the temp
                // folder takes no new file.
                opened_ = file_.OpenUnique(std::string(), path, kTempEnd);
            }
            // The stored path becomes the name the file object reports, not the prefix that was
            // given.
            path_ = file_.Path();
            break;
    }
}

void ReportFile::WriteLine(std::string_view line) {
    if (!file_.IsOpen()) {
        return;
    }
    pending_ += line;
    pending_ += '\n';
    // Flushes once the pending text reaches the block size, so at most about one block plus one
    // line is held in memory.
    if (pending_.size() >= kBlock) {
        Flush();
    }
}

Status ReportFile::Close() {
    if (!file_.IsOpen()) {
        return opened_.IsOk() ? Status::Failure("the file is not open") : opened_;
    }
    Flush();
    const Status closed = file_.Close();
    // A write failure outranks the close result, so the first error is the one returned.
    if (written_.IsOk()) {
        written_ = closed;
    }
    closed_ = written_.IsOk();
    return written_;
}

Status ReportFile::Keep() {
    if (!closed_) {
        return Status::Failure("the file was not written whole");
    }
    return file_.PutInPlace();
}

void ReportFile::Flush() {
    // After one append fails, later blocks are dropped unwritten, which keeps the first error.
    if (written_.IsOk()) {
        written_ = file_.Append(pending_);
    }
    pending_.clear();
}

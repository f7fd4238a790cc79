#include "dbaccess/GuardedSocketImpl.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "Poco/Exception.h"

#include "dbaccess/ReplyCheck.h"
#include "dbaccess/ReplyHeader.h"
#include "dbaccess/WireInt32.h"
#include "platform/SocketReceive.h"
#include "platform/SocketSend.h"
#include "runtime/Trace.h"

namespace DBACCESS {

namespace {

// What the first receive of a reply asks for: most replies fit, a batch of
// a large search comes in further receives.
const std::size_t kFirstReceiveSize = 64 * 1024;
// The most reply buffer an idle connection keeps: a reply larger than that
// (a search batch of megabytes, up to kMaxReplySize) gives its room back
// once it has been read.
const std::size_t kKeptBufferSize = 1024 * 1024;

}  // namespace

GuardedSocketImpl::GuardedSocketImpl(const DatabaseTimeLimits& limits)
    : limits_(limits),
      received_(0),
      replyEnd_(0),
      offset_(0),
      replyFlags_(0),
      requestLeft_(0),
      lastRequestId_(0),
      beginCapped_(false),
      failure_(Failure::None) {}

GuardedSocketImpl::~GuardedSocketImpl() = default;

int GuardedSocketImpl::sendBytes(const void* buffer, int length, int /*flags*/) {
    offset_ = replyEnd_;
    // What the library sends after a failure would only meet the failure
    // again; the stream that calls here swallows the exception.
    if (failure_ != Failure::None) throw Poco::IOException(failureText_);
    if (length <= 0) return 0;
    // The library hands a request over in pieces of its stream's buffer;
    // the limit is the whole request's.
    if (outgoing_.empty() && requestLeft_ == 0)
        sendDeadline_ = Clock::now() + std::chrono::microseconds(limits_.send.totalMicroseconds());
    outgoing_.append(static_cast<const char*>(buffer), static_cast<std::size_t>(length));
    const std::size_t ready = NumberRequests();
    const PLATFORM::Status sent =
        PLATFORM::SendAll(sockfd(), outgoing_.data(), ready, sendDeadline_);
    if (!sent.IsOk()) {
        if (sent.Code() == ETIMEDOUT)
            Break(Failure::TimedOut,
                  "the request could not be sent within " + LimitText(limits_.send));
        else
            Break(Failure::Closed, "the request could not be sent: " + sent.Message());
        throw Poco::IOException(failureText_);
    }
    outgoing_.erase(0, ready);
    return length;
}

std::size_t GuardedSocketImpl::NumberRequests() {
    std::size_t at = 0;
    while (at < outgoing_.size()) {
        if (requestLeft_ == 0) {
            if (outgoing_.size() - at < kRequestIdOffset + 4) return at;
            const std::int32_t length = ReadInt32(outgoing_.data() + at);
            requestLeft_ =
                std::max(static_cast<std::size_t>(std::max(length, 0)), kMessageHeaderSize);
            lastRequestId_ = lastRequestId_ == INT32_MAX ? 1 : lastRequestId_ + 1;
            WriteInt32(&outgoing_[at + kRequestIdOffset], lastRequestId_);
        }
        const std::size_t step = std::min(requestLeft_, outgoing_.size() - at);
        at += step;
        requestLeft_ -= step;
    }
    return at;
}

int GuardedSocketImpl::receiveBytes(void* buffer, int length, int /*flags*/) {
    if (length <= 0) return 0;
    if (offset_ >= replyEnd_ && (failure_ != Failure::None || !FetchReply())) return 0;
    const std::size_t count = std::min(static_cast<std::size_t>(length), replyEnd_ - offset_);
    std::memcpy(buffer, buffer_.data() + offset_, count);
    offset_ += count;
    if (offset_ == replyEnd_ && received_ == replyEnd_ && buffer_.size() > kKeptBufferSize) {
        // The outsized reply has been read whole and nothing came after it.
        std::string().swap(buffer_);
        received_ = replyEnd_ = offset_ = 0;
    }
    return static_cast<int>(count);
}

void GuardedSocketImpl::BeginNextReplyBy(Clock::time_point deadline, std::string cause) {
    beginCapped_ = true;
    beginBy_ = deadline;
    beginByCause_ = std::move(cause);
}

GuardedSocketImpl::Failure GuardedSocketImpl::Broken() const { return failure_; }

const std::string& GuardedSocketImpl::FailureText() const { return failureText_; }

Poco::Int32 GuardedSocketImpl::LastReplyFlags() const { return replyFlags_; }

bool GuardedSocketImpl::FetchReply() {
    replyFlags_ = 0;
    // Bytes that came after the previous reply begin this one.
    std::memmove(&buffer_[0], buffer_.data() + replyEnd_, received_ - replyEnd_);
    received_ -= replyEnd_;
    replyEnd_ = 0;
    offset_ = 0;
    const bool capped = beginCapped_;
    beginCapped_ = false;
    if (received_ == 0) {
        // The wait for the server to begin is long; once it has begun, the
        // whole reply has a limit of its own. A reply that has arrived whole
        // comes with the first receive.
        Reserve(kFirstReceiveSize);
        const Clock::time_point limit =
            Clock::now() + std::chrono::microseconds(limits_.replyBegin.totalMicroseconds());
        const bool cappedFirst = capped && beginBy_ < limit;
        // Nearly every reply begins at once, and then one blocking receive
        // is the whole wait. It ends at the socket's receive timeout, which
        // the kernel's coarse timer may let run late but never past the
        // limit (GuardedConnection sets it to three quarters of it), or at a
        // signal; what is left of the limit is waited on the monotonic
        // clock.
        PLATFORM::SocketReceipt receipt{PLATFORM::SocketReceipt::Status::TimedOut, 0, {}};
        if (!cappedFirst) receipt = PLATFORM::ReceiveWaiting(sockfd(), &buffer_[0], buffer_.size());
        if (receipt.status == PLATFORM::SocketReceipt::Status::TimedOut)
            receipt = PLATFORM::ReceiveArrived(sockfd(), &buffer_[0], buffer_.size(),
                                               cappedFirst ? beginBy_ : limit);
        switch (receipt.status) {
            case PLATFORM::SocketReceipt::Status::Received:
                received_ = receipt.count;
                break;
            case PLATFORM::SocketReceipt::Status::TimedOut:
                Break(Failure::TimedOut,
                      cappedFirst ? beginByCause_
                                  : "no reply began within " + LimitText(limits_.replyBegin));
                return false;
            case PLATFORM::SocketReceipt::Status::Closed:
                Break(Failure::Closed, "the server closed the connection before replying");
                return false;
            case PLATFORM::SocketReceipt::Status::Failed:
                Break(Failure::Closed, "the connection failed: " + receipt.failure.Message());
                return false;
        }
    }
    const Clock::time_point deadline =
        Clock::now() + std::chrono::microseconds(limits_.reply.totalMicroseconds());
    if (!ReceiveUntil(kLengthFieldSize, deadline,
                      "the server closed the connection before replying"))
        return false;
    const std::int32_t length = ReadInt32(buffer_.data());
    if (length < static_cast<std::int32_t>(kReplyHeaderSize) ||
        length > static_cast<std::int32_t>(kMaxReplySize)) {
        Break(Failure::Malformed, "a reply length of " + std::to_string(length) + " bytes");
        return false;
    }
    const auto size = static_cast<std::size_t>(length);
    if (!ReceiveUntil(size, deadline, "the server closed the connection in the middle of a reply"))
        return false;
    std::string problem;
    const ReplyVerdict verdict = CheckReply(std::string_view(buffer_.data(), size), problem);
    if (verdict == ReplyVerdict::Malformed) {
        Break(Failure::Malformed, problem);
        return false;
    }
    const std::int32_t answered = ReadInt32(buffer_.data() + kResponseToOffset);
    if (answered != lastRequestId_) {
        // Left over from an earlier exchange, or meant for no request of ours.
        Break(Failure::Malformed, "a reply to request " + std::to_string(answered) +
                                      " instead of request " + std::to_string(lastRequestId_) +
                                      ", the one just sent");
        return false;
    }
    if (verdict == ReplyVerdict::TooDeep) {
        Break(Failure::Unreadable, problem);
        return false;
    }
    replyEnd_ = size;
    replyFlags_ = ReadInt32(buffer_.data() + kReplyFlagsOffset);
    return true;
}

bool GuardedSocketImpl::ReceiveUntil(std::size_t size, Clock::time_point deadline,
                                     const char* closed) {
    Reserve(size);
    while (received_ < size) {
        const PLATFORM::SocketReceipt receipt =
            PLATFORM::ReceiveArrived(sockfd(), &buffer_[received_], size - received_, deadline);
        switch (receipt.status) {
            case PLATFORM::SocketReceipt::Status::Received:
                received_ += receipt.count;
                break;
            case PLATFORM::SocketReceipt::Status::TimedOut:
                Break(Failure::TimedOut, "the reply was not complete within " +
                                             LimitText(limits_.reply) + " of its start");
                return false;
            case PLATFORM::SocketReceipt::Status::Closed:
                Break(Failure::Closed, closed);
                return false;
            case PLATFORM::SocketReceipt::Status::Failed:
                Break(Failure::Closed, "the connection failed: " + receipt.failure.Message());
                return false;
        }
    }
    return true;
}

void GuardedSocketImpl::Reserve(std::size_t size) {
    if (buffer_.size() < size) buffer_.resize(size);
}

void GuardedSocketImpl::Break(Failure failure, const std::string& text) {
    received_ = 0;
    replyEnd_ = 0;
    offset_ = 0;
    if (failure_ != Failure::None) return;
    failure_ = failure;
    failureText_ = text;
    TraceMessage("Database connection broken: " + text);
}

}  // namespace DBACCESS

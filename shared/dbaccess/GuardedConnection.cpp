#include "dbaccess/GuardedConnection.h"

#include <utility>

#include "Poco/Exception.h"
#include "Poco/Net/NetException.h"
#include "Poco/Net/StreamSocket.h"
#include "Poco/Timespan.h"

#include "dbaccess/DatabaseException.h"

namespace DBACCESS {

GuardedConnection::GuardedConnection(const Poco::Net::SocketAddress& address,
                                     const DatabaseTimeLimits& limits)
    : limits_(limits), socket_(new GuardedSocketImpl(limits)) {
    // The stream socket takes a reference of its own.
    Poco::Net::StreamSocket socket(socket_.duplicate());
    try {
        socket.connect(address, limits.connect);
    } catch (const Poco::Net::ConnectionRefusedException&) {
        // Refused after the connect was under way, the library names no address.
        throw Poco::Net::ConnectionRefusedException(address.toString());
    } catch (const Poco::TimeoutException&) {
        throw DatabaseTimeoutException(
            address.toString(),
            "the connection was not accepted within " + LimitText(limits.connect));
    }
    // The first wait of the socket for a reply to begin: a kernel timer of
    // this length fires at most about an eighth of it late, before the limit,
    // and the socket waits out the rest of the limit to the moment
    // (GuardedSocketImpl::FetchReply).
    socket.setReceiveTimeout(Poco::Timespan(limits.replyBegin.totalMicroseconds() / 4 * 3));
    // A request and its write check go out as two small sends; without this
    // the second waits for the acknowledgement of the first.
    socket.setNoDelay(true);
    connect(socket);
}

GuardedConnection::~GuardedConnection() = default;

bool GuardedConnection::IsUsable() const {
    return socket_->sockfd() != POCO_INVALID_SOCKET &&
           socket_->Broken() == GuardedSocketImpl::Failure::None;
}

void GuardedConnection::ThrowSocketFailure(const std::string& context) const {
    const std::string& cause = socket_->FailureText();
    switch (socket_->Broken()) {
        case GuardedSocketImpl::Failure::None:
            return;
        case GuardedSocketImpl::Failure::TimedOut:
            throw DatabaseTimeoutException(context, cause);
        case GuardedSocketImpl::Failure::Closed:
            throw ConnectionClosedException(context, cause);
        case GuardedSocketImpl::Failure::Malformed:
            throw MalformedReplyException(context, cause);
        case GuardedSocketImpl::Failure::Unreadable:
            throw UnreadableDocumentException(context, cause);
    }
}

void GuardedConnection::BeginNextReplyBy(std::chrono::steady_clock::time_point deadline,
                                         std::string cause) {
    socket_->BeginNextReplyBy(deadline, std::move(cause));
}

Poco::Int32 GuardedConnection::LastReplyFlags() const { return socket_->LastReplyFlags(); }

const DatabaseTimeLimits& GuardedConnection::Limits() const { return limits_; }

}  // namespace DBACCESS

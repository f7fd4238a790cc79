#include "dbaccess/CursorBatches.h"

#include <chrono>
#include <string>
#include <thread>

#include "Poco/MongoDB/ResponseMessage.h"

#include "dbaccess/DatabaseException.h"
#include "dbaccess/DatabaseTimeLimits.h"
#include "dbaccess/NextBatch.h"

namespace DBACCESS {

namespace {

const std::chrono::milliseconds kEmptyBatchPause(10);

std::string EmptyRunTooLong(const GuardedConnection& connection) {
    return "the cursor sent only empty batches for longer than " +
           LimitText(connection.Limits().reply);
}

}  // namespace

void ForEachCursorBatch(Poco::MongoDB::Cursor& cursor, GuardedConnection& connection,
                        const std::function<void(const Poco::MongoDB::Document::Vector&)>& take) {
    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::microseconds(connection.Limits().reply.totalMicroseconds());
    // When the first of the empty batches in a row arrived, while in one.
    bool inEmptyRun = false;
    Clock::time_point emptySince;
    for (;;) {
        // The limit holds also for a server that is slow to send the next
        // empty batch, or never sends it.
        if (inEmptyRun)
            connection.BeginNextReplyBy(emptySince + limit, EmptyRunTooLong(connection));
        Poco::MongoDB::ResponseMessage& reply = NextBatch(cursor, connection);
        if (!reply.documents().empty()) {
            inEmptyRun = false;
            take(reply.documents());
        } else if (reply.cursorID() != 0) {
            const Clock::time_point now = Clock::now();
            if (!inEmptyRun) {
                inEmptyRun = true;
                emptySince = now;
            } else if (now - emptySince > limit) {
                throw DatabaseTimeoutException(cursor.query().fullCollectionName(),
                                               EmptyRunTooLong(connection));
            }
            // A server that answers at once with nothing is not asked
            // again at once: neither side spins for the whole limit.
            std::this_thread::sleep_for(kEmptyBatchPause);
        }
        if (reply.cursorID() == 0) return;
    }
}

}  // namespace DBACCESS

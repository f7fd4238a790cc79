#pragma once

#include <functional>

#include "Poco/MongoDB/Cursor.h"
#include "Poco/MongoDB/Document.h"

#include "dbaccess/GuardedConnection.h"

namespace DBACCESS {

// Sends the cursor's query over connection and hands every batch with
// documents to take, as NextBatch fetches it, until a reply ends the cursor
// (cursor id 0). A batch without documents ends nothing while the cursor
// lives (a router sends them while its shards have nothing yet): the next
// one is asked for a moment later. Empty batches one after the other for
// longer than the connection's reply limit raise DatabaseTimeoutException
// at that limit from the first of them, also while the next batch is still
// awaited.
// Refusals and broken exchanges raise as NextBatch.
void ForEachCursorBatch(Poco::MongoDB::Cursor& cursor, GuardedConnection& connection,
                        const std::function<void(const Poco::MongoDB::Document::Vector&)>& take);

}  // namespace DBACCESS

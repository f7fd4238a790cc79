/*
 * Fetches a cursor's next reply batch over the guarded connection and turns its failures into
 * database exceptions, with the collection name as their context.
 */
#include "dbaccess/NextBatch.h"

#include <string>

#include "Poco/Exception.h"

#include "dbaccess/DatabaseException.h"
#include "dbaccess/ReplyRefusal.h"

namespace DBACCESS {

Poco::MongoDB::ResponseMessage& NextBatch(Poco::MongoDB::Cursor& cursor,
                                          GuardedConnection& connection) {
    const std::string context = cursor.query().fullCollectionName();
    Poco::MongoDB::ResponseMessage* reply = nullptr;
    try {
        reply = &cursor.next(connection);
    } catch (const Poco::IOException&) {
        connection.ThrowSocketFailure(context);
        // Reached only if ThrowSocketFailure returns; the original I/O exception then passes on.
        throw;
    }
    int code = 0;
    const PLATFORM::Status refusal = ReplyRefusal(*reply, connection.LastReplyFlags(), code);
    if (!refusal.IsOk()) throw DatabaseRefusedException(context, refusal.Message(), code);
    return *reply;
}

}  // namespace DBACCESS

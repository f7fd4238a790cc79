/*
 * Asks the server for its verdict on the last write by sending a getLastError command over a
 * borrowed connection, then turns the reply into a Status. A socket failure leaves as the
 * connection's exception. A refusal, an empty reply or an answer without ok: 1 becomes a "not
 * confirmed" failure. An "err" text becomes the failure itself.
 */
#include "dbaccess/LastWriteError.h"

#include "Poco/Exception.h"
#include "Poco/MongoDB/Database.h"
#include "Poco/MongoDB/QueryRequest.h"
#include "Poco/MongoDB/ResponseMessage.h"
#include "Poco/SharedPtr.h"

#include "dbaccess/ElementText.h"
#include "dbaccess/ReplyRefusal.h"

namespace DBACCESS {

PLATFORM::Status LastWriteError(GuardedConnection& connection, const std::string& database,
                                const std::string& context) {
    Poco::SharedPtr<Poco::MongoDB::QueryRequest> command =
        Poco::MongoDB::Database(database).createCommand();
    command->setNumberToReturn(1);
    command->selector().add("getLastError", 1);
    Poco::MongoDB::ResponseMessage reply;
    try {
        connection.sendRequest(*command, reply);
    } catch (const Poco::IOException&) {
        connection.ThrowSocketFailure(context);
        // Passes the original IOException on should ThrowSocketFailure ever return.
        throw;
    }

    const std::string unconfirmed = "the write was not confirmed: ";
    int code = 0;
    // code starts at 0 and is filled by ReplyRefusal, so that ServerErrorText below can name the
    // server's code.
    const PLATFORM::Status refusal = ReplyRefusal(reply, connection.LastReplyFlags(), code);
    if (!refusal.IsOk()) return refusal.Within("the write was not confirmed");
    if (reply.documents().empty())
        return PLATFORM::Status::Failure(unconfirmed + "getLastError gave no answer");
    const Poco::MongoDB::Document& answer = *reply.documents().front();
    const Poco::MongoDB::Element::Ptr ok = answer.get("ok");
    // An answer whose ok is missing or whose text is not "1" counts as unconfirmed, explained by
    // its errmsg.
    if (ok.isNull() || ElementText(*ok) != "1")
        return PLATFORM::Status::Failure(unconfirmed + ServerErrorText(answer, "errmsg", code));
    // "err" is null after a write that succeeded.
    const Poco::MongoDB::Element::Ptr err = answer.get("err");
    // A null or missing "err" gives empty text, which means success.
    const std::string error = err.isNull() ? std::string() : ElementText(*err);
    return error.empty() ? PLATFORM::Status() : PLATFORM::Status::Failure(error);
}

}  // namespace DBACCESS

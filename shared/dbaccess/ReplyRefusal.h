#pragma once

#include <string>

#include "Poco/MongoDB/Document.h"
#include "Poco/MongoDB/ResponseMessage.h"
#include "Poco/Types.h"

#include "platform/Status.h"

namespace DBACCESS {

// The server's error in words, "<text> (code N)", from document's text
// element textField ("$err" of a refused query, "errmsg" of a failed
// command) and its "code"; without a code just the text.
std::string ServerErrorText(const Poco::MongoDB::Document& document, const std::string& textField,
                            int& code);

// Whether a reply with response flags flags (the guarded socket's,
// GuardedConnection::LastReplyFlags) refuses its request: a failure saying
// ServerErrorText of "$err" for the QueryFailure flag or an "$err" document,
// "cursor not found" for the CursorNotFound flag of a get-more; code is the
// server's code, 0 without one. A reply without documents is no refusal.
PLATFORM::Status ReplyRefusal(Poco::MongoDB::ResponseMessage& reply, Poco::Int32 flags, int& code);

}  // namespace DBACCESS

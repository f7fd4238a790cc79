/*
 * Turns an OP_REPLY into a failure Status when its response flags or its first document say the
 * server refused the request. ReplyRefusal chooses the case, and ServerErrorText builds the words
 * from the document's text element and its "code".
 */
#include "dbaccess/ReplyRefusal.h"

#include <cstdlib>

#include "dbaccess/ElementText.h"

namespace DBACCESS {

namespace {

// Response flags of OP_REPLY.
const Poco::Int32 CursorNotFound = 1;
const Poco::Int32 QueryFailure = 2;

const char* const kErrorField = "$err";

}  // namespace

std::string ServerErrorText(const Poco::MongoDB::Document& document, const std::string& textField,
                            int& code) {
    const Poco::MongoDB::Element::Ptr text = document.get(textField);
    std::string result = text.isNull() ? std::string() : ElementText(*text);
    // A text element that is missing or renders empty still gives a non-empty message.
    if (result.empty()) result = "no error text";
    code = 0;
    const Poco::MongoDB::Element::Ptr codeElement = document.get("code");
    const std::string codeText = codeElement.isNull() ? std::string() : ElementText(*codeElement);
    if (!codeText.empty()) {
        // atoi reads only a leading integer, so "11000.5" gives 11000; non-numeric text leaves
        // code 0 but stays in the message.
        code = std::atoi(codeText.c_str());
        result += " (code " + codeText + ")";
    }
    return result;
}

PLATFORM::Status ReplyRefusal(Poco::MongoDB::ResponseMessage& reply, Poco::Int32 flags, int& code) {
    code = 0;
    const Poco::MongoDB::Document::Vector& documents = reply.documents();
    // An "$err" in the first document counts as a refusal even without the QueryFailure flag.
    const bool errorDocument = !documents.empty() && !documents.front()->get(kErrorField).isNull();
    if ((flags & QueryFailure) != 0 || errorDocument) {
        if (documents.empty())
            return PLATFORM::Status::Failure("the request was refused without a reason");
        return PLATFORM::Status::Failure(ServerErrorText(*documents.front(), kErrorField, code));
    }
    // Tested after the refusal case, so a reply carrying both flags reports the server's text.
    if ((flags & CursorNotFound) != 0)
        return PLATFORM::Status::Failure(
            "cursor not found: the server no longer knows the query's cursor");
    return PLATFORM::Status();
}

}  // namespace DBACCESS

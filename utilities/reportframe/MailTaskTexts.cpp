/*
 * Checks the texts a mail task will store before a run writes anything. The -email list must hold
 * at least one non-blank address, and the list and a report path must each pass the mail task's
 * text rule unchanged. Each check builds a default PostwickPost only to hand its field to
 * SendsAsGiven. The result is a success Status, or a failure that says why.
 */
#include "reportframe/MailTaskTexts.h"

#include "Poco/String.h"

#include "dbaccess/PostwickPost.h"

namespace REPORTFRAME {

namespace {

const char* const kSafeText = "printable ASCII only, without '\"' and '`'";

// Walks the ';'-separated pieces and returns true at the first piece that is not blank once
// trimmed: " ; a@b" gives true at "a@b", while ";;" gives three empty pieces and false.
bool HoldsAnAddress(const std::string& emailList) {
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = emailList.find(';', begin);
        const std::string address =
            emailList.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (!Poco::trim(address).empty()) {
            return true;
        }
        if (end == std::string::npos) {
            return false;
        }
        begin = end + 1;
    }
}

}  // namespace

PLATFORM::Status CheckEmailList(const std::string& emailList) {
    if (!HoldsAnAddress(emailList)) {
        return PLATFORM::Status::Failure("-email \"" + emailList + "\" holds no e-mail address");
    }
    const CORVANE::LIBMTA::PostwickPost post;
    // The whole list is trimmed first, so blanks at its two ends never fail it, but blanks inside
    // it are still checked.
    if (!CORVANE::LIBMTA::PostwickPost::SendsAsGiven(post.emailaddress, Poco::trim(emailList))) {
        return PLATFORM::Status::Failure("cannot mail to \"" + emailList +
                                         "\": the mail task takes addresses in " + kSafeText);
    }
    return PLATFORM::Status();
}

PLATFORM::Status CheckMailPath(const std::string& path) {
    const CORVANE::LIBMTA::PostwickPost post;
    // The path is not trimmed, so a blank at either end fails here.
    if (!CORVANE::LIBMTA::PostwickPost::SendsAsGiven(post.filepath, path)) {
        return PLATFORM::Status::Failure("cannot mail " + path +
                                         ": the mail task takes file paths in " + kSafeText +
                                         ", with no blank at either end");
    }
    return PLATFORM::Status();
}

}  // namespace REPORTFRAME

/*
 * Stores mail tasks for the mail sender in collection "taskspostwick" and wakes the sender through
 * a named semaphore. Clear resets the base task and every mail field, SetField routes mail field
 * names to the field loader, and Write runs Store and then WakeSender. Store opens the semaphore
 * before anything is written, so sendQueue_ carries it from a Store call to the WakeSender that
 * follows.
 */
#include "dbaccess/PostwickPost.h"

#include <cerrno>
#include <map>

#include "Poco/String.h"

#include "dbaccess/FieldLoading.h"
#include "dbaccess/ResultCode.h"

namespace CORVANE {
namespace LIBMTA {

namespace {

const char* const kSendQueue = "POSTWICK_SEND_QUEUE";

}  // namespace

PostwickPost::PostwickPost() : DBACCESS::TaskDB("taskspostwick") { Clear(); }

PostwickPost::~PostwickPost() = default;

void PostwickPost::Clear() {
    DBACCESS::TaskDB::Clear();
    using Safe = BaseStrVar<SafeStrModifier>;
    alertsource = Safe("alertsource", 0);
    alertreason = Safe("alertreason", 0);
    alertdata = Safe("alertdata", 0);
    autodelete = ValueVar<bool>("autodelete", false, false);
    sendermailbox = Safe("sendermailbox", 0);
    remotemailbox = Safe("remotemailbox", 0);
    emailaddress = Safe("emailaddress", 0);
    filepath = Safe("filepath", 0);
    mifpath = Safe("mifpath", 0);
    subject = Safe("subject", 0);
    bodypath = BaseStrVar<StrModifier>("bodypath", 0);
}

bool PostwickPost::SetField(const std::string& name, const std::string& text) {
    if (DBACCESS::LoadNamedField(name, text, alertsource, alertreason, alertdata, autodelete,
                                 sendermailbox, remotemailbox, emailaddress, mifpath, filepath,
                                 subject, bodypath)) {
        // False reports a name that one of the mail fields took; only other names reach TaskDB.
        return false;
    }
    return DBACCESS::TaskDB::SetField(name, text);
}

int PostwickPost::Write(std::string& errorText) {
    const int result = Store(errorText);
    if (result == 0) {
        // errorText takes the wake's message while the result stays 0, so the caller still sees a
        // stored task when the sender could not be woken.
        errorText = WakeSender().Message();
    }
    return result;
}

int PostwickPost::Store(std::string& errorText, const std::function<void()>& sent) {
    // Looked at before the task is stored, so that a semaphore that cannot
    // be used fails the write instead of leaving a task nobody is told of.
    const PLATFORM::Status opened = sendQueue_.Open(kSendQueue);
    // ENOENT means no such semaphore exists: the task is still stored and waits in the collection.
    // Any other failure stops before anything is stored.
    if (!opened.IsOk() && opened.Code() != ENOENT) {
        errorText = std::string("cannot use the mail sender's semaphore ") + kSendQueue + ": " +
                    opened.Message();
        return DBACCESS::kWriteFailed;
    }

    std::map<std::string, std::string> mailFields;
    // Only fields whose changed flag is set are sent, their text trimmed of surrounding white
    // space.
    auto addText = [&mailFields](const auto& field) {
        if (field.changed) {
            mailFields.emplace(field.name, Poco::trim(field.value));
        }
    };
    addText(alertsource);
    addText(alertreason);
    addText(alertdata);
    if (autodelete.changed) {
        mailFields.emplace(autodelete.name, autodelete.value ? "1" : "0");
    }
    addText(sendermailbox);
    addText(remotemailbox);
    addText(emailaddress);
    addText(filepath);
    addText(mifpath);
    addText(subject);
    addText(bodypath);

    return RealWrite(errorText, mailFields, {}, sent);
}

PLATFORM::Status PostwickPost::WakeSender() {
    // No handle means nothing to wake, which counts as success.
    if (sendQueue_.Handle() == nullptr) {
        return PLATFORM::Status();
    }
    return sendQueue_.Handle()->Release(1).Within(
        std::string("cannot release the mail sender's semaphore ") + kSendQueue);
}

}  // namespace LIBMTA
}  // namespace CORVANE

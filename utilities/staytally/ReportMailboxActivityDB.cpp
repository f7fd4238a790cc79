/*
 * Holds one record of the "reportmbactivity" MongoDB collection as named fields and loads it by
 * its id. The constructor gives each field its stored name and then clears, and Clear stamps the
 * current local time, so an unread record already carries a time stamp. Read clears before
 * querying and relies on SetField receiving "_id" to tell a found record from a missing one.
 */
#include "staytally/ReportMailboxActivityDB.h"

#include <cstdint>
#include <string_view>

#include "dbaccess/FieldLoading.h"
#include "dbaccess/ObjectIdText.h"
#include "dbaccess/ResultCode.h"
#include "runtime/DateTime.h"
#include "runtime/TimeText.h"

namespace DBACCESS {

namespace {

constexpr std::uint64_t kTicksPerMillisecond = 10000;  // of the DateTime scale

// The local time now as a time stamp text. Records are cleared many to a
// millisecond, and the text changes once a millisecond: it is formatted
// again only when the millisecond has moved on.
const std::string& NowText() {
    // Starts at a value that no millisecond count reaches, so the first call in each thread always
    // formats.
    thread_local std::uint64_t shown = ~std::uint64_t{0};
    thread_local std::string text;
    const DateTime now = DateTime::Now();
    // Example: ticks 123456789 and 123459999 both give millisecond 12345, so the second call
    // returns the text made by the first.
    if (now.value / kTicksPerMillisecond != shown) {
        text = FormatDbTimestamp(now);
        shown = now.value / kTicksPerMillisecond;
    }
    return text;
}

}  // namespace

ReportMailboxActivityDB::ReportMailboxActivityDB()
    : MongoDBBase("reportmbactivity"),
      activity("activity", 0, 0, 0),
      line("line", 0, 0, 0),
      mailbox("mailbox", 20),
      method("method", 0, 0, 0),
      number("number", 60),
      result("result", 0, 0, 0),
      timestamp("timestamp", 60),
      detail("detail", 0),
      msgtofrom("msgtofrom", 0),
      msgcreatedby("msgcreatedby", 0),
      msgfile("msgfile", 0),
      msgenvelope("msgenvelope", 0),
      uniqueid("uniqueid", 0),
      expiration("expiration", 0),
      username("username", 0) {
    Clear();
}

ReportMailboxActivityDB::ReportMailboxActivityDB(const ReportMailboxActivityDB& other) = default;

ReportMailboxActivityDB& ReportMailboxActivityDB::operator=(const ReportMailboxActivityDB& other) =
    default;

ReportMailboxActivityDB::~ReportMailboxActivityDB() = default;

void ReportMailboxActivityDB::Clear() {
    id.clear();
    ResetFields(activity, line, mailbox, method, number, result, timestamp, detail, msgtofrom,
                msgcreatedby, msgfile, msgenvelope, uniqueid, expiration, username);
    timestamp.FromString(NowText());
}

bool ReportMailboxActivityDB::SetField(const std::string& name, const std::string& text) {
    if (name == std::string_view("_id")) {
        // The id is kept apart from the fields; Read treats it being set as the sign that a
        // document was found.
        id = text;
        return false;
    }
    return !AssignNamedField(name, text, activity, method, result, line, timestamp, msgfile,
                             msgenvelope, mailbox, number, detail, msgtofrom, msgcreatedby,
                             uniqueid, expiration, username);
}

int ReportMailboxActivityDB::Read(const std::string& readId, std::string& errorText) {
    errorText.clear();
    // An empty id fails as no connection, without connecting.
    if (readId.empty() || !Connect()) {
        return kNoConnection;
    }
    const Poco::MongoDB::ObjectId::Ptr objectId = MakeObjectId(readId);
    // Cleared after the id is parsed, so a failed parse also leaves defaults and an empty id.
    Clear();
    if (objectId.isNull()) {
        Disconnect();
        return kNotFound;
    }
    ReadOne("_id", objectId);
    return id.empty() ? kNotFound : 0;
}

}  // namespace DBACCESS

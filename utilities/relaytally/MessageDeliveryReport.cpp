/*
 * Builds the message delivery CSV report. BuildMessageDeliveryReport sets the report's file
 * pattern, header and one "Activity" summary section, then hands RunReport a callback that fills
 * the rows. That callback, CollectRows, loads the mailbox and recording lookups once per run and
 * sets the time window. It then lists the delivery ids in that window and reads each one into a
 * single reused record. AddDeliveryRows turns each delivery into one row per activity entry and
 * adds one to the count of each entry's activity code in the first section.
 */
#include "relaytally/MessageDeliveryReport.h"

#include <map>
#include <string>
#include <vector>

#include "relaytally/DeliveryCodeNames.h"
#include "relaytally/FindDeliveryActivityIds.h"
#include "relaytally/LoadRecordingNumbers.h"
#include "relaytally/MDSActivityDB.h"
#include "relaytally/QXRecording.h"
#include "relaytally/RecordingCollection.h"
#include "reportframe/CsvFields.h"
#include "reportframe/MailboxLookups.h"
#include "reportframe/ReportContent.h"
#include "reportframe/ReportRun.h"
#include "reportframe/ReportStrings.h"
#include "reportframe/ReportWindow.h"
#include "runtime/TimeText.h"
#include "runtime/ValueText.h"

namespace {

// These 15 titles must stay in the order and number of the fields that AddDeliveryRows appends to
// each row, or columns and headings no longer line up.
const std::vector<std::string> kTitles = {
    "Timestamp",   "Created", "Scheduled", "Expiration", "Username",
    "Description", "ID",      "Urgent",    "Recording",  "Type",
    "Mailbox",     "Room",    "Name",      "Tenant",     "Last Activity",
};

// Recording number to its name; a recording that could not be read has an
// empty one.
using RecordingNames = std::map<int, std::string>;

// Every recording is read once, up front, so each delivery's recording name is a map lookup
// instead of a database read.
RecordingNames LoadRecordingNames() {
    RecordingNames names;
    for (const int number : LoadRecordingNumbers(RecordingCollection())) {
        const DBACCESS::QXRecording recording(number);
        // emplace keeps the first name if a number comes back twice.
        names.emplace(number, recording.name.Get());
    }
    return names;
}

const char* const kWithSeconds = "%Y-%m-%d %H:%M:%S";

// The cases are checked in order: a file path gives the "Message" label, text gives "Text", and a
// recid naming a known recording gives its name and id, e.g. recid "12" with name "Lobby" gives
// "Lobby (12)". Anything else gives the generic "Recording" label.
std::string RecordingText(const DBACCESS::MDSActivityDB& delivery, const RecordingNames& names) {
    if (!delivery.filepath.value.empty()) {
        return REPORTFRAME::GetReportString("Message");
    }
    if (!delivery.text.value.empty()) {
        return REPORTFRAME::GetReportString("Text");
    }
    // A "recid" without digits names no recording, even when one is
    // numbered 0.
    const std::string recid = delivery.recid.Get();
    int number = 0;
    const auto found =
        CORVANE::ReadCheckedInteger(recid, number) ? names.find(number) : names.end();
    if (found == names.end()) {
        return REPORTFRAME::GetReportString("Recording");
    }
    return found->second + " (" + recid + ")";
}

// The name the delivery gives the mailbox's first recipient entry.
std::string RecipientName(const DBACCESS::MDSActivityDB& delivery, const std::string& mailbox) {
    // lower_bound gives the first entry whose key is not before mailbox; only when that key equals
    // mailbox is it the mailbox's first entry, otherwise the name is empty.
    const auto first = delivery.recipients.lower_bound(mailbox);
    if (first == delivery.recipients.end() || first->first != mailbox) {
        return std::string();
    }
    return first->second.name.Get();
}

// Bundles the per-run lookups so each delivery takes them as one const reference.
struct Lookups {
    MailboxLookups mailboxes;
    RecordingNames recordings;
};

// One row per activity entry of the delivery, in entry time stamp order.
// row is scratch space, kept across calls for its capacity.
void AddDeliveryRows(ReportContent& report, const DBACCESS::MDSActivityDB& delivery,
                     const Lookups& lookups, std::string& row) {
    // These three depend only on the delivery, so they are worked out once and shared by all its
    // entries.
    const std::string recording = RecordingText(delivery, lookups.recordings);
    const std::string type = DeliveryTypeName(delivery.type.value);
    const std::string urgent = REPORTFRAME::GetReportString(delivery.urgent.value ? "Yes" : "No");

    for (const auto& logged : delivery.activities) {
        const DBACCESS::MDSActivity& entry = logged.second;
        const std::string& mailbox = entry.mailbox.value;
        // A mailbox missing from the directory leaves room and tenant empty; a tenant id with no
        // name leaves only tenant empty.
        const auto box = lookups.mailboxes.directory.find(mailbox);
        std::string room;
        std::string tenant;
        if (box != lookups.mailboxes.directory.end()) {
            room = box->second.roomid.Get();
            const auto name = lookups.mailboxes.tenants.find(box->second.tenantid.Get());
            if (name != lookups.mailboxes.tenants.end()) {
                tenant = name->second;
            }
        }

        // Each row's shared working time starts at now rather than at the last time column of the
        // row before.
        DateTime working = DateTime::Now();
        // clear keeps the capacity, so after the first rows a row is built without new
        // allocations.
        row.clear();
        REPORTFRAME::AppendCsvTime(row, working, entry.timestamp.Get(), kWithSeconds);
        REPORTFRAME::AppendCsvTime(row, working, delivery.created.Get(), kWithSeconds);
        REPORTFRAME::AppendCsvTime(row, working, delivery.deliver.value, kWithSeconds);
        // An empty expiration gives a blank field; AppendCsvTime always writes some time.
        if (delivery.expiration.value.empty())
            REPORTFRAME::AppendCsvField(row, std::string());
        else
            REPORTFRAME::AppendCsvTime(row, working, delivery.expiration.Get(), kWithSeconds);
        REPORTFRAME::AppendCsvField(row, delivery.creator.value);
        REPORTFRAME::AppendCsvField(row, delivery.description.value);
        REPORTFRAME::AppendCsvField(row, delivery.accountingid.value);
        REPORTFRAME::AppendCsvField(row, urgent);
        REPORTFRAME::AppendCsvField(row, recording);
        REPORTFRAME::AppendCsvField(row, type);
        REPORTFRAME::AppendCsvField(row, mailbox);
        REPORTFRAME::AppendCsvField(row, room);
        REPORTFRAME::AppendCsvField(row, RecipientName(delivery, mailbox));
        REPORTFRAME::AppendCsvField(row, tenant);
        REPORTFRAME::AppendCsvField(row, DeliveryActivityName(entry.activity.value));

        // front() is the "Activity" section set in BuildMessageDeliveryReport, so sections must
        // not be empty; counts are keyed by activity code.
        ++report.sections.front().counts[entry.activity.value];
        // A copy holds the row in a block of its own size.
        REPORTFRAME::AddRow(report.rows, report.rowText, delivery.timestamp.value, row);
    }
}

void CollectRows(ReportContent& report, int hours) {
    Lookups lookups;
    lookups.mailboxes = REPORTFRAME::LoadMailboxLookups();
    lookups.recordings = LoadRecordingNames();

    // The window has to be set first: report.start and report.end bound the id query below.
    REPORTFRAME::SetWindowEndingNow(report, hours);

    const std::vector<std::string> ids =
        FindDeliveryActivityIds(FormatDbTimestamp(report.end), FormatDbTimestamp(report.start));
    // One record serves every delivery (each read starts by clearing it)
    // instead of a record this large being built and freed for each.
    DBACCESS::MDSActivityDB delivery;
    std::string row;
    for (const std::string& id : ids) {
        if (delivery.Read(id) != 0) {
            continue;  // gone since the window was listed
        }
        AddDeliveryRows(report, delivery, lookups, row);
    }
}

}  // namespace

// hours is captured by value so that RunReport can call the collector later with the content it is
// to fill.
void BuildMessageDeliveryReport(int hours, const std::string& emailList,
                                const std::string& filePath) {
    ReportContent report;
    // The pattern's time fields go down to the minute, so two runs in one minute share a name and
    // WriteNewFile numbers the later one.
    report.reportFilePattern = "MDS%Y%m%d%H%M.csv";
    report.tempPrefix = "mds";
    report.subjectPrefix = "Message Delivery report for ";
    // One summary section; its counts start empty, and its codes are named through
    // DeliveryActivityName.
    report.sections = {{"Activity", DeliveryActivityName, {}}};
    report.header = REPORTFRAME::CsvHeader(kTitles);
    REPORTFRAME::RunReport(
        report, [hours](ReportContent& content) { CollectRows(content, hours); }, emailList,
        filePath);
}

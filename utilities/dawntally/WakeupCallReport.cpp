/*
 * Builds the wakeup call CSV report. BuildWakeupCallReport fills a ReportContent with its file
 * pattern, prefixes, two count sections and header, then hands RunReport a callback. The callback,
 * CollectRows, loads the mailbox and tenant lookups and sets a window ending now. It then finds
 * the log ids from the window start on and reads each event, counting its action and result and
 * adding one formatted row. The Section values index report.sections, so their order must match
 * the list built in BuildWakeupCallReport.
 */
#include "dawntally/WakeupCallReport.h"

#include <string>
#include <vector>

#include "dawntally/FindWakeupLogIds.h"
#include "dawntally/WakeupCodeNames.h"
#include "dawntally/WakeupLogCollection.h"
#include "dawntally/WakeupLogDB.h"
#include "reportframe/CsvFields.h"
#include "reportframe/MailboxLookups.h"
#include "reportframe/ReportContent.h"
#include "reportframe/ReportRun.h"
#include "reportframe/ReportWindow.h"
#include "runtime/TimeText.h"

namespace {

// Sixteen titles, one per field that Row appends, in the same order; adding a column means
// changing both.
const std::vector<std::string> kTitles = {
    "Timestamp", "Scheduled", "Action", "Result", "Mailbox", "Room",   "First",    "Last",
    "Tenant",    "Source",    "Who",    "Count",  "Line",    "Prompt", "WakeupID", "Archived",
};

// kActions and kResults index report.sections and must follow the order of the list in
// BuildWakeupCallReport.
enum Section { kActions, kResults };

// The logged timestamp and the archive time show seconds; the scheduled time shows minutes only.
const char* const kWithSeconds = "%Y-%m-%d %H:%M:%S";
const char* const kMinutes = "%Y-%m-%d %H:%M";

// The mailbox number finds the room in the directory, giving an empty field when unknown; the
// tenant id finds a tenant name, falling back to the raw id.
std::string Row(const DBACCESS::WakeupLogDB& event, const MailboxLookups& lookups) {
    const std::string number = event.mailbox.Get();
    const auto box = lookups.directory.find(number);
    const std::string tenantId = event.tenantid.Get();
    const auto tenant = lookups.tenants.find(tenantId);

    // A first time column that is no database time shows now.
    DateTime working = DateTime::Now();
    std::string row;
    REPORTFRAME::AppendCsvTime(row, working, event.timestamp.Get(), kWithSeconds);
    REPORTFRAME::AppendCsvTime(row, working, event.eventtime.Get(), kMinutes);
    REPORTFRAME::AppendCsvField(row, WakeupActionName(event.action.value));
    REPORTFRAME::AppendCsvField(row, WakeupResultName(event.result.value));
    REPORTFRAME::AppendCsvField(row, number);
    REPORTFRAME::AppendCsvField(
        row, box == lookups.directory.end() ? std::string() : box->second.roomid.Get());
    REPORTFRAME::AppendCsvField(row, event.fname.Get());
    REPORTFRAME::AppendCsvField(row, event.lname.Get());
    REPORTFRAME::AppendCsvField(row, tenant == lookups.tenants.end() ? tenantId : tenant->second);
    REPORTFRAME::AppendCsvField(row, WakeupSourceName(event.source.value));
    REPORTFRAME::AppendCsvField(row, event.actor.Get());
    REPORTFRAME::AppendCsvField(row, std::to_string(event.count.value));
    REPORTFRAME::AppendCsvField(row, std::to_string(event.line.value));
    REPORTFRAME::AppendCsvField(row, std::to_string(event.promptid.value));
    REPORTFRAME::AppendCsvField(row, event.wakeupid.Get());
    // An event with no archive time gets an empty field rather than a formatted time.
    if (event.archived.value.empty())
        REPORTFRAME::AppendCsvField(row, std::string());
    else
        REPORTFRAME::AppendCsvTime(row, working, event.archived.Get(), kWithSeconds);
    return row;
}

void CollectRows(ReportContent& report, int hours) {
    const MailboxLookups lookups = REPORTFRAME::LoadMailboxLookups();

    REPORTFRAME::SetWindowEndingNow(report, hours);

    // No upper bound: events logged while the report runs, or time-stamped
    // ahead, belong to it too.
    const auto ids =
        FindWakeupLogIds(FormatDbTimestamp(report.start), std::string(), WakeupLogCollection());
    // ids is a map keyed by log id, so events are read and counted in id order.
    report.rows.reserve(ids.size());  // a row per event at most
    for (const auto& id : ids) {
        // One record at a time: its connection goes back to the pool with it.
        const DBACCESS::WakeupLogDB event(id.first);
        // Counts are kept by raw code; each section carries its name function for those codes.
        ++report.sections[kActions].counts[event.action.value];
        ++report.sections[kResults].counts[event.result.value];
        REPORTFRAME::AddRow(report.rows, report.rowText, event.timestamp.Get(),
                            Row(event, lookups));
    }
}

}  // namespace

// hours sets how far back the window reaches from now; emailList and filePath go to RunReport
// unchanged, and the lambda keeps hours by value.
void BuildWakeupCallReport(int hours, const std::string& emailList, const std::string& filePath) {
    ReportContent report;
    report.reportFilePattern = "WU%Y%m%d%H%M.csv";
    report.tempPrefix = "wr";
    report.subjectPrefix = "Wakeup report for ";
    report.sections = {
        {"Actions", WakeupActionName, {}},
        {"Results", WakeupResultName, {}},
    };
    report.header = REPORTFRAME::CsvHeader(kTitles);
    REPORTFRAME::RunReport(
        report, [hours](ReportContent& content) { CollectRows(content, hours); }, emailList,
        filePath);
}

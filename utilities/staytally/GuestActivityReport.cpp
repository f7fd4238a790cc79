#include "staytally/GuestActivityReport.h"

#include <cstddef>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <vector>

#include "dbaccess/QXMailbox.h"
#include "platform/LargePages.h"
#include "reportframe/CsvFields.h"
#include "reportframe/MailboxLookups.h"
#include "reportframe/ReportContent.h"
#include "reportframe/ReportFileNames.h"
#include "reportframe/ReportRun.h"
#include "reportframe/ReportWindow.h"
#include "runtime/TimeText.h"
#include "staytally/FindReportMailboxActivities.h"
#include "staytally/GuestCodeNames.h"

namespace {

const std::vector<std::string> kTitles = {
    "Timestamp", "Mailbox", "Room", "Tenant",  "Activity", "Method",
    "Result",    "Detail",  "Who",  "To From", "Line",
};

enum Section { kActivity, kMethod, kResult };

// One large page: a smaller chunk cannot be backed by one, and the first
// chunks would cost a page fault per small page.
constexpr std::size_t kFirstRecordChunk = std::size_t{2} << 20;

// Reads the window and turns every record of a guest mailbox into a row.
void CollectRows(ReportContent& report, int hours) {
    const MailboxLookups lookups = REPORTFRAME::LoadMailboxLookups();

    // Each guest mailbox is read once, when its first row is built, and kept
    // for the rows after it.
    std::map<std::string, std::shared_ptr<DBACCESS::QXMailbox>> mailboxes;
    for (const auto& entry : lookups.directory) {
        mailboxes.emplace(entry.first, nullptr);
    }

    REPORTFRAME::SetWindowEndingNow(report, hours);

    // A window holds tens of thousands of records of some kilobytes each,
    // which all go together: they are cut one after another from large
    // pages, so that they cost tens of page faults rather than tens of
    // thousands.
    std::pmr::monotonic_buffer_resource recordMemory(kFirstRecordChunk, PLATFORM::LargePages());
    const auto records =
        FindReportMailboxActivities(FormatDbTimestamp(report.start), FormatDbTimestamp(report.end),
                                    REPORTFRAME::ReportMailboxActivityCollection(), &recordMemory);
    report.rows.reserve(records.size());  // a row per record at most
    std::string row;                      // scratch space, kept across rows for its capacity
    for (const auto& hit : records) {
        const DBACCESS::ReportMailboxActivityDB& record = hit.second;
        const std::string number = record.mailbox.Get();
        const auto known = mailboxes.find(number);
        if (known == mailboxes.end()) {
            continue;  // not a guest mailbox
        }
        if (!known->second) {
            known->second = std::make_shared<DBACCESS::QXMailbox>(number);
        }
        const DBACCESS::QXMailbox& mailbox = *known->second;

        const auto tenant = lookups.tenants.find(mailbox.tenantid.Get());

        // A time stamp that is no database time shows when the row was made.
        DateTime when;
        when.value = REPORTFRAME::kNoTimeYet;
        row.clear();
        REPORTFRAME::AppendCsvTime(row, when, record.timestamp.Get(), "%Y-%m-%d %H:%M:%S");
        REPORTFRAME::AppendCsvField(row, number);
        REPORTFRAME::AppendCsvField(row, mailbox.room.roomid.Get());
        REPORTFRAME::AppendCsvField(
            row, tenant == lookups.tenants.end() ? std::string() : tenant->second);
        REPORTFRAME::AppendCsvField(row, GuestActivityName(record.activity.value));
        REPORTFRAME::AppendCsvField(row, GuestMethodName(record.method.value));
        REPORTFRAME::AppendCsvField(row, GuestResultName(record.result.value));
        REPORTFRAME::AppendCsvField(row, record.detail.Get());
        REPORTFRAME::AppendCsvField(row, record.username.Get());
        REPORTFRAME::AppendCsvField(row, record.msgtofrom.Get());
        REPORTFRAME::AppendCsvField(row, std::to_string(record.line.value));

        ++report.sections[kActivity].counts[record.activity.value];
        ++report.sections[kMethod].counts[record.method.value];
        ++report.sections[kResult].counts[record.result.value];
        // A copy holds the row in a block of its own size.
        REPORTFRAME::AddRow(report.rows, report.rowText, record.timestamp.Get(), row);
    }
}

}  // namespace

void BuildGuestActivityReport(int hours, const std::string& emailList,
                              const std::string& filePath) {
    ReportContent report;
    report.reportFilePattern = "GA%Y%m%d%H%M.csv";
    report.tempPrefix = "gr";
    report.subjectPrefix = "Guest report for ";
    report.sections = {
        {"Activity", GuestActivityName, {}},
        {"Method", GuestMethodName, {}},
        {"Results", GuestResultName, {}},
    };
    report.header = REPORTFRAME::CsvHeader(kTitles);
    REPORTFRAME::RunReport(
        report, [hours](ReportContent& content) { CollectRows(content, hours); }, emailList,
        filePath);
}

/*
 * Builds default report names from the temp folder and a time pattern, numbers names that are
 * taken, and gives the collection names the lookups search.
 */
#include "reportframe/ReportFileNames.h"

#include "platform/TempFiles.h"
#include "runtime/DateTime.h"
#include "runtime/TimeText.h"

namespace REPORTFRAME {

std::string MakeReportFileName(const std::string& pattern) {
    return PLATFORM::TempFolder() + FormatDateTime(DateTime::Now(), pattern);
}

std::string NumberedFileName(const std::string& path, int number) {
    const std::size_t name = path.find_last_of("/\\");
    const std::size_t begin = name == std::string::npos ? 0 : name + 1;
    std::size_t dot = path.rfind('.');
    // A dot in a folder name or at the start of the last name is ignored: "/tmp/a.b/report" gives
    // "/tmp/a.b/report-2", and "/tmp/.hidden" gives "/tmp/.hidden-2".
    if (dot == std::string::npos || dot <= begin) {
        dot = path.size();  // no extension (a leading dot starts no extension)
    }
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

std::string MailboxCollection() { return "mailbox"; }

std::string TenantCollection() { return "tenant"; }

std::string ReportMailboxActivityCollection() { return "reportmbactivity"; }

}  // namespace REPORTFRAME

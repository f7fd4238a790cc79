#include "reportframe/ReportDelivery.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

#include "reportframe/FileDelivery.h"
#include "reportframe/MailDelivery.h"
#include "reportframe/ReportFailure.h"

namespace {

// The failure met, or an empty text.
std::string WriteToConsole(const ReportContent& report) {
    errno = 0;
    // Rows go out in the stream's blocks; the flush at the end reports a
    // write that failed on the way.
    std::cout << report.header << '\n';
    for (const ReportRow& row : report.rows) std::cout << row.Line() << '\n';
    if (std::cout.flush()) {
        return std::string();
    }
    const int why = errno;
    return "cannot write the report to standard output" +
           (why == 0 ? std::string() : ": " + std::string(std::strerror(why)));
}

}  // namespace

void DeliverReport(const ReportContent& report, const std::string& emailList,
                   const std::string& filePath, const std::string& databaseFailure) {
    if (emailList.empty() && filePath.empty()) {
        std::string failure = databaseFailure;
        const std::string console = WriteToConsole(report);
        if (!console.empty()) {
            failure += (failure.empty() ? "" : "; ") + console;
        }
        if (!failure.empty()) {
            throw ReportFailure(failure);
        }
        return;
    }
    // A report the database could not fill is not written: an earlier
    // report at the path stays as it was.
    if (!databaseFailure.empty()) {
        throw ReportFailure(databaseFailure +
                            (emailList.empty() ? "" : " (the mail task could not be stored)"));
    }
    if (!emailList.empty()) {
        MailReport(report, emailList, filePath);
        return;
    }
    const std::unique_ptr<ReportFile> file = WriteGivenFile(report, filePath);
    const std::string placeFailure = PutInPlace(*file, filePath);
    if (!placeFailure.empty()) {
        throw ReportFailure(placeFailure);
    }
}

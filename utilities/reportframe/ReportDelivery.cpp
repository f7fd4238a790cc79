#include "reportframe/ReportDelivery.h"

#include <memory>
#include <ostream>

#include "platform/StandardOutput.h"
#include "reportframe/FileDelivery.h"
#include "reportframe/MailDelivery.h"
#include "reportframe/ReportFailure.h"

namespace REPORTFRAME {

namespace {

PLATFORM::Status WriteToConsole(const ReportContent& report) {
    // Rows go out in the stream's blocks; the flush at the end reports a
    // write that failed on the way.
    const PLATFORM::Status flushed = PLATFORM::WriteStandardOutput([&report](std::ostream& out) {
        out << report.header << '\n';
        for (const ReportRow& row : report.rows) out << row.Line() << '\n';
    });
    if (flushed.IsOk()) {
        return flushed;
    }
    const std::string what = "cannot write the report to standard output";
    return PLATFORM::Status::Failure(flushed.Message().empty() ? what
                                                               : what + ": " + flushed.Message());
}

}  // namespace

void DeliverReport(const ReportContent& report, const std::string& emailList,
                   const std::string& filePath, const PLATFORM::Status& reached) {
    if (emailList.empty() && filePath.empty()) {
        const PLATFORM::Status console = WriteToConsole(report);
        if (!reached.IsOk() || !console.IsOk()) {
            throw ReportFailure(reached.IsOk()
                                    ? console.Message()
                                    : reached.Message() +
                                          (console.IsOk() ? "" : "; " + console.Message()));
        }
        return;
    }
    // A report the database could not fill is not written: an earlier
    // report at the path stays as it was.
    if (!reached.IsOk()) {
        throw ReportFailure(reached.Message() +
                            (emailList.empty() ? "" : " (the mail task could not be stored)"));
    }
    if (!emailList.empty()) {
        MailReport(report, emailList, filePath);
        return;
    }
    const std::unique_ptr<ReportFile> file = WriteGivenFile(report, filePath);
    const PLATFORM::Status placed = PutInPlace(*file, filePath);
    if (!placed.IsOk()) {
        throw ReportFailure(placed.Message());
    }
}

}  // namespace REPORTFRAME

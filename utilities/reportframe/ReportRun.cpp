/*
 * Runs the shared steps in one fixed order inside one try. A Poco exception from probing,
 * collecting, sorting or delivering ends the run as a ReportFailure starting with "database error:
 * ".
 */
#include "reportframe/ReportRun.h"

#include "Poco/Exception.h"

#include "reportframe/DatabaseProbe.h"
#include "reportframe/ReportDelivery.h"
#include "reportframe/ReportFailure.h"

namespace REPORTFRAME {

void RunReport(ReportContent& report, const std::function<void(ReportContent&)>& collectRows,
               const std::string& emailList, const std::string& filePath) {
    try {
        // The probe's failure is handed to DeliverReport rather than thrown, so the console can
        // still show the empty report.
        const PLATFORM::Status reached = ProbeDatabase();
        collectRows(report);
        PutInKeyOrder(report.rows);
        DeliverReport(report, emailList, filePath, reached);
    } catch (const Poco::Exception& e) {
        throw ReportFailure("database error: " + e.displayText());
    }
}

}  // namespace REPORTFRAME

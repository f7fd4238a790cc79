/*
 * Sets the window to end now and start hours earlier; 24 hours subtracts 86400 seconds.
 */
#include "reportframe/ReportWindow.h"

#include <cstdint>

#include "runtime/TimeSpan.h"

namespace REPORTFRAME {

void SetWindowEndingNow(ReportContent& report, int hours) {
    report.end = DateTime::Now();
    report.start = report.end;
    report.start.Subtract(TimeSpan{static_cast<std::uint32_t>(hours) * 3600u, 0});
}

}  // namespace REPORTFRAME

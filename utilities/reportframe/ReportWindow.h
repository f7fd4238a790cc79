#pragma once

#include "reportframe/ReportContent.h"

namespace REPORTFRAME {

// Sets the report's window to the `hours` (at most 1,193,046) that end now.
void SetWindowEndingNow(ReportContent& report, int hours);

}  // namespace REPORTFRAME

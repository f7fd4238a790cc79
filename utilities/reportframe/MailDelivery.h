#pragma once

#include <string>

#include "reportframe/ReportContent.h"

namespace REPORTFRAME {

// Writes the report (to filePath, or to a new file of the temp folder when it
// is empty) and its mail body, stores the mail task naming both, and once the
// task is confirmed wakes the mail sender. Whatever fails before the task's
// insert goes out ends the run leaving nothing of it behind; from then on the
// files stay with the task and the failure says so (see DeliverReport).
void MailReport(const ReportContent& report, const std::string& emailList,
                const std::string& filePath);

}  // namespace REPORTFRAME

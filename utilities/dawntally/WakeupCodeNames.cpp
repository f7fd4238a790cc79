/*
 * Turns numeric wakeup action, result and source codes into display text, using the code as an
 * index into a fixed table. Action and result names go through CodeName. Source names have their
 * own bounds and null check, and pass found names through GetReportString.
 */
#include "dawntally/WakeupCodeNames.h"

#include <iterator>

#include "reportframe/CodeNames.h"
#include "reportframe/ReportStrings.h"

namespace {

const char* const kActionNames[] = {
    "Scheduled",       "Canceled",    "Called Guest", "Called Operator",
    "Alert stopped",   "Stopped",     "Check out",    "Reset",
    "Alert scheduled", "Alert email", "Alert call",   "Operator performed call",
};

const char* const kResultNames[] = {
    "Success", "Answered", "Snoozed",  "Not answered", "Busy",   "Voicemail",
    "No Line", "Invalid",  "Canceled", "Archived",     "Failed", "Maximum Attempts",
};

// Index 3 has no name, so source code 3 is shown as the number itself.
const char* const kSourceNames[] = {
    "Guest",
    "Administrator (telephone)",
    "Administration",
    nullptr,
    "Quillon",
    "PMS",
    "System",
    "User",
    "User (telephone)",
    "User (telephone)",
    "User (test application)",
    "CAS",
};

}  // namespace

std::string WakeupActionName(int code) { return REPORTFRAME::CodeName(kActionNames, code); }

std::string WakeupResultName(int code) { return REPORTFRAME::CodeName(kResultNames, code); }

// Out-of-range and unnamed codes show as their decimal text, for example -1 gives "-1" and 3 gives
// "3".
std::string WakeupSourceName(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(kSourceNames)) ||
        kSourceNames[code] == nullptr) {
        return std::to_string(code);
    }
    return REPORTFRAME::GetReportString(kSourceNames[code]);
}

/*
 * Turns a numeric code into its label through an index table, with a numbered fallback.
 */
#include "reportframe/CodeNames.h"

#include "reportframe/ReportStrings.h"

namespace REPORTFRAME {

std::string CodeName(const char* const* names, std::size_t count, int code) {
    // The negative check comes first, so the size_t cast cannot wrap; code 7 with count 5 gives
    // "Unknown (7)".
    if (code < 0 || static_cast<std::size_t>(code) >= count || names[code] == nullptr) {
        return "Unknown (" + std::to_string(code) + ")";
    }
    return GetReportString(names[code]);
}

}  // namespace REPORTFRAME

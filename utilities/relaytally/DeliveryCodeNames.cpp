/*
 * Maps delivery activity and type codes to display names by passing the table whose index is the
 * code to CodeName.
 */
#include "relaytally/DeliveryCodeNames.h"

#include "reportframe/CodeNames.h"

namespace {

// Entry 0 is null, so activity names start at code 1.
const char* const kActivityNames[] = {
    nullptr,
    "Scheduled",
    "Voice message",
    "Listened",
    "Saved",
    "Deleted",
    "Expired",
    "Cancelled",
    "No Answer",
    "Callout max attempts",
    "Deleted by checkout",
};

const char* const kTypeNames[] = {
    "Message",
    "Callout",
    "Checkout Message",
    "Wellness Check",
};

}  // namespace

std::string DeliveryActivityName(int code) { return REPORTFRAME::CodeName(kActivityNames, code); }

std::string DeliveryTypeName(int code) { return REPORTFRAME::CodeName(kTypeNames, code); }

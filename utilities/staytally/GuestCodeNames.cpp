/*
 * Turns the numeric codes stored in a guest activity record into the names the guest report shows,
 * in its CSV columns and in its per-section counts; each public function hands one fixed table and
 * the code to REPORTFRAME::CodeName.
 */
#include "staytally/GuestCodeNames.h"

#include "reportframe/CodeNames.h"

namespace {

// Activity names: 36 entries, where the fourth entry, "Wakeup call", stands at index 3 and index 0
// holds a null pointer rather than a name.
const char* const kActivityNames[] = {
    nullptr,
    "MWI on",
    "MWI off",
    "Wakeup call",
    "Notification",
    "Alert operator",
    "EAS",
    "Callout",
    "Login",
    "Logout",
    "Created",
    "Deleted",
    "Message sent",
    "Message delivered",
    "Message listen",
    "Message deleted",
    "Message moved",
    "Message recovered",
    "Message forward",
    "Message reply",
    "Message saved",
    "Check in",
    "Check out",
    "Guest update",
    "Wakeup scheduled",
    "Wakeup cancelled",
    "Text count",
    "Moved",
    "Password change",
    "PBX change",
    "Room purge",
    "Message delivery",
    "Message notification",
    "Wellness check",
    "Mailbox saved",
    "Message scheduled",
};

// Method names: 31 entries, index 0 being "N/A".
const char* const kMethodNames[] = {
    "N/A",      "Telephone", "Serial",         "SIP",      "SIPX",         "SIPG",
    "TAPI",     "CLAN",      "Other",          "PMS",      "Quillon",      "Guest",
    "Phone",    "System",    "Cisco",          "HTTPPost", "IP Office",    "Metaswitch",
    "ShoreTel", "Siemens",   "Panasonic",      "PBX",      "ACM",          "Mitel",
    "RESTAPI",  "Email",     "Administration", "Template", "Switchbridge", "Message Delivery",
    "Wardly",
};

// Result names: 11 entries, index 0 being "Success".
const char* const kResultNames[] = {
    "Success", "Answered", "Busy",           "Not answered", "No line", "No response",
    "Failed",  "Timeout",  "Not configured", "Voicemail",    "Email",
};

}  // namespace

std::string GuestActivityName(int code) { return REPORTFRAME::CodeName(kActivityNames, code); }

std::string GuestMethodName(int code) { return REPORTFRAME::CodeName(kMethodNames, code); }

std::string GuestResultName(int code) { return REPORTFRAME::CodeName(kResultNames, code); }

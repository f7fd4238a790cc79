/*
 * Checks the three functions that turn guest activity, method and result codes into names. Each
 * whole table goes through TESTSUPPORT::ExpectCodeNames with the code of its first name. Single
 * codes at, inside and past each table's ends are then checked, where the text becomes "Unknown
 * (N)" with the code in decimal.
 */
#include "staytally/GuestCodeNames.h"

#include <string>

#include <gtest/gtest.h>

#include "reportframe/ReportStrings.h"
#include "support/CodeNameTable.h"

namespace {

// Each table whole, in code order from its first code.
TEST(GuestCodeNamesTest, EveryNameOfEachTable) {
    // Emptied before any name is looked up, so these checks never see what an earlier test in the
    // process left in ReportStrings.
    REPORTFRAME::ReportStrings.clear();
    // Activity codes start at 1: the 35 names cover codes 1 to 35, so 0 and 36 fall outside the
    // table.
    TESTSUPPORT::ExpectCodeNames(GuestActivityName, 1,
                                 {"MWI on",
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
                                  "Message scheduled"});
    // Method codes start at 0: 31 names, so "Wardly" is code 30 and 31 is the first unknown.
    TESTSUPPORT::ExpectCodeNames(
        GuestMethodName, 0,
        {"N/A",      "Telephone", "Serial",         "SIP",      "SIPX",         "SIPG",
         "TAPI",     "CLAN",      "Other",          "PMS",      "Quillon",      "Guest",
         "Phone",    "System",    "Cisco",          "HTTPPost", "IP Office",    "Metaswitch",
         "ShoreTel", "Siemens",   "Panasonic",      "PBX",      "ACM",          "Mitel",
         "RESTAPI",  "Email",     "Administration", "Template", "Switchbridge", "Message Delivery",
         "Wardly"});
    // Result codes 0 to 10; this "Email" is result 10, a different table from method "Email",
    // which is code 25.
    TESTSUPPORT::ExpectCodeNames(
        GuestResultName, 0,
        {"Success", "Answered", "Busy", "Not answered", "No line", "No response", "Failed",
         "Timeout", "Not configured", "Voicemail", "Email"});
}

// For each table, checks its first and last code, some inner ones, and codes just past either end,
// negative ones included.
TEST(GuestCodeNamesTest, NamesAtTheEdgesOfEachTable) {
    // The smallest int is spelled -2147483647 - 1 below because the literal 2147483648 does not
    // fit in int, and negating it would narrow inside the braces.
    const struct {
        // Any of the three name functions.
        std::string (*name)(int);
        int code;
        std::string text;
    } cases[] = {
        {GuestActivityName, 1, "MWI on"},
        {GuestActivityName, 12, "Message sent"},
        {GuestActivityName, 21, "Check in"},
        {GuestActivityName, 35, "Message scheduled"},
        {GuestActivityName, 0, "Unknown (0)"},
        {GuestActivityName, 36, "Unknown (36)"},
        {GuestActivityName, 40, "Unknown (40)"},
        {GuestActivityName, -3, "Unknown (-3)"},
        {GuestMethodName, 0, "N/A"},
        {GuestMethodName, 1, "Telephone"},
        {GuestMethodName, 16, "IP Office"},
        {GuestMethodName, 30, "Wardly"},
        {GuestMethodName, 31, "Unknown (31)"},
        {GuestMethodName, -1, "Unknown (-1)"},
        {GuestResultName, 0, "Success"},
        {GuestResultName, 3, "Not answered"},
        {GuestResultName, 10, "Email"},
        {GuestResultName, 11, "Unknown (11)"},
        {GuestResultName, -2147483647 - 1, "Unknown (-2147483648)"},
    };
    for (const auto& c : cases) {
        // Streaming the code labels a failing case, since many cases share one function.
        EXPECT_EQ(c.name(c.code), c.text) << c.code;
    }
}

}  // namespace

/*
 * Checks that three functions turning wakeup codes into display text give the table's text for
 * each listed code and a fallback outside the tables. Action and result codes fall back to
 * "Unknown (n)", while source codes fall back to the bare number, down to the smallest int. Source
 * 3 also gives its bare number, and sources 8 and 9 share one text.
 */
#include "dawntally/WakeupCodeNames.h"

#include <string>

#include <gtest/gtest.h>

#include "reportframe/ReportStrings.h"

namespace {

TEST(WakeupCodeNamesTest, CodesInAndOutOfTheTables) {
    // Emptied first, so every expected text below is what the functions return while ReportStrings
    // holds nothing.
    REPORTFRAME::ReportStrings.clear();
    struct Case {
        // A function pointer lets one table mix all three functions, since each takes an int and
        // returns a std::string.
        std::string (*name)(int);
        int code;
        const char* expected;
    } const cases[] = {
        {WakeupActionName, 0, "Scheduled"},
        {WakeupActionName, 1, "Canceled"},
        {WakeupActionName, 2, "Called Guest"},
        {WakeupActionName, 3, "Called Operator"},
        {WakeupActionName, 4, "Alert stopped"},
        {WakeupActionName, 5, "Stopped"},
        {WakeupActionName, 6, "Check out"},
        {WakeupActionName, 7, "Reset"},
        {WakeupActionName, 8, "Alert scheduled"},
        {WakeupActionName, 9, "Alert email"},
        {WakeupActionName, 10, "Alert call"},
        {WakeupActionName, 11, "Operator performed call"},
        {WakeupActionName, 12, "Unknown (12)"},
        {WakeupActionName, -1, "Unknown (-1)"},
        {WakeupResultName, 0, "Success"},
        {WakeupResultName, 1, "Answered"},
        {WakeupResultName, 2, "Snoozed"},
        {WakeupResultName, 3, "Not answered"},
        {WakeupResultName, 4, "Busy"},
        {WakeupResultName, 5, "Voicemail"},
        {WakeupResultName, 6, "No Line"},
        {WakeupResultName, 7, "Invalid"},
        {WakeupResultName, 8, "Canceled"},
        {WakeupResultName, 9, "Archived"},
        {WakeupResultName, 10, "Failed"},
        {WakeupResultName, 11, "Maximum Attempts"},
        {WakeupResultName, 12, "Unknown (12)"},
        {WakeupResultName, -1, "Unknown (-1)"},
        {WakeupSourceName, 0, "Guest"},
        {WakeupSourceName, 1, "Administrator (telephone)"},
        {WakeupSourceName, 2, "Administration"},
        {WakeupSourceName, 3, "3"},
        {WakeupSourceName, 4, "Quillon"},
        {WakeupSourceName, 5, "PMS"},
        {WakeupSourceName, 6, "System"},
        {WakeupSourceName, 7, "User"},
        {WakeupSourceName, 8, "User (telephone)"},
        {WakeupSourceName, 9, "User (telephone)"},
        {WakeupSourceName, 10, "User (test application)"},
        {WakeupSourceName, 11, "CAS"},
        {WakeupSourceName, 12, "12"},
        {WakeupSourceName, -1, "-1"},
        {WakeupSourceName, -2147483647 - 1, "-2147483648"},
    };
    for (const Case& c : cases) {
        // Streaming the code names the failing case, since the function pointer alone would not
        // identify it.
        EXPECT_EQ(c.name(c.code), c.expected) << c.code;
    }
}

}  // namespace

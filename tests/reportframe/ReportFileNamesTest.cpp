/*
 * Checks how report file names are made. MakeReportFileName fills a strftime-style pattern with
 * the current minute and puts the result in the folder named by TMPDIR. It falls back to /tmp when
 * TMPDIR is unset or empty, and adds a slash only when the folder lacks one. NumberedFileName puts
 * "-N" before the extension of the last path component. The clock may move on between the call and
 * the check, so every expectation goes through NameAndMinute. EnvironmentScope puts TMPDIR back
 * when each scope ends, so one case never sees another's value.
 */
#include "reportframe/ReportFileNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "runtime/DateTime.h"
#include "runtime/TimeText.h"
#include "support/EnvironmentScope.h"
#include "support/TempDir.h"

namespace {

using TESTSUPPORT::EnvironmentScope;
using TESTSUPPORT::TempDir;

// One pattern for all tests; for the minute 202612101144 it gives GA202612101144.csv.
const char kStaytallyPattern[] = "GA%Y%m%d%H%M.csv";

// Runs `make` until two readings of the clock around it fall in the same
// minute, so that the expected name is known.
template <typename Make>
std::pair<std::string, std::string> NameAndMinute(Make make) {
    // If the minute changes while make runs, the name could carry either minute, so that reading
    // is dropped and make runs again. The loop ends on the first run that starts and ends in the
    // same minute.
    for (;;) {
        const std::string before = FormatDateTime(DateTime::Now(), "%Y%m%d%H%M");
        std::string name = make();
        if (FormatDateTime(DateTime::Now(), "%Y%m%d%H%M") == before) {
            return {name, before};
        }
    }
}

TEST(MakeReportFileName, PutsTheProgramsPatternOfNowInTheTempFolder) {
    TempDir dir;
    struct Case {
        const char* tmpdir;  // nullptr: unset
        std::string folder;
    };
    const Case cases[] = {
        {nullptr, "/tmp/"},
        {"", "/tmp/"},
        {"/var/tmp", "/var/tmp/"},
        {"/var/tmp/", "/var/tmp/"},
    };
    for (const Case& c : cases) {
        // Made with the name only, the scope leaves TMPDIR unset unless Set follows, which the
        // nullptr case relies on.
        EnvironmentScope tmpdir("TMPDIR");
        if (c.tmpdir != nullptr) {
            tmpdir.Set(c.tmpdir);
        }
        const auto [name, minute] =
            NameAndMinute([] { return REPORTFRAME::MakeReportFileName(kStaytallyPattern); });
        EXPECT_EQ(name, c.folder + "GA" + minute + ".csv");
    }
    // Last, a folder that really exists, so the check below can show that only a name is returned
    // and no file is made.
    EnvironmentScope tmpdir("TMPDIR", dir.Path());
    const auto [name, minute] =
        NameAndMinute([] { return REPORTFRAME::MakeReportFileName(kStaytallyPattern); });
    EXPECT_EQ(name, dir.Path() + "/GA" + minute + ".csv");
    EXPECT_NE(access(name.c_str(), F_OK), 0) << "the name is only made, not the file";
}

TEST(MakeReportFileName, GivesTheSameNameWithinAMinute) {
    const auto [names, minute] = NameAndMinute([] {
        return REPORTFRAME::MakeReportFileName(kStaytallyPattern) + "|" +
               REPORTFRAME::MakeReportFileName(kStaytallyPattern);
    });
    // The lambda joins the two names with '|', so the text before it is the first name. The whole
    // equals "first|first" only if the second call returned the same name.
    const std::string first = names.substr(0, names.find('|'));
    EXPECT_EQ(names, first + "|" + first);
}

// The temp folder is $TMPDIR whatever the length of its path; the current
// folder is never used in its place.
TEST(MakeReportFileName, UsesTheTempFolderWhateverItsLength) {
    // Each length is the full folder path: a slash plus length-1 'd' characters, so 260 gives "/"
    // followed by 259 'd's.
    for (const std::size_t length : {259, 260, 331, 2000}) {
        const std::string folder = "/" + std::string(length - 1, 'd');
        EnvironmentScope tmpdir("TMPDIR", folder);
        const auto [name, minute] =
            NameAndMinute([] { return REPORTFRAME::MakeReportFileName(kStaytallyPattern); });
        EXPECT_EQ(name, folder + "/GA" + minute + ".csv") << length;
    }
}

TEST(MakeReportFileName, FollowsThePatternItIsGiven) {
    TempDir dir;
    EnvironmentScope tmpdir("TMPDIR", dir.Path());
    // Only the prefix changes between runs, which shows the name comes from the pattern given and
    // not from a fixed one.
    for (const char* prefix : {"GA", "MDS", "WU"}) {
        const std::string pattern = std::string(prefix) + "%Y%m%d%H%M.csv";
        const auto [name, minute] =
            NameAndMinute([&pattern] { return REPORTFRAME::MakeReportFileName(pattern); });
        EXPECT_EQ(name, dir.Path() + "/" + prefix + minute + ".csv");
    }
}

// Only the last component's extension counts. The dot in "/tmp.d/report" sits in a folder name, so
// "-2" goes at the end. ".hidden" counts as having no extension. "r.a.csv" splits at its last dot.
// Both '/' and '\' end a component.
TEST(NumberedFileName, PutsTheNumberBeforeTheExtensionOfTheLastName) {
    const struct {
        const char* path;
        int number;
        const char* expected;
    } cases[] = {
        {"/tmp/GA202612101144.csv", 2, "/tmp/GA202612101144-2.csv"},
        {"/tmp/GA202612101144.csv", 17, "/tmp/GA202612101144-17.csv"},
        {".\\WU202612101144.csv", 3, ".\\WU202612101144-3.csv"},
        {"/tmp.d/report", 2, "/tmp.d/report-2"},
        {"C:\\x.d\\report", 2, "C:\\x.d\\report-2"},
        {"/tmp/.hidden", 2, "/tmp/.hidden-2"},
        {"r.a.csv", 2, "r.a-2.csv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(REPORTFRAME::NumberedFileName(c.path, c.number), c.expected) << c.path;
    }
}

}  // namespace

/*
 * Checks the argument checks for the mail task: CheckEmailList and CheckMailPath return a
 * PLATFORM::Status, refused with a message that quotes the offending -email text or names the
 * path.
 */
#include "reportframe/MailTaskTexts.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(CheckEmailList, TakesAnyTextWithAnAddressTheTaskKeepsWhole) {
    // Leading, trailing or repeated ';' and blanks are accepted as long as some other character is
    // present, and no '@' is needed: the last text has none.
    for (const char* list : {"desk@hotel.example", "a@x;b@y", " a@x ", "a@x;;", ";a@x", "a@x; b@y",
                             "~!#$%^&*()_+-={}[]|\\:;'<>?,./ x"}) {
        EXPECT_TRUE(REPORTFRAME::CheckEmailList(list).IsOk()) << list;
    }
}

// A list of only semicolons, blanks and tabs is refused as holding no address before its
// characters are judged, which is why the list with a tab gets that message rather than the ASCII
// one.
TEST(CheckEmailList, RefusesTextsWithoutAnAddressOrThatTheTaskWouldChange) {
    const struct {
        const char* list;
        const char* refusal;
    } cases[] = {
        {";;", "-email \";;\" holds no e-mail address"},
        {" ", "-email \" \" holds no e-mail address"},
        {"; ;\t;", "-email \"; ;\t;\" holds no e-mail address"},
        {"j\xC3\xBCrgen@hotel.example",
         "cannot mail to \"j\xC3\xBCrgen@hotel.example\": the mail task takes addresses in "
         "printable ASCII only, without '\"' and '`'"},
        {"a@x;\"b\"@y",
         "cannot mail to \"a@x;\"b\"@y\": the mail task takes addresses in printable ASCII only, "
         "without '\"' and '`'"},
        {"a@x\tb@y",
         "cannot mail to \"a@x\tb@y\": the mail task takes addresses in printable ASCII only, "
         "without '\"' and '`'"},
    };
    for (const auto& c : cases) {
        const PLATFORM::Status checked = REPORTFRAME::CheckEmailList(c.list);
        EXPECT_FALSE(checked.IsOk()) << c.list;
        EXPECT_EQ(checked.Message(), c.refusal) << c.list;
    }
}

TEST(CheckMailPath, RefusesPathsTheTaskWouldNameChanged) {
    const std::string rule =
        ": the mail task takes file paths in printable ASCII only, without '\"' and '`', with no "
        "blank at either end";
    const struct {
        std::string path;
        bool refused;
    } cases[] = {
        {"/tmp/GA202612101144-2.csv", false},
        {"/srv/q/reports/guest report (1).csv", false},
        {"/tmp/rapport-\xC3\xA9t\xC3\xA9.csv", true},
        {"/tmp/r.csv ", true},
        {"/tmp/it's \"here\".csv", true},
        {"/tmp/a`b.csv", true},
        {"/tmp/line\nbreak.csv", true},
    };
    for (const auto& c : cases) {
        const PLATFORM::Status checked = REPORTFRAME::CheckMailPath(c.path);
        EXPECT_EQ(checked.IsOk(), !c.refused) << c.path;
        // An accepted path has an empty message; a refused one names the path without quotes,
        // unlike the -email refusals, and blanks inside a path pass while one at its end does not.
        EXPECT_EQ(checked.Message(), c.refused ? "cannot mail " + c.path + rule : "") << c.path;
    }
}

}  // namespace

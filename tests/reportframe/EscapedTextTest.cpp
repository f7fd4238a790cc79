/*
 * Checks that EscapeControls writes control bytes such as newline, tab, NUL, ESC and DEL as
 * backslash sequences, while printable ASCII, backslashes, quotes and UTF-8 bytes pass through
 * unchanged.
 */
#include "reportframe/EscapedText.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(EscapedTextTest, ControlCharactersAreWrittenOutAndNothingElse) {
    const struct {
        std::string text;
        const char* shown;
    } cases[] = {
        {"a@b.c\nevil: line", "a@b.c\\nevil: line"},
        {"\r\t", "\\r\\t"},
        {std::string("nul\0", 4) + "\x1b[31m\x7f\x1f", "nul\\x00\\x1b[31m\\x7f\\x1f"},
        {"C:\\temp\\rapport-\xC3\xA9t\xC3\xA9.csv ~\"`",
         "C:\\temp\\rapport-\xC3\xA9t\xC3\xA9.csv ~\"`"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(REPORTFRAME::EscapeControls(c.text), c.shown);
    }
}

}  // namespace

/*
 * Checks the CSV writers: CsvField quotes a text and ends it with a comma, AppendCsvTime adds one
 * time column per call, and CsvHeader joins titles as fields, with lines read back through
 * CsvFieldsOf.
 */
#include "reportframe/CsvFields.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/DateTime.h"
#include "runtime/TimeText.h"
#include "support/CsvLine.h"

namespace {

using TESTSUPPORT::CsvFieldsOf;

// A lone quote becomes four quotes (the opening quote, the doubled pair and the closing quote),
// then the comma.
TEST(CsvFieldTest, QuotesEveryFieldAndDoublesInnerQuotes) {
    const struct {
        std::string text;
        std::string field;
    } cases[] = {
        {"", "\"\","},
        {"101A", "\"101A\","},
        {"a,b", "\"a,b\","},
        {"Main \"North\" Wing", "\"Main \"\"North\"\" Wing\","},
        {"\"", "\"\"\"\","},
        {"\"\"", "\"\"\"\"\"\","},
        {"  padded  ", "\"  padded  \","},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(REPORTFRAME::CsvField(c.text), c.field) << c.text;
    }
}

TEST(CsvFieldTest, LineOfFieldsReadsBackWhole) {
    const std::vector<std::string> texts = {"2024-04-11 09:15:00", "Caf\xc3\xa9 \"Le Port\"", "",
                                            "x,\"y\",z", "\"quoted\""};
    std::string line;
    for (const auto& text : texts) {
        line += REPORTFRAME::CsvField(text);
    }
    std::vector<std::string> expected = texts;
    expected.push_back("");  // the comma after the last field
    EXPECT_EQ(CsvFieldsOf(line), expected);
}

// The time columns of a row share one working time: a text that is no
// database time shows the column before it, or now for a row's first
// column that holds no time yet.
TEST(CsvTimeTest, ColumnThatIsNoDatabaseTimeShowsTheTimeBeforeIt) {
    const char* const format = "%Y-%m-%d %H:%M:%S";
    DateTime working;
    // kNoTimeYet makes the first call fall back to the current time.
    working.value = REPORTFRAME::kNoTimeYet;
    std::string line;
    // The fallback is only known to lie between two clock reads; the fixed-width,
    // most-significant-first format makes string order match time order.
    const std::string before = FormatDateTime(DateTime::Now(), format);
    REPORTFRAME::AppendCsvTime(line, working, "no time", format);
    const std::string after = FormatDateTime(DateTime::Now(), format);
    const std::string now = CsvFieldsOf(line).at(0);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    REPORTFRAME::AppendCsvTime(line, working, "20240411091500000", format);
    // Sixteen digits are not read as a database time, so this column repeats 09:15:00 from the one
    // before.
    REPORTFRAME::AppendCsvTime(line, working, "2024041109150000", format);
    // The format is per column: the new time 23:15 shows as hours and minutes only.
    REPORTFRAME::AppendCsvTime(line, working, "20240411231500000", "%H:%M");
    EXPECT_EQ(CsvFieldsOf(line), (std::vector<std::string>{now, "2024-04-11 09:15:00",
                                                           "2024-04-11 09:15:00", "23:15", ""}));
}

TEST(CsvHeaderTest, UntranslatedTitlesInOrder) {
    EXPECT_EQ(REPORTFRAME::CsvHeader({"Timestamp", "Mailbox", "To From"}),
              "\"Timestamp\",\"Mailbox\",\"To From\",");
    // No titles give an empty line, not a lone comma.
    EXPECT_EQ(REPORTFRAME::CsvHeader({}), "");
}

}  // namespace

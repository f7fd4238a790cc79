#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataLocationRegistry.h"
#include "runtime/TraceText.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start + 2));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> NulEndedTexts(const std::string& text) {
    std::vector<std::string> texts;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\0', start);
        texts.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return texts;
}

// The collector's port is fixed, so the forwarding is watched from a helper
// program in a network of its own. A controller of identity 7 writes
// LINE007.ltt in the data folder and forwards each of its trace lines; the
// marker lines of the file are no trace lines and are not forwarded. The
// helper itself fails when a line is forwarded after the writer stopped or
// when the writer's socket outlives it.
TEST(TraceForwardingTest, TheWriterForwardsEveryLineItWritesToTheCollectorPort) {
    TESTSUPPORT::TempDir dir;
    dir.MakeDir("data/TRACELOGS");
    TESTSUPPORT::ProgramOptions options;
    options.environment = {
        {"QUORIX_ROOT", dir.Path()},
        {"QUORIX_REGISTRY",
         dir.Write("registry.reg", KeldenKeyExport(DataLocationLine("C:\\data")))}};
    options.ownNetwork = true;
    options.timeoutSeconds = 60;
    const std::vector<std::string> messages{"line 0", "line 1", "line 2", "line 3", "line 4"};
    std::vector<std::string> args{"7", "88", "3104", "2024/04/11-09:05:07:042", "3"};
    args.insert(args.end(), messages.begin(), messages.end());
    TESTSUPPORT::ProgramResult run;
    try {
        run = TESTSUPPORT::RunProgram(QX_FORWARDED_TRACE_COLLECTOR, args, options);
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << "this machine gives the test no network of its own: " << error.what();
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::vector<std::string> forwarded = NulEndedTexts(run.out);
    ASSERT_EQ(forwarded.size(), messages.size());
    const std::vector<std::string> lines = CrLfLines(dir.Read("data/TRACELOGS/LINE007.ltt"));
    ASSERT_EQ(lines.size(), 7u) << "opening line, five trace lines, closing line";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const std::string& line = lines[i + 1];
        EXPECT_EQ(line,
                  FormatTraceLine("LINE007", 3104, 88, "2024/04/11-09:05:07:042", 3, messages[i]));
        EXPECT_EQ(forwarded[i], FormatForwardText(7, line));
    }
    EXPECT_EQ(forwarded[0].substr(0, 11), " 3~     7~ ");
}

}  // namespace

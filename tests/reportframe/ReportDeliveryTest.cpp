#include "reportframe/ReportDelivery.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reportframe/ReportFailure.h"
#include "reportframe/ReportFile.h"
#include "support/EnvironmentScope.h"
#include "support/FolderFiles.h"
#include "support/TempDir.h"

namespace {

using TESTSUPPORT::FilesIn;

// A file of the run that the stop list cannot hold would stay behind after a
// stop, so it is never made: the run fails first and says why, and the file
// at -file stays as it was. Here the list is full of other files of the run.
TEST(DeliverReport, FileTheStopListCannotHoldFailsTheRunBeforeItIsMade) {
    const TESTSUPPORT::TempDir dir;
    dir.MakeDir("tmp");
    const TESTSUPPORT::EnvironmentScope tmpdir("TMPDIR", dir.File("tmp"));
    std::vector<std::unique_ptr<ReportFile>> others;
    for (int i = 0; i < 100; ++i) {
        auto other = std::make_unique<ReportFile>(dir.File("other" + std::to_string(i)),
                                                  ReportFile::Kind::kCreateNew);
        if (!other->IsOpen()) {
            break;
        }
        others.push_back(std::move(other));
    }
    ASSERT_LT(others.size(), 100u);
    const std::string full = ": the run already has " + std::to_string(others.size()) +
                             " files it would have to remove when stopped";
    const std::string daily = dir.Write("daily.csv", "yesterday's report\n");

    ReportContent report;
    report.header = "\"Timestamp\",";
    report.reportFilePattern = "GA%Y%m%d%H%M.csv";
    const struct {
        const char* what;
        std::string emailList;
        std::string filePath;
    } runs[] = {
        {"-file", "", daily},
        {"-email -file", "desk@hotel.example", daily},
        {"-email", "desk@hotel.example", ""},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        try {
            REPORTFRAME::DeliverReport(report, run.emailList, run.filePath, PLATFORM::Status());
            ADD_FAILURE() << "delivered";
        } catch (const ReportFailure& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("cannot open report file ", 0), 0u) << what;
            EXPECT_EQ(what.substr(what.size() - std::min(what.size(), full.size())), full);
        }
        EXPECT_EQ(FilesIn(dir.Path()).size(), others.size() + 2) << "the others, daily.csv, tmp";
        EXPECT_TRUE(FilesIn(dir.File("tmp")).empty());
        EXPECT_EQ(dir.Read("daily.csv"), "yesterday's report\n");
    }
}

}  // namespace

/*
 * Writes a finished report to disk, either at the path the user gave or under a fresh name in the
 * temp folder, numbered when the name is taken. Both writers open a ReportFile, write the header
 * and then each row's line, and close it. A failure to open or write becomes a ReportFailure that
 * carries the path. The open file is returned, so the caller decides through PutInPlace when the
 * report is kept.
 */
#include "reportframe/FileDelivery.h"

#include "reportframe/ReportFailure.h"
#include "reportframe/ReportFileNames.h"

namespace REPORTFRAME {

namespace {

// How many names of the temp folder a run tries for its report: the
// program's own and the numbered ones after it.
constexpr int kReportNames = 1000;

// Header and rows into a file opened by the caller, which is then closed.
void WriteReport(ReportFile& file, const ReportContent& report, const std::string& path) {
    file.WriteLine(report.header);
    // Rows are written in the order the report holds them, each as the line it stores.
    for (const ReportRow& row : report.rows) file.WriteLine(row.Line());
    const PLATFORM::Status written = file.Close();
    if (!written.IsOk()) {
        throw ReportFailure("cannot write report file " + path + ": " + written.Message());
    }
}

}  // namespace

std::unique_ptr<ReportFile> WriteGivenFile(const ReportContent& report, const std::string& path) {
    auto file = std::make_unique<ReportFile>(path, ReportFile::Kind::kReplace);
    if (!file->IsOpen()) {
        throw ReportFailure("cannot open report file " + path + ": " +
                            file->OpenFailure().Message());
    }
    WriteReport(*file, report, path);
    return file;
}

std::unique_ptr<ReportFile> WriteNewFile(const ReportContent& report, const std::string& name,
                                         std::string& path) {
    // Number 1 is the plain name and 2 through 1000 are numbered names, e.g. the third try is
    // NumberedFileName(name, 3).
    for (int number = 1; number <= kReportNames; ++number) {
        path = number == 1 ? name : NumberedFileName(name, number);
        auto file = std::make_unique<ReportFile>(path, ReportFile::Kind::kCreateNew);
        // Only a taken name moves on to the next number; any other open failure ends the run at
        // once.
        if (file->NameTaken()) {
            continue;
        }
        if (!file->IsOpen()) {
            throw ReportFailure("cannot open report file " + path + ": " +
                                file->OpenFailure().Message());
        }
        WriteReport(*file, report, path);
        return file;
    }
    // This is reached only when all 1000 names are taken: the plain one and the 999 numbered ones.
    throw ReportFailure("cannot open report file " + name + ": it and the " +
                        std::to_string(kReportNames - 1) + " numbered names after it are taken");
}

PLATFORM::Status PutInPlace(ReportFile& file, const std::string& path) {
    return file.Keep().Within("cannot put report file " + path + " in place");
}

}  // namespace REPORTFRAME

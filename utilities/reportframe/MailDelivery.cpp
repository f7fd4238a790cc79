#include "reportframe/MailDelivery.h"

#include <memory>
#include <sstream>

#include "dbaccess/PostwickPost.h"
#include "dbaccess/SiteInfo.h"
#include "platform/AbsolutePath.h"
#include "platform/NativePath.h"
#include "platform/RunFiles.h"
#include "reportframe/FileDelivery.h"
#include "reportframe/MailTaskTexts.h"
#include "reportframe/ReportFailure.h"
#include "reportframe/ReportFileNames.h"
#include "reportframe/ReportStrings.h"
#include "runtime/TimeText.h"

namespace REPORTFRAME {

namespace {

// The path as the mail sender, a process of its own, must be given it:
// native and absolute. Fails when the current folder cannot be had or is
// deeper than any path the system opens.
PLATFORM::Status TaskPath(const std::string& path, std::string& taskPath) {
    return PLATFORM::AbsolutePath(PLATFORM::NativePath(path), taskPath);
}

// The site's name for the mail body: empty without a site document (or a
// connection, which the mail task then misses too). A site document the
// database refused or failed to deliver is a failure of its own.
PLATFORM::Status ReadSiteName(std::string& siteName) {
    std::string error;
    DBACCESS::SiteInfo site;
    if (site.Read(error) != 0 && !error.empty()) {
        return PLATFORM::Status::Failure("cannot read the site information: " + error);
    }
    siteName = site.sitename.Get();
    return PLATFORM::Status();
}

std::string MailBody(const ReportContent& report, const std::string& siteName) {
    std::ostringstream body;
    body << siteName << "\r\n\r\n";
    body << GetReportString("Start") << ": " << FormatDateTime(report.start, "%Y-%m-%d %I:%M %p")
         << "\r\n";
    body << GetReportString("End") << ": " << FormatDateTime(report.end, "%Y-%m-%d %I:%M %p")
         << "\r\n";
    body << GetReportString("Rows") << ": " << report.rows.size() << "\r\n";
    for (const SummarySection& section : report.sections) {
        if (section.counts.empty()) {
            continue;
        }
        body << "\r\n" << GetReportString(section.title) << ":\r\n";
        for (const auto& count : section.counts) {
            body << section.name(count.first) << ": " << count.second << "\r\n";
        }
    }
    return body.str();
}

// The mail body in a temp file of its own; `taskPath` gets the name the task
// gives it. Null when it cannot be written: the mail sender then takes the
// text itself from "bodypath".
std::unique_ptr<ReportFile> WriteBody(const std::string& body, const std::string& prefix,
                                      std::string& taskPath) {
    auto file = std::make_unique<ReportFile>(prefix, ReportFile::Kind::kTemp);
    file->WriteLine(body);
    if (!TaskPath(file->Path(), taskPath).IsOk() || !file->Close().IsOk()) {
        return nullptr;
    }
    return file;
}

// The moment the task's insert has gone out whole: the task may be stored
// from now on whatever its check says, and it names the report and the
// body, so both are the task's and stay. The report is put in place at path.
PLATFORM::Status HandOverToTask(ReportFile& report, const std::string& path, ReportFile* body) {
    // A run stopped from here on leaves the files for the task.
    PLATFORM::HandOverRunFiles();
    if (body != nullptr) {
        (void)body->Keep();  // closed whole: a file of its own has nothing to rename
    }
    return PutInPlace(report, path);
}

}  // namespace

void MailReport(const ReportContent& report, const std::string& emailList,
                const std::string& filePath) {
    const bool fileGiven = !filePath.empty();
    const std::string name = fileGiven ? filePath : MakeReportFileName(report.reportFilePattern);
    // Checked before anything is written. A numbered name only adds "-N".
    std::string taskPath;
    const PLATFORM::Status resolved = TaskPath(name, taskPath);
    if (!resolved.IsOk()) {
        throw ReportFailure("cannot mail " + name + ": " + resolved.Message());
    }
    const PLATFORM::Status holdable = CheckMailPath(taskPath);
    if (!holdable.IsOk()) {
        throw ReportFailure(holdable.Message());
    }

    std::string path = name;
    const std::unique_ptr<ReportFile> file =
        fileGiven ? WriteGivenFile(report, filePath) : WriteNewFile(report, name, path);
    if (path != name) {
        const PLATFORM::Status numbered = TaskPath(path, taskPath);
        if (!numbered.IsOk()) {
            throw ReportFailure("cannot mail " + path + ": " + numbered.Message());
        }
    }

    CORVANE::LIBMTA::PostwickPost post;
    post.filepath.FromString(taskPath);
    post.emailaddress.FromString(emailList);
    const std::string subject =
        report.subjectPrefix + FormatDateTime(report.end, "%Y-%m-%d at %I:%M %p");
    std::string siteName;
    const PLATFORM::Status siteRead = ReadSiteName(siteName);
    if (!siteRead.IsOk()) {
        throw ReportFailure(siteRead.Message());
    }
    const std::string body = MailBody(report, siteName);
    std::string bodyPath;
    const std::unique_ptr<ReportFile> bodyFile = WriteBody(body, report.tempPrefix, bodyPath);
    post.bodypath.FromString(bodyFile ? bodyPath : body);
    post.subject.FromString(subject);
    post.tasktype.Set(2, true);
    post.autodelete.Set(!fileGiven, true);

    bool handedOver = false;
    PLATFORM::Status placed;
    std::string error;
    const int stored = post.Store(error, [&] {
        placed = HandOverToTask(*file, path, bodyFile.get());
        handedOver = true;
    });
    if (stored != 0) {
        if (error.empty()) {
            error = post.Access().LastError();
        }
        std::string failure = "cannot store the mail task" + (error.empty() ? "" : ": " + error);
        if (handedOver) {
            failure += placed.IsOk()
                           ? " (its report " + taskPath + " stays; the mail sender was not woken)"
                           : "; " + placed.Message() + " (the mail sender was not woken)";
        }
        throw ReportFailure(failure);
    }
    // A same-folder rename that fails is rare; the sender is then not told
    // of a task whose report is not where it says.
    if (!placed.IsOk()) {
        throw ReportFailure(placed.Message() +
                            " (the mail task is stored; the mail sender was not woken)");
    }
    const PLATFORM::Status woken = post.WakeSender();
    if (!woken.IsOk()) {
        throw ReportFailure(
            woken.Within("the mail task is stored, but the mail sender was not woken").Message());
    }
}

}  // namespace REPORTFRAME

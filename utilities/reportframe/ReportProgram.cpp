/*
 * Runs one report program from start to exit code. It first makes the standard descriptors exist,
 * then sets up removal of run files on a stop, sets file-size-limit writes to fail, and starts the
 * trace writer. It then parses options and either prints the usage or checks the -email text,
 * loads the label table and calls the builder. Every exception from that part becomes one escaped
 * line on standard error and exit code 1. A builder that returns still fails when standard output
 * cannot be flushed.
 */
#include "reportframe/ReportProgram.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>

#include <Poco/Exception.h>

#include "platform/FileSizeLimit.h"
#include "platform/OutOfMemoryText.h"
#include "platform/RunFiles.h"
#include "platform/StandardDescriptors.h"
#include "platform/StandardOutput.h"
#include "reportframe/Banner.h"
#include "reportframe/CommandLine.h"
#include "reportframe/EscapedText.h"
#include "reportframe/MailTaskTexts.h"
#include "reportframe/ReportFailure.h"
#include "reportframe/ReportStrings.h"
#include "runtime/CaseConversion.h"
#include "runtime/LogsControl.h"

namespace REPORTFRAME {

namespace {

const int kDefaultHours = 24;

const char* const kExampleEmails = "frontdesk@example.com;manager@example.com";
const char* const kExampleEmail = "manager@example.com";

// The first entry of a key, or the empty text.
std::string FirstValue(const OptionMap& options, const std::string& key) {
    const auto found = options.find(key);
    return found == options.end() ? std::string() : found->second;
}

// atol's reading of the value (leading blanks, sign, digits; anything else
// ends it), except that a number past the range of int is not cut into some
// other value: too large is the longest window, too small the default.
int ReportHours(const OptionMap& options) {
    // An absent -hours gives 24, and so does any text that reads below 1, such as "", "abc", "0"
    // or "-5".
    if (options.find("HOURS") == options.end()) {
        return kDefaultHours;
    }
    const std::string text = FirstValue(options, "HOURS");
    // strtol stops at the first character that is not a digit, so "5x" gives 5. On overflow it
    // returns LONG_MAX or LONG_MIN, which the clamp below turns into 1193046 or 24.
    const long hours = std::strtol(text.c_str(), nullptr, 10);
    if (hours < 1) {
        return kDefaultHours;
    }
    return hours > kMaxReportHours ? kMaxReportHours : static_cast<int>(hours);
}

void PrintUsage(const ReportProgram& program) {
    const std::string& name = program.name;
    std::cout << FormatBanner(CORVANE::ConvertCase(name, CORVANE::kCaseConversionUpper))
              << std::endl;
    std::cout << program.description << std::endl;
    std::cout << "-hours    Number of hours to report on. Default is 24." << std::endl;
    std::cout << "-email    Optional email addresses to send report to. Quorix must be enabled for "
                 "Postwick. "
                 "Seperate email addresses by a ;"
              << std::endl;
    std::cout << "-file     Optional file to write the report to. If file is specified along with "
                 "email address "
                 "file will not be automatically deleted after being sent."
              << std::endl;
    std::cout << "\r\nExamples" << std::endl;
    std::cout << "  " << name << " -hours 5 -email " << kExampleEmails << std::endl;
    std::cout << "  " << name << " -file \"c:\\temp\\report.csv\" -email " << kExampleEmail
              << std::endl;
    std::cout << "  " << name << " > \"c:\\test.csv\"" << std::endl;
}

void RunBuilder(const ReportProgram& program, const OptionMap& options) {
    // Only the first EMAIL value counts. An empty one means no mail, so nothing is checked.
    const std::string emailList = FirstValue(options, "EMAIL");
    if (!emailList.empty()) {
        const PLATFORM::Status checked = CheckEmailList(emailList);
        if (!checked.IsOk()) {
            // A refused list ends the run before the labels are read or the builder does any work.
            throw ReportFailure(checked.Message());
        }
    }
    LoadReportStrings();
    // An absent FILE gives the empty path, which together with an empty list sends the report to
    // the console.
    program.builder(ReportHours(options), emailList, FirstValue(options, "FILE"));
}

// One line, whatever the failure echoes.
int Fail(const ReportProgram& program, const std::string& what) {
    // Control characters are escaped, so a message with line feeds still prints as one line.
    std::cerr << program.name << ": " << EscapeControls(what) << std::endl;
    return 1;
}

}  // namespace

int RunReportProgram(const ReportProgram& program, int argc, char** argv) {
    PLATFORM::ClosedDescriptors closed;
    // This comes first, so every later step finds descriptors 0, 1 and 2 open. If they cannot be
    // made so, the run ends with 1 before anything else is set up.
    if (!PLATFORM::OpenClosedStandardDescriptors(closed)) {
        return Fail(program, "cannot open /dev/null in place of a closed standard descriptor");
    }
    PLATFORM::RemoveRunFilesWhenStopped();
    PLATFORM::FailWritesPastFileSizeLimit();
    // A trace writer that does not start ends the run before any option is read.
    if (!GlobalLogsControl.WriterStart().IsOk()) {
        return Fail(program, GlobalLogsControl.WriterStart()
                                 .Within("cannot start the trace writer thread")
                                 .Message());
    }
    // Output meant for a closed standard output would be lost: its writes
    // fail, and so does the run that makes them.
    std::optional<PLATFORM::ClosedStandardOutput> closedOutput;
    if (closed.output) {
        // Standard output was closed when the run began. This object then lives until the function
        // returns, so every write to it fails for the whole run.
        closedOutput.emplace();
    }
    OptionMap options;
    ParseCommandLine(argc, argv, &options);
    try {
        // With "?" only the usage is printed: there is no email check, no label load and no
        // builder.
        if (options.count("?") != 0) {
            PrintUsage(program);
        } else {
            RunBuilder(program, options);
        }
    } catch (const ReportFailure& e) {
        return Fail(program, e.Text());
    } catch (const std::bad_alloc&) {
        return Fail(program, std::string(PLATFORM::OutOfMemoryText().Text()));
    } catch (const Poco::Exception& e) {
        return Fail(program, e.displayText());
    } catch (const std::exception& e) {
        return Fail(program, e.what());
    } catch (...) {
        return Fail(program, "unknown failure");
    }
    // A report that never reached the console is no success.
    if (!std::cout.flush()) {
        return Fail(program, "cannot write to standard output");
    }
    return 0;
}

}  // namespace REPORTFRAME

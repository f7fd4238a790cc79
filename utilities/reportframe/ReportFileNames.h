#pragma once

#include <string>

namespace REPORTFRAME {

// The default report file: the temp folder and the local time in the
// FormatDateTime pattern, e.g. "/tmp/GA202404111530.csv" for
// "GA%Y%m%d%H%M.csv". The file is not created. (A mail body's temp file is
// made by ReportFile::Kind::kTemp.)
std::string MakeReportFileName(const std::string& pattern);

// The name that follows path when path is taken: number 2 gives
// "/tmp/GA202404111530-2.csv" for "/tmp/GA202404111530.csv" (the number
// goes before the extension of the last name in the path, or at its end
// when it has none).
std::string NumberedFileName(const std::string& path, int number);

// Collection names; each call returns a new string.
std::string MailboxCollection();
std::string TenantCollection();
std::string ReportMailboxActivityCollection();

}  // namespace REPORTFRAME

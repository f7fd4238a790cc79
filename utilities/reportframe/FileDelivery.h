#pragma once

#include <memory>
#include <string>

#include "reportframe/ReportContent.h"
#include "reportframe/ReportFile.h"

// The report written whole to a file that is not yet where it is to be read:
// a run that fails before Keep leaves nothing of it behind. Each throws
// ReportFailure when the file cannot be opened or written.

namespace REPORTFRAME {

// Beside the file the user named, which stays as it was until PutInPlace
// (see ReportFile::Kind::kReplace).
std::unique_ptr<ReportFile> WriteGivenFile(const ReportContent& report, const std::string& path);

// In a new file of the temp folder: under `name`, or, when something is there
// already (another run's report of this minute, or a file or link someone put
// there), under the first free numbered name after it. `path` gets the name
// used.
std::unique_ptr<ReportFile> WriteNewFile(const ReportContent& report, const std::string& name,
                                         std::string& path);

// Puts the written report in place at path.
PLATFORM::Status PutInPlace(ReportFile& file, const std::string& path);

}  // namespace REPORTFRAME

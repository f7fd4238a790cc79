#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/DateTime.h"

namespace REPORTFRAME {

// One field of a report line: the text between double quotes, followed by a
// comma, the last field of a line included. A double quote inside the text
// is doubled, so that a CSV reader gets the text back whole.
std::string CsvField(const std::string& text);
// The same field appended to line, without a string of its own.
void AppendCsvField(std::string& line, const std::string& text);

// The value of a working time that holds no time yet; no database time
// text gives it (it lies beyond every calendar date).
constexpr std::uint64_t kNoTimeYet = ~std::uint64_t{0};

// A time column appended to line: text read as a database time into working,
// then working written in format. The columns of a row share one working
// time, so a column whose text is no database time shows the time of the
// column before it, or now while working holds kNoTimeYet (now is read
// only then, not for every row).
void AppendCsvTime(std::string& line, DateTime& working, const std::string& text,
                   const char* format);

// The header line: each title passed through the report label table and
// written as a field.
std::string CsvHeader(const std::vector<std::string>& titles);

}  // namespace REPORTFRAME

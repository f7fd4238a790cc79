/*
 * Writes the pieces of report CSV lines: quoted fields that each end with a comma, time columns
 * read through a working time that the row shares, and the label-translated header.
 */
#include "reportframe/CsvFields.h"

#include "reportframe/ReportStrings.h"
#include "runtime/TimeText.h"

namespace REPORTFRAME {

std::string CsvField(const std::string& text) {
    std::string field;
    // Three extra bytes cover the two quotes and the comma when no quote has to be doubled.
    field.reserve(text.size() + 3);
    AppendCsvField(field, text);
    return field;
}

void AppendCsvField(std::string& line, const std::string& text) {
    line += '"';
    // The text goes over in runs up to and including each double quote,
    // which is then doubled.
    std::string::size_type start = 0;
    // For a"b the run "a" plus its quote is copied, another quote follows, then "b", giving
    // "a""b",.
    for (auto quote = text.find('"'); quote != std::string::npos; quote = text.find('"', start)) {
        line.append(text, start, quote + 1 - start);
        line += '"';
        start = quote + 1;
    }
    line.append(text, start, std::string::npos);
    line += "\",";
}

void AppendCsvTime(std::string& line, DateTime& working, const std::string& text,
                   const char* format) {
    ParseDbTimestamp(working, text);
    // A working time that is still unset is filled with now before it is formatted.
    if (working.value == kNoTimeYet) working = DateTime::Now();
    AppendCsvField(line, FormatDateTime(working, format));
}

std::string CsvHeader(const std::vector<std::string>& titles) {
    std::string line;
    for (const std::string& title : titles) {
        line += CsvField(GetReportString(title));
    }
    return line;
}

}  // namespace REPORTFRAME

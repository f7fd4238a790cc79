#pragma once

#include <cstdint>
#include <memory_resource>
#include <string_view>
#include <vector>

// A row line of a report and the key it is put in order by, one text after
// the other in memory that the report keeps for them (AddRow). Sixteen
// bytes a row: a window holds tens of thousands.
struct ReportRow {
    const char* text;
    std::uint32_t keySize;
    std::uint32_t lineSize;

    std::string_view Key() const { return std::string_view(text, keySize); }
    std::string_view Line() const { return std::string_view(text + keySize, lineSize); }
};

using ReportRows = std::vector<ReportRow>;

namespace REPORTFRAME {

// Adds a row whose texts are copied into text, which must outlive rows.
// std::length_error for a key or line of 4 GiB or more.
void AddRow(ReportRows& rows, std::pmr::memory_resource& text, std::string_view key,
            std::string_view line);

// Puts rows in output order: by key, and rows of equal keys in the order
// they were added.
void PutInKeyOrder(ReportRows& rows);

}  // namespace REPORTFRAME

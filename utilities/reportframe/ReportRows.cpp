/*
 * Copies each row's key and line back to back into one block from the report's memory resource.
 * The vector holds only a pointer and two 32-bit sizes per row. PutInKeyOrder then sorts the rows
 * stably by their keys, compared byte by byte.
 */
#include "reportframe/ReportRows.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace REPORTFRAME {

namespace {

std::uint32_t CheckedSize(std::string_view text) {
    // Sizes past 32 bits throw rather than being cut, since ReportRow stores them as uint32_t.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("a report row text of " + std::to_string(text.size()) + " bytes");
    }
    return static_cast<std::uint32_t>(text.size());
}

}  // namespace

void AddRow(ReportRows& rows, std::pmr::memory_resource& text, std::string_view key,
            std::string_view line) {
    const std::uint32_t keySize = CheckedSize(key);
    const std::uint32_t lineSize = CheckedSize(line);
    // Alignment 1 is enough for plain bytes; an empty key and an empty line ask for zero bytes.
    auto* copy = static_cast<char*>(text.allocate(key.size() + line.size(), 1));
    // An empty view may have no data to copy from.
    if (!key.empty()) std::memcpy(copy, key.data(), key.size());
    if (!line.empty()) std::memcpy(copy + key.size(), line.data(), line.size());
    rows.push_back({copy, keySize, lineSize});
}

void PutInKeyOrder(ReportRows& rows) {
    // A stable sort keeps rows with equal keys in the order AddRow added them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ReportRow& a, const ReportRow& b) { return a.Key() < b.Key(); });
}

}  // namespace REPORTFRAME

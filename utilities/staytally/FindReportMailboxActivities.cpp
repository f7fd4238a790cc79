#include "staytally/FindReportMailboxActivities.h"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "dbaccess/MongoDBSearch.h"

ReportMailboxActivities FindReportMailboxActivities(const std::string& from, const std::string& to,
                                                    const std::string& collection,
                                                    std::pmr::memory_resource* memory) {
    // Only the ids are kept of the hits: a window's hits together would take
    // more memory than its records.
    const std::vector<std::string> ids =
        DBACCESS::MongoDBSearch(collection)
            .FindRangeKept<std::string>(
                "timestamp", from, to, {"_id", "timestamp"},
                [](DBACCESS::DocumentFields& hit) -> std::optional<std::string> {
                    const auto id = hit.find("_id");
                    if (id == hit.end()) return std::nullopt;
                    return id->second.value.Get();
                });
    ReportMailboxActivities result(memory);
    for (const std::string& idText : ids) {
        // Read where it is kept: a record is too large to be copied there.
        const auto entry = result.emplace(std::piecewise_construct, std::forward_as_tuple(idText),
                                          std::forward_as_tuple());
        std::string error;
        if (entry->second.Read(idText, error) != 0) {
            result.erase(entry);
        }
    }
    return result;
}

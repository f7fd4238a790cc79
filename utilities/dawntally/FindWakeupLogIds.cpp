#include "dawntally/FindWakeupLogIds.h"

#include <optional>
#include <utility>
#include <vector>

#include "dbaccess/MongoDBSearch.h"

std::map<std::string, std::string> FindWakeupLogIds(const std::string& lower,
                                                    const std::string& upper,
                                                    const std::string& collection) {
    // Only the two texts are kept of each hit, in time stamp order, so that
    // where two ids read alike the earlier one is kept, as from the whole
    // hits.
    using IdAndWakeup = std::pair<std::string, std::string>;
    std::vector<IdAndWakeup> kept =
        DBACCESS::MongoDBSearch(collection)
            .FindRangeKept<IdAndWakeup>(
                "timestamp", lower, upper, {"_id", "wakeupid"},
                [](DBACCESS::DocumentFields& hit) -> std::optional<IdAndWakeup> {
                    const auto id = hit.find("_id");
                    const auto wakeupid = hit.find("wakeupid");
                    if (id == hit.end() || wakeupid == hit.end()) return std::nullopt;
                    return IdAndWakeup(id->second.value.Get(), wakeupid->second.value.Get());
                });
    std::map<std::string, std::string> ids;
    for (IdAndWakeup& entry : kept) ids.emplace(std::move(entry));
    return ids;
}

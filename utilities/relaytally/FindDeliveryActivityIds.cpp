#include "relaytally/FindDeliveryActivityIds.h"

#include <optional>
#include <string_view>
#include <utility>

#include "dbaccess/MongoDBSearch.h"
#include "relaytally/MDSActivityDB.h"
#include "runtime/DateTime.h"
#include "runtime/TimeText.h"

namespace {

// A delivery read only to learn that it can be read, which its "_id" alone
// answers: its other fields, log, recipients and addresses are passed over
// unread, and the rows' read of it loads them again.
class DeliveryCheck : public DBACCESS::MDSActivityDB {
public:
    bool ReadsElement(const std::string& name) const override {
        return name == std::string_view("_id");
    }
};

}  // namespace

std::vector<std::string> FindDeliveryActivityIds(const std::string& to, const std::string& from) {
    std::string upper = to;
    if (upper.empty()) upper = FormatDbTimestamp(DateTime::Now());

    // Only the ids are kept of the hits, each as stored: a trimmed one would
    // not read the delivery back.
    std::vector<std::string> stored =
        DBACCESS::MongoDBSearch(DBACCESS::MDSActivityDB::kCollectionName)
            .FindRangeKept<std::string>(
                "timestamp", from, upper, {"_id", "timestamp"},
                [](DBACCESS::DocumentFields& hit) -> std::optional<std::string> {
                    const auto id = hit.find("_id");
                    if (id == hit.end()) return std::nullopt;
                    return id->second.value.value;
                });

    std::vector<std::string> ids;
    // One record for every check: each read starts by clearing it.
    DeliveryCheck record;
    for (std::string& idText : stored) {
        if (record.Read(idText) == 0) {
            ids.push_back(std::move(idText));
        }
    }
    return ids;
}

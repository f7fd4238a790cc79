/*
 * Gives the soft RLIMIT_AS limit in KiB, rounded down; no limit or a failed getrlimit gives 0.
 */
#include "platform/AddressSpaceLimit.h"

#include <sys/resource.h>

namespace PLATFORM {

std::uint64_t AddressSpaceLimitKiB() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return 0;
    }
    return limit.rlim_cur / 1024;
}

}  // namespace PLATFORM

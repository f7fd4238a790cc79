#pragma once

#include <cstdint>

namespace PLATFORM {

// The process's address-space limit (`ulimit -v`, RLIMIT_AS) in KiB; 0 when
// it has none. Under such a limit memory runs out long before the machine's
// does, so a failure to get memory names it.
std::uint64_t AddressSpaceLimitKiB();

}  // namespace PLATFORM

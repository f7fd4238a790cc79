#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/KernelWait.h"
#include "platform/Status.h"

namespace PLATFORM {

// A counting semaphore with an upper bound on its count. Unnamed ones are
// private to the process; named ones are POSIX named semaphores, so other
// programs of the machine (the mail sender among them) open them by name.
class KernelSemaphore {
public:
    static std::unique_ptr<KernelSemaphore> CreateUnnamed(std::uint32_t initialCount,
                                                          std::uint32_t maximumCount);

    // Creates the semaphore "Global\NAME", or opens it when it exists (its
    // count is then left as it is). Null when neither works, also when the
    // existing object is no semaphore.
    static std::unique_ptr<KernelSemaphore> CreateNamed(const std::string& kernelName,
                                                        std::uint32_t initialCount,
                                                        std::uint32_t maximumCount);

    // Opens an existing named semaphore into `opened`. Fails, leaving it
    // null, when that cannot be done: code ENOENT there is none, EINVAL the
    // object under the name is no semaphore ("it is damaged (not a
    // semaphore)": a damaged or foreign file, which is never mapped), else
    // the system's reason (EACCES, ...).
    static Status OpenNamed(const std::string& kernelName, std::uint32_t maximumCount,
                            std::unique_ptr<KernelSemaphore>& opened);

    ~KernelSemaphore();

    KernelSemaphore(const KernelSemaphore&) = delete;
    KernelSemaphore& operator=(const KernelSemaphore&) = delete;

    // Takes one count, waiting up to `milliseconds` for it.
    WaitResult Wait(std::uint32_t milliseconds);

    // Adds `count`. Fails, changing nothing, when the count would pass the
    // maximum ("its count is at its maximum of N"), for an object that holds
    // no valid count ("it is damaged (it holds no valid count)"), for a named
    // semaphore whose file another process cut short since it was opened
    // ("it is damaged (its file was cut short)"), else with the system's
    // reason.
    Status Release(std::uint32_t count);

private:
    struct Native;

    KernelSemaphore(std::unique_ptr<Native> native, std::uint32_t maximumCount);

    std::unique_ptr<Native> native_;  // the system's semaphore
    std::uint32_t maximumCount_;
};

}  // namespace PLATFORM

/*
 * Creates or opens the process's counting semaphores by name, under the global name prefix, with
 * an initial count of 0 and a maximum of kMaximumCount.
 */
#include "runtime/Semaphore.h"

#include <cerrno>

#include "platform/KernelObjectName.h"

namespace SEMAPHORE {

Semaphore::Semaphore() = default;

Semaphore::~Semaphore() = default;

bool Semaphore::Create(const std::string& name) {
    // The old handle is released before the new one is made, so a failed creation leaves none and
    // Create reports false.
    handle_.reset();
    if (name.empty()) {
        handle_ = PLATFORM::KernelSemaphore::CreateUnnamed(0, kMaximumCount);
    } else {
        handle_ = PLATFORM::KernelSemaphore::CreateNamed(PLATFORM::kGlobalNamePrefix + name, 0,
                                                         kMaximumCount);
    }
    return handle_ != nullptr;
}

PLATFORM::Status Semaphore::Open(const std::string& name) {
    if (name.empty()) {
        // Refused before the held handle is touched, so it stays usable.
        return PLATFORM::Status::SystemFailure(EINVAL, "the name is empty");
    }
    return PLATFORM::KernelSemaphore::OpenNamed(PLATFORM::kGlobalNamePrefix + name, kMaximumCount,
                                                handle_);
}

}  // namespace SEMAPHORE

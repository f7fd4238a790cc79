/*
 * Swaps the process's default thread attributes for a copy with the given stack size, and puts the
 * saved ones back when destroyed.
 */
#include "platform/ThreadStackSize.h"

namespace PLATFORM {

ThreadStackSize::ThreadStackSize(std::size_t bytes) {
    if (::pthread_getattr_default_np(&previous_) != 0) {
        return;
    }
    pthread_attr_t small;
    if (::pthread_getattr_default_np(&small) == 0) {
        set_ = ::pthread_attr_setstacksize(&small, bytes) == 0 &&
               ::pthread_setattr_default_np(&small) == 0;
        ::pthread_attr_destroy(&small);
    }
    // Only a size that was set keeps previous_, for the destructor to restore and free.
    if (!set_) {
        ::pthread_attr_destroy(&previous_);
    }
}

ThreadStackSize::~ThreadStackSize() {
    if (set_) {
        ::pthread_setattr_default_np(&previous_);
        ::pthread_attr_destroy(&previous_);
    }
}

}  // namespace PLATFORM

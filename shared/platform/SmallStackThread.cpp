/*
 * Runs one pthread on a stack of a chosen size: Start keeps the body in the object and passes the
 * object itself to the thread, where Run calls it, so the object must outlive the thread, which
 * the destructor's Join makes sure of.
 */
#include "platform/SmallStackThread.h"

#include <cerrno>
#include <system_error>
#include <utility>

namespace PLATFORM {

SmallStackThread::~SmallStackThread() { Join(); }

Status SmallStackThread::Start(std::function<void()> body, std::size_t stackBytes) {
    body_ = std::move(body);
    pthread_attr_t attributes;
    int failed = ::pthread_attr_init(&attributes);
    if (failed != 0) {
        return Status::SystemFailure(failed);
    }
    failed = ::pthread_attr_setstacksize(&attributes, stackBytes);
    if (failed == 0) {
        failed = ::pthread_create(&thread_, &attributes, &SmallStackThread::Run, this);
    }
    ::pthread_attr_destroy(&attributes);
    if (failed != 0) {
        return Status::SystemFailure(failed);
    }
    // Set only once the thread exists, so a failed Start leaves nothing for Join to wait on.
    joinable_ = true;
    return Status();
}

void SmallStackThread::Join() {
    if (!joinable_) {
        return;
    }
    if (::pthread_equal(::pthread_self(), thread_)) {
        throw std::system_error(EDEADLK, std::generic_category());
    }
    ::pthread_join(thread_, nullptr);
    joinable_ = false;
}

void* SmallStackThread::Run(void* self) {
    static_cast<SmallStackThread*>(self)->body_();
    return nullptr;
}

}  // namespace PLATFORM

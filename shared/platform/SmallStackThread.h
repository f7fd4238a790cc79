#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

#include "platform/Status.h"

namespace PLATFORM {

// A thread on a stack of a size of its own. A thread's whole stack is
// mapped when it starts and counts against an address-space limit
// (`ulimit -v`) however little of it the thread uses, and std::thread takes
// the default, the stack limit (`ulimit -s`, 8 MiB as a rule). Joined when
// the object goes, if it was started and not joined yet.
class SmallStackThread {
public:
    SmallStackThread() = default;
    ~SmallStackThread();
    SmallStackThread(const SmallStackThread&) = delete;
    SmallStackThread& operator=(const SmallStackThread&) = delete;

    // Runs body on a new thread with a stack of stackBytes; once a thread.
    [[nodiscard]] Status Start(std::function<void()> body, std::size_t stackBytes);

    // Waits for the thread to end; nothing when it was not started or was
    // joined already. Throws std::system_error (resource_deadlock_would_occur)
    // when called from the thread itself, as std::thread::join does.
    void Join();

private:
    static void* Run(void* self);

    std::function<void()> body_;
    pthread_t thread_{};
    bool joinable_ = false;
};

}  // namespace PLATFORM

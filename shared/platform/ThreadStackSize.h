#pragma once

#include <pthread.h>

#include <cstddef>

namespace PLATFORM {

// While it lives, threads started in the process (std::thread included)
// get stacks of `bytes` instead of the default, which is the stack limit
// (`ulimit -s`, 8 MiB as a rule). A thread's whole stack is mapped when it
// starts and counts against an address-space limit (`ulimit -v`) however
// little of it the thread uses. Meant for the moment one thread is started,
// while no other thread starts any. Where the size cannot be set, threads
// keep the default.
class ThreadStackSize {
public:
    explicit ThreadStackSize(std::size_t bytes);
    ~ThreadStackSize();
    ThreadStackSize(const ThreadStackSize&) = delete;
    ThreadStackSize& operator=(const ThreadStackSize&) = delete;

private:
    pthread_attr_t previous_;
    bool set_ = false;
};

}  // namespace PLATFORM

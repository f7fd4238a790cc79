// Counts the heap allocations of a program it is preloaded into, and hands
// each on to the heap the program would have used (mimalloc for the report
// programs, the C library's otherwise):
//
//   LD_PRELOAD=libcounter.so QX_ALLOCATION_COUNT=FILE PROGRAM ...
//
// Every call of malloc, calloc, realloc, the aligned allocations and the
// global operator new counts as one (the deletes go to free); at exit the count is written to FILE
// as a decimal line. A program that brings its own operator new (61a0ef7's
// small-block cache) is counted only where it asks the heap itself.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<unsigned long long> allocations{0};

using MallocFn = void* (*)(std::size_t);
using CallocFn = void* (*)(std::size_t, std::size_t);
using ReallocFn = void* (*)(void*, std::size_t);
using FreeFn = void (*)(void*);
using AlignedAllocFn = void* (*)(std::size_t, std::size_t);
using PosixMemalignFn = int (*)(void**, std::size_t, std::size_t);

MallocFn realMalloc;
CallocFn realCalloc;
ReallocFn realRealloc;
FreeFn realFree;
AlignedAllocFn realAlignedAlloc;
PosixMemalignFn realPosixMemalign;
AlignedAllocFn realMemalign;

// What the symbol look-up itself allocates, before the real heap is known:
// handed out once, never given back.
alignas(std::max_align_t) char bootstrap[4096];
std::size_t bootstrapUsed;
bool resolving;

bool FromBootstrap(const void* block) {
    const char* byte = static_cast<const char*>(block);
    return byte >= bootstrap && byte < bootstrap + sizeof bootstrap;
}

void* BootstrapBlock(std::size_t size) {
    const std::size_t step = alignof(std::max_align_t);
    const std::size_t rounded = (size + step - 1) / step * step;
    if (rounded > sizeof bootstrap - bootstrapUsed) return nullptr;
    void* block = bootstrap + bootstrapUsed;
    bootstrapUsed += rounded;
    return block;
}

template <typename Fn>
void Resolve(Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// False while the look-up runs (a call from inside it takes the bootstrap
// block).
bool Resolved() {
    if (realMalloc != nullptr) return true;
    if (resolving) return false;
    resolving = true;
    Resolve(realCalloc, "calloc");
    Resolve(realRealloc, "realloc");
    Resolve(realFree, "free");
    Resolve(realAlignedAlloc, "aligned_alloc");
    Resolve(realPosixMemalign, "posix_memalign");
    Resolve(realMemalign, "memalign");
    Resolve(realMalloc, "malloc");
    resolving = false;
    return true;
}

void Count() { allocations.fetch_add(1, std::memory_order_relaxed); }

__attribute__((destructor)) void WriteCount() {
    const char* path = std::getenv("QX_ALLOCATION_COUNT");
    if (path == nullptr) return;
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%llu\n", allocations.load());
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (write(fd, line, static_cast<std::size_t>(length)) != length) std::abort();
    close(fd);
}

void* NewBlock(std::size_t size) {
    Count();
    void* block = Resolved() ? realMalloc(size) : BootstrapBlock(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void* NewAlignedBlock(std::size_t size, std::align_val_t alignment) {
    Count();
    void* block = nullptr;
    if (!Resolved() ||
        realPosixMemalign(&block, static_cast<std::size_t>(alignment), size != 0 ? size : 1) != 0)
        throw std::bad_alloc();
    return block;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    Count();
    return Resolved() ? realMalloc(size) : BootstrapBlock(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count();
    // The bootstrap block is static, so zero already.
    return Resolved() ? realCalloc(count, size) : BootstrapBlock(count * size);
}

void* realloc(void* block, std::size_t size) {
    Count();
    if (!Resolved()) return nullptr;
    if (!FromBootstrap(block)) return realRealloc(block, size);
    void* moved = realMalloc(size);
    const std::size_t held =
        static_cast<std::size_t>(bootstrap + sizeof bootstrap - static_cast<const char*>(block));
    if (moved != nullptr) std::memcpy(moved, block, std::min(size, held));
    return moved;
}

void free(void* block) {
    if (block == nullptr || FromBootstrap(block)) return;
    if (Resolved()) realFree(block);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return Resolved() ? realAlignedAlloc(alignment, size) : nullptr;
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    Count();
    return Resolved() ? realPosixMemalign(block, alignment, size) : ENOMEM;
}

void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return Resolved() ? realMemalign(alignment, size) : nullptr;
}

}  // extern "C"

void* operator new(std::size_t size) { return NewBlock(size); }
void* operator new[](std::size_t size) { return NewBlock(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return NewBlock(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return NewAlignedBlock(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return NewAlignedBlock(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return NewAlignedBlock(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}

void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, std::size_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t) noexcept { free(block); }
void operator delete(void* block, std::align_val_t) noexcept { free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { free(block); }

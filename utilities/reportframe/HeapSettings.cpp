// Linked into the report programs that run on mimalloc's heap (not into the
// sanitizer builds, which bring their own heap).
//
// A report reads tens of thousands of documents, each of which comes and
// goes as a hundred small blocks or more (bench/run.sh counts them). mimalloc
// gives the pages of blocks freed a moment ago back to the kernel, and the
// next documents take them again, each page with a fault of its own. The
// heap keeps them instead. Measured over 20,000 rows, giving back cost some
// 1,300 page faults more for guest activity, 1,000 for wake-up calls and 170
// for message delivery. Keeping them costs no peak memory (the same within
// 0.2%): a report holds more and more until it is written, and the pages
// are the next document's.

#include <mimalloc.h>

#include <cstddef>
#include <new>

namespace {

// The heap maps its first memory before any constructor of the program
// runs, so the default is set earlier still, before the libraries are
// initialised; MIMALLOC_ALLOW_DECOMMIT=1 in the environment still turns
// the giving back on.
void KeepFreedPages(int /*argc*/, char** /*argv*/, char** /*envp*/) {
    mi_option_set_enabled_default(mi_option_allow_decommit, false);
}

__attribute__((section(".preinit_array"),
               used)) void (*const keepFreedPages)(int, char**, char**) = KeepFreedPages;

void* Allocated(void* block) {
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

// mimalloc's operator new ends the process with abort() when it gets no
// memory: no failure line, and the run's files left behind. It would call
// a new-handler first, but it looks the handler up through a symbol of its
// own that never sees the C++ library's, so none can be installed. The
// program's own operator new, which every library of the process calls in
// its place, throws std::bad_alloc as the standard's does, and the run
// fails with its line. The forms that take std::nothrow, and operator
// delete, stay mimalloc's.
void* operator new(std::size_t size) { return Allocated(mi_malloc(size)); }

void* operator new[](std::size_t size) { return Allocated(mi_malloc(size)); }

void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocated(mi_malloc_aligned(size, static_cast<std::size_t>(alignment)));
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocated(mi_malloc_aligned(size, static_cast<std::size_t>(alignment)));
}

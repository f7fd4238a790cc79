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

}  // namespace

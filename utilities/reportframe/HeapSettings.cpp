// Linked into the report programs that run on mimalloc's heap (not into the
// sanitizer builds, which bring their own heap).
//
// A report reads tens of thousands of documents, each of which comes and
// goes as a few hundred small blocks. mimalloc gives the pages of blocks
// freed a moment ago back to the kernel, and the next documents take them
// again, each page with a fault of its own: a thousand or more per report.
// The heap keeps them instead. That costs no peak memory: a report holds
// more and more until it is written, and the pages are the next document's.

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

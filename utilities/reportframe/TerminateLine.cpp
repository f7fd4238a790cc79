// Linked into the report programs alone (a test binary keeps the C++
// library's handler).
//
// Whatever escapes every handler ends the process through std::terminate,
// whose default handler aborts: no line of the program's, status 134, and
// the run's files left behind. That happens where nothing can catch: in the
// libraries' constructors before main (the POCO library's first allocation
// fails under a small address-space limit), in destructors after it, or in
// a thread of the process. The program's handler says what ended the run on
// one line, removes the run's files as a stop does, and ends it with exit
// code 1, as every other failure. It takes no memory: running out of it is
// the likeliest reason to be here.

#include <unistd.h>

#include <cstddef>
#include <exception>
#include <new>
#include <string_view>

#include "platform/AddressSpaceLimit.h"
#include "platform/OutOfMemoryText.h"
#include "platform/RunFiles.h"
#include "platform/StandardError.h"
#include "reportframe/EscapedText.h"

namespace {

// The program's file name as it was started: its other failure lines carry
// its own name, which is the same unless the file was renamed or linked.
const char* programName = "";

// Only while the exception that ended the run is being handled, which is
// how the C++ library calls the handler for one that nothing caught.
void WhatEndedTheRun() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        PLATFORM::WriteStandardError(PLATFORM::OutOfMemoryText().Text());
    } catch (const std::exception& e) {
        REPORTFRAME::EscapeControlsTo(e.what(), [](const char* piece, std::size_t size) {
            PLATFORM::WriteStandardError({piece, size});
        });
    } catch (...) {
        PLATFORM::WriteStandardError("ended by an exception of unknown type");
    }
}

[[noreturn]] void EndRun() {
    PLATFORM::WriteStandardError(programName);
    PLATFORM::WriteStandardError(": ");
    if (std::current_exception()) {
        WhatEndedTheRun();
    } else if (PLATFORM::AddressSpaceLimitKiB() != 0) {
        // The C++ library ends the process without an exception when it
        // cannot get the memory to make one: none left, and the small
        // reserve it keeps for that not had either when the process started.
        PLATFORM::WriteStandardError(PLATFORM::OutOfMemoryText().Text());
    } else {
        PLATFORM::WriteStandardError("ended by std::terminate with no exception");
    }
    PLATFORM::WriteStandardError("\n");
    PLATFORM::RemoveRunFiles();
    ::_exit(1);
}

// A preinit function runs before the constructors of every library, the
// C++ library's included, so that their failures find the handler. Nothing
// is initialised yet: the name is only pointed at, and set_terminate only
// stores the handler.
void EndRunsOnTerminate(int argc, char** argv, char** /*envp*/) {
    if (argc > 0 && argv[0] != nullptr) {
        programName = argv[0];
        for (const char* at = argv[0]; *at != '\0'; ++at) {
            if (*at == '/') {
                programName = at + 1;
            }
        }
    }
    std::set_terminate(EndRun);
}

__attribute__((section(".preinit_array"),
               used)) void (*const endRunsOnTerminate)(int, char**, char**) = EndRunsOnTerminate;

}  // namespace

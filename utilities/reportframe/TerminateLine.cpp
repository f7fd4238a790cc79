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

#include <cerrno>
#include <cstddef>
#include <exception>
#include <new>
#include <string_view>

#include "platform/AddressSpaceLimit.h"
#include "platform/OutOfMemoryText.h"
#include "platform/RunFiles.h"
#include "reportframe/EscapedText.h"

namespace {

// The program's file name as it was started, which is the name its other
// failure lines carry.
const char* programName = "";

void WriteError(const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

void WriteError(std::string_view text) { WriteError(text.data(), text.size()); }

// Only while the exception that ended the run is being handled, which is
// how the C++ library calls the handler for one that nothing caught.
void WhatEndedTheRun() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        WriteError(PLATFORM::OutOfMemoryText().Text());
    } catch (const std::exception& e) {
        REPORTFRAME::EscapeControlsTo(
            e.what(), [](const char* piece, std::size_t size) { WriteError(piece, size); });
    } catch (...) {
        WriteError("ended by an exception of unknown type");
    }
}

[[noreturn]] void EndRun() {
    WriteError(programName);
    WriteError(": ");
    if (std::current_exception()) {
        WhatEndedTheRun();
    } else if (PLATFORM::AddressSpaceLimitKiB() != 0) {
        // The C++ library ends the process without an exception when it
        // cannot get the memory to make one: none left, and the small
        // reserve it keeps for that not had either when the process started.
        WriteError(PLATFORM::OutOfMemoryText().Text());
    } else {
        WriteError("ended by std::terminate with no exception");
    }
    WriteError("\n");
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

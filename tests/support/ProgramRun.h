#pragma once

#include <sys/resource.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TESTSUPPORT {

// What a finished child process left behind.
struct ProgramResult {
    std::string out;        // everything written to standard output
    std::string err;        // everything written to standard error
    int exitCode = -1;      // exit status, or -1 when the process did not exit normally
    int signal = 0;         // the signal that ended it, 0 when it exited
    bool timedOut = false;  // killed because it ran longer than allowed
};

struct ProgramOptions {
    // Added to the inherited environment; an entry replaces a variable of the
    // same name. An entry whose name is listed in `unset` is ignored.
    std::map<std::string, std::string> environment;
    // Names removed from the inherited environment.
    std::vector<std::string> unset;
    // Working folder of the child; empty keeps the caller's.
    std::string workDir;
    // Resource limits (setrlimit: resource, then the value as both its soft
    // and hard limit) the child runs the program under, as `ulimit` sets
    // them in a shell.
    std::vector<std::pair<int, rlim_t>> limits;
    // A file that takes the child's standard output (made, or cut to
    // nothing) in place of `out`, as a shell's `>` gives it one.
    std::string outputFile;
    // Bytes fed to the child's standard input, which is then closed.
    std::string input;
    // The child is killed (SIGKILL) after this many seconds.
    int timeoutSeconds = 120;
    // The child runs in a network of its own that holds only its loopback
    // (127.0.0.1), so that it may listen on fixed ports whatever runs beside
    // it. Without the privilege for a network namespace it makes a user
    // namespace for it, with its own user and group ids mapped to themselves.
    bool ownNetwork = false;
    // A signal for the child, which gets it at its default action and not
    // held back whatever the test process was started with, as a job that a
    // scheduler stops on its time limit. Once `stopWhen` holds (asked every
    // 10 ms while the child runs), the child is sent it, once.
    int stopSignal = 0;
    std::function<bool()> stopWhen;
    // Called with the child's pid before the child runs the program, so that
    // the test can have the signal sent at a moment of the run that polling
    // cannot catch (the database server sends it at a request).
    std::function<void(int pid)> started;
};

// Runs `path` with `args` (argv[0] is `path` itself) and waits for it to end,
// collecting both output streams without deadlocking on full pipes.
// Throws std::runtime_error when the process cannot be started at all (also
// when its own network cannot be made).
ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const ProgramOptions& options = {});

}  // namespace TESTSUPPORT

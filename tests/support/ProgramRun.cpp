/*
 * Runs a program in a forked child and collects what it writes. The child resets the stop signal,
 * optionally enters its own namespaces, wires the pipes to its standard streams, applies the
 * working folder, output file and limits, then waits on the `go` pipe before calling execve. The
 * parent calls `started`, releases the child, and reads the `status` pipe: end of file means
 * execve succeeded, while an errno value means startup failed. It then polls output and input
 * until both output pipes close or the deadline passes, and finally reaps the child.
 */
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "support/OwnNamespaces.h"

// The test process's own environment, which BuildEnvironment copies from.
extern char** environ;

namespace TESTSUPPORT {

namespace {

// Both ends are close-on-exec, so the executed program keeps only the descriptors that dup2 copied
// onto 0, 1 and 2. Close sets an end to -1, so closing it twice, or again in the destructor, does
// nothing.
class Pipe {
public:
    Pipe() {
        if (pipe2(fds_, O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("RunProgram: pipe failed: ") +
                                     std::strerror(errno));
        }
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int Read() const { return fds_[0]; }
    int Write() const { return fds_[1]; }
    void CloseRead() { Close(fds_[0]); }
    void CloseWrite() { Close(fds_[1]); }

private:
    static void Close(int& fd) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
    int fds_[2] = {-1, -1};
};

// An inherited variable is kept only if it is neither overridden nor unset. For example, with
// PATH=/bin inherited, environment {PATH: /x} and unset {PATH}, PATH is dropped both times and the
// child gets no PATH. An entry without '=' is matched on its whole text.
std::vector<std::string> BuildEnvironment(const ProgramOptions& options) {
    auto dropped = [&](const std::string& name) {
        return options.environment.count(name) != 0 ||
               std::find(options.unset.begin(), options.unset.end(), name) != options.unset.end();
    };
    std::vector<std::string> env;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        std::string text(*entry);
        if (!dropped(text.substr(0, text.find('=')))) {
            env.push_back(text);
        }
    }
    for (const auto& [name, value] : options.environment) {
        if (std::find(options.unset.begin(), options.unset.end(), name) == options.unset.end()) {
            env.push_back(name + "=" + value);
        }
    }
    return env;
}

// The pointers point into `texts`, so the strings must live, unresized, until execve. The trailing
// null ends the array as execve requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The child tells the parent why it could not run the program.
[[noreturn]] void FailStart(Pipe& status) {
    // errno is taken first because write may change it.
    int code = errno;
    (void)!write(status.Write(), &code, sizeof code);
    // The exit code is not what the parent reports; it throws on the errno bytes instead.
    _exit(127);
}

// Only async-signal-safe calls between fork and exec: the test process may
// run other threads (the database server's reader, for one).
[[noreturn]] void RunChild(const std::string& path, char** argv, char** envp,
                           const ProgramOptions& options, const IdMaps& ids, Pipe& in, Pipe& out,
                           Pipe& err, Pipe& status, Pipe& go) {
    const std::string& workDir = options.workDir;
    if (options.stopSignal != 0) {
        // Whatever the test process was started with (a shell's background
        // job ignores SIGINT), the child gets the signal as a job started
        // by a scheduler does.
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigaction(options.stopSignal, &byDefault, nullptr);
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, options.stopSignal);
        sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    }
    // Any failing step writes its errno to the parent and ends the child before the program runs.
    if ((options.ownNetwork && !EnterOwnNamespaces(ids, false)) ||
        dup2(in.Read(), STDIN_FILENO) < 0 || dup2(out.Write(), STDOUT_FILENO) < 0 ||
        dup2(err.Write(), STDERR_FILENO) < 0 || (!workDir.empty() && chdir(workDir.c_str()) != 0)) {
        FailStart(status);
    }
    if (!options.outputFile.empty()) {
        // Opened without O_CLOEXEC, but closed once dup2 has put it on standard output.
        const int file = open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || dup2(file, STDOUT_FILENO) < 0) {
            FailStart(status);
        }
        close(file);
    }
    for (const auto& [resource, value] : options.limits) {
        // The same value is used as both soft and hard limit, so the program cannot raise it
        // again.
        const rlimit limit{value, value};
        if (setrlimit(resource, &limit) != 0) {
            FailStart(status);
        }
    }
    // Until the parent has called `started` and closed its end.
    go.CloseWrite();
    char byte;
    // read returns only when data arrives or every write end is closed. That includes the child's
    // own copy, which is closed just above. EINTR retries.
    while (read(go.Read(), &byte, 1) < 0 && errno == EINTR) {
    }
    // On success the close-on-exec status pipe closes without a byte written.
    execve(path.c_str(), argv, envp);
    FailStart(status);
}

}  // namespace

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const ProgramOptions& options) {
    std::vector<std::string> argTexts{path};
    argTexts.insert(argTexts.end(), args.begin(), args.end());
    std::vector<char*> argv = Pointers(argTexts);
    std::vector<std::string> envTexts = BuildEnvironment(options);
    std::vector<char*> envp = Pointers(envTexts);

    const IdMaps ids;
    // The child runs before `started` returns; `go` holds it back until then.
    Pipe in, out, err, status, go;
    pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error(std::string("RunProgram: fork failed: ") + std::strerror(errno));
    }
    if (pid == 0) {
        RunChild(path, argv.data(), envp.data(), options, ids, in, out, err, status, go);
    }
    // The parent closes the child's ends so that end of file arrives when the child's copies
    // close.
    in.CloseRead();
    out.CloseWrite();
    err.CloseWrite();
    status.CloseWrite();
    go.CloseRead();
    if (options.started) {
        try {
            options.started(pid);
        } catch (...) {
            // SIGKILL ends the child even while it blocks on `go`, and waitpid reaps it before the
            // exception travels on.
            kill(pid, SIGKILL);
            go.CloseWrite();
            waitpid(pid, nullptr, 0);
            throw;
        }
    }
    go.CloseWrite();

    int startError = 0;
    ssize_t got;
    do {
        got = read(status.Read(), &startError, sizeof startError);
    } while (got < 0 && errno == EINTR);
    // Zero bytes read means execve closed the pipe; a full int means the child sent an errno.
    if (got == static_cast<ssize_t>(sizeof startError)) {
        waitpid(pid, nullptr, 0);
        throw std::runtime_error("RunProgram: cannot start " + path + ": " +
                                 std::strerror(startError));
    }

    // A child that exits without reading its input must not kill us.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    // Process-wide while feeding input, restored after the loop. A write to a closed pipe then
    // fails with EPIPE and only ends the feeding.
    sigaction(SIGPIPE, &ignore, &previous);

    ProgramResult result;
    std::size_t written = 0;
    // With nothing to feed, the child sees end of file at once.
    if (options.input.empty()) {
        in.CloseWrite();
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    bool outOpen = true, errOpen = true;
    bool stopSent = false;
    while (outOpen || errOpen) {
        pollfd fds[3];
        nfds_t count = 0;
        int outIndex = -1, errIndex = -1, inIndex = -1;
        if (outOpen) {
            outIndex = static_cast<int>(count);
            fds[count++] = {out.Read(), POLLIN, 0};
        }
        if (errOpen) {
            errIndex = static_cast<int>(count);
            fds[count++] = {err.Read(), POLLIN, 0};
        }
        if (in.Write() >= 0) {
            inIndex = static_cast<int>(count);
            fds[count++] = {in.Write(), POLLOUT, 0};
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        const bool stopPending = options.stopWhen && !stopSent;
        // The wait is capped at 10 ms while `stopWhen` is pending and at 1000 ms otherwise. For
        // example, with 5000 ms left and `stopWhen` set, poll waits at most 10 ms.
        int ready =
            poll(fds, count,
                 static_cast<int>(std::min<long long>(left.count(), stopPending ? 10 : 1000)));
        // Checked after every poll, whether or not a stream was ready.
        if (stopPending && options.stopWhen()) {
            kill(pid, options.stopSignal);
            stopSent = true;
        }
        if (ready < 0 && errno != EINTR) {
            kill(pid, SIGKILL);
            break;
        }
        if (ready <= 0) {
            continue;
        }
        char buffer[65536];
        // Reads at most once per turn. A hang-up sets revents too, so the read then returns 0 and
        // marks the stream closed. EINTR leaves it open for the next turn.
        auto drain = [&](int index, int fd, std::string& into, bool& open) {
            if (index < 0 || fds[index].revents == 0) {
                return;
            }
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) {
                into.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                open = false;
            }
        };
        drain(outIndex, out.Read(), result.out, outOpen);
        drain(errIndex, err.Read(), result.err, errOpen);
        // Partial writes advance `written`. The pipe closes when all input is sent or on an error
        // other than EINTR or EAGAIN.
        if (inIndex >= 0 && fds[inIndex].revents != 0) {
            ssize_t n =
                write(in.Write(), options.input.data() + written, options.input.size() - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            }
            if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == options.input.size()) {
                in.CloseWrite();
            }
        }
    }
    // Also reached when the loop ended by timeout or a poll failure with input still pending.
    in.CloseWrite();
    sigaction(SIGPIPE, &previous, nullptr);

    // The streams may close before the process ends; the deadline still holds.
    int wstatus = 0;
    for (;;) {
        // After a timeout the child has been sent SIGKILL, so a blocking wait is used. Otherwise
        // it is polled every 10 ms, and killed when the deadline passes.
        pid_t done = waitpid(pid, &wstatus, result.timedOut ? 0 : WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            break;
        }
        if (done == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid, SIGKILL);
                result.timedOut = true;
            } else {
                usleep(10000);
            }
        }
    }
    if (WIFEXITED(wstatus)) {
        result.exitCode = WEXITSTATUS(wstatus);
    } else if (WIFSIGNALED(wstatus)) {
        result.signal = WTERMSIG(wstatus);
    }
    return result;
}

}  // namespace TESTSUPPORT

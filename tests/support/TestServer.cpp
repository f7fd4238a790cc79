/*
 * Starts the test database server as a child process and talks to it over a socket pair that
 * becomes the child's stdin and stdout. Get builds the one TestServer on first use, and its
 * constructor blocks until the child prints "ready". Each public command is a one-line JSON
 * object, with its text escaped by JsonString, sent through Call. Call holds the mutex for the
 * whole exchange and reads the answer with ReadLine, whose leftover bytes wait in pending_ for the
 * next read. A refused, garbled or missing answer ends the current test through Fail.
 */
#include "support/TestServer.h"

#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

namespace TESTSUPPORT {

namespace {

// Run by absolute path with execl, so PATH plays no part.
const char* const kPython = "/usr/bin/python3";
// Generous: a Documents() call on a collection of many thousand documents
// must not be cut off on a loaded build machine.
const int kAnswerTimeoutMs = 120000;
// How long the constructor waits for the server's "ready" line.
const int kStartTimeoutMs = 60000;

// Set once inside Get and never freed; the exit handler registered there reads it after main
// returns.
TestServer* instance = nullptr;

// Turns text into a quoted JSON string literal, so that a collection name or a whole extended JSON
// document can travel as one string value of a control command. Bytes from 0x80 up pass unchanged,
// which keeps UTF-8 intact.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    // For example, the text a"b comes back as "a\"b", quotes included.
    return out + "\"";
}

// Records a nonfatal GoogleTest failure with the message, then throws, so the test body stops at
// the failing call even when it comes from a helper that returns a value.
[[noreturn]] void Fail(const std::string& message) {
    ADD_FAILURE() << message;
    throw std::runtime_error(message);
}

}  // namespace

// call_once makes the first construction safe when several test threads call Get at once; later
// calls return the same object.
TestServer& TestServer::Get() {
    static std::once_flag once;
    std::call_once(once, [] {
        instance = new TestServer();
        // Registered only after construction returned; a failed start exits from inside the
        // constructor, after it has killed its own child.
        std::atexit([] {
            // The server also ends when its end of the channel closes; the kill
            // covers a server that hangs in a request.
            if (instance->channel_ >= 0) ::close(instance->channel_);
            // Kill, then waitpid, so the child has ended and been reaped before the binary
            // finishes.
            if (instance->pid_ > 0) {
                ::kill(instance->pid_, SIGKILL);
                ::waitpid(instance->pid_, nullptr, 0);
            }
        });
    });
    return *instance;
}

TestServer::TestServer() {
    int channel[2];
    // SOCK_CLOEXEC on both ends keeps them out of any program executed later; the child's copies
    // on 0 and 1 are made inheritable below.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
        std::fprintf(stderr, "test database server: socketpair failed: %s\n", std::strerror(errno));
        std::exit(EXIT_FAILURE);
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        std::fprintf(stderr, "test database server: fork failed: %s\n", std::strerror(errno));
        std::exit(EXIT_FAILURE);
    }
    if (pid == 0) {
        // The channel becomes the server's stdin and stdout; dup2 clears
        // close-on-exec on the copies, fcntl on a descriptor that is already 0 or 1.
        for (int target : {0, 1}) {
            if (channel[1] == target) {
                ::fcntl(target, F_SETFD, 0);
            } else {
                ::dup2(channel[1], target);
            }
        }
        // The script path is fixed at compile time through this macro.
        const char* script = QX_TEST_SERVER_SCRIPT;
        ::execl(kPython, kPython, script, "--control", static_cast<char*>(nullptr));
        // Only async-signal-safe calls between fork and exec: the parent may run threads.
        static const char message[] = "test database server: cannot run /usr/bin/python3\n";
        // Exit status 127 is the shell's status for a command that could not be run; _exit skips
        // the atexit handlers and the stdio buffers copied from the parent.
        ssize_t ignored = ::write(2, message, sizeof message - 1);
        (void)ignored;
        ::_exit(127);
    }
    ::close(channel[1]);
    // With the child's end closed just above, the child holds the only copy, so when it dies recv
    // in ReadLine sees end of file instead of waiting out the timeout.
    pid_ = pid;
    channel_ = channel[0];

    std::string line;
    // A timeout, the child ending (python missing gives exit 127), or any first line other than
    // "ready" counts as a failed start; the server's own message went to the inherited stderr.
    if (!ReadLine(line, kStartTimeoutMs) || line != "ready") {
        std::fprintf(stderr,
                     "test database server did not start on %s:%d (see its message above)\n", kHost,
                     kPort);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // Exits the whole binary rather than failing one test, since no test can run without the
        // server.
        std::exit(EXIT_FAILURE);
    }
}

// Returns the next newline-terminated line without its newline. Bytes read past that newline stay
// in pending_ for the next call, so an answer that arrives in one recv is still split into its
// lines. The timeout holds per poll, not for the whole line: each chunk that arrives starts it
// again, and an interrupted poll or recv retries with the full timeout. Returns false on timeout,
// on a poll or recv error, or when the server closed its end; a partial line stays in pending_.
bool TestServer::ReadLine(std::string& line, int timeoutMs) {
    for (;;) {
        std::string::size_type end = pending_.find('\n');
        if (end != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return true;
        }
        pollfd waiting{channel_, POLLIN, 0};
        int ready = ::poll(&waiting, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[65536];
        ssize_t got = ::recv(channel_, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

// Holds the mutex from the send until the last answer line is read, so commands from several
// threads never interleave on the channel. The answer is "OK <n>" followed by n lines, or "ERR
// <text>"; for example "OK 2" makes it read and return two more lines.
std::vector<std::string> TestServer::Call(const std::string& commandJson) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string message = commandJson + "\n";
    std::size_t sent = 0;
    while (sent < message.size()) {
        // MSG_NOSIGNAL turns a send to a server that has gone into an EPIPE error, reported
        // through Fail, instead of a SIGPIPE that would kill the binary. A partial send loops on
        // the rest.
        ssize_t n = ::send(channel_, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail("test database server is gone (sending " + commandJson + ")");
        sent += static_cast<std::size_t>(n);
    }
    std::string head;
    if (!ReadLine(head, kAnswerTimeoutMs))
        Fail("test database server did not answer " + commandJson);
    // compare(0, 4, ...) is a prefix test; a line shorter than the prefix simply does not match.
    if (head.compare(0, 4, "ERR ") == 0)
        Fail("test database server refused " + commandJson + ": " + head.substr(4));
    if (head.compare(0, 3, "OK ") != 0) Fail("test database server answered garbage: " + head);
    // strtol stops at the first non-digit; a count it cannot read gives 0, and a count of 0 or
    // less returns an empty vector.
    long count = std::strtol(head.c_str() + 3, nullptr, 10);
    std::vector<std::string> lines;
    for (long i = 0; i < count; ++i) {
        std::string line;
        if (!ReadLine(line, kAnswerTimeoutMs))
            Fail("test database server broke off its answer to " + commandJson);
        lines.push_back(line);
    }
    return lines;
}

// For commands whose answer is a single value; an answer of zero or of several lines fails the
// test.
std::string TestServer::CallOne(const std::string& commandJson) {
    std::vector<std::string> lines = Call(commandJson);
    if (lines.size() != 1) Fail("test database server gave no value for " + commandJson);
    return lines.front();
}

void TestServer::Reset() { Call(R"({"cmd": "reset"})"); }

// The documents travel as one JSON string, not as embedded JSON: Seed("mailbox", "[{\"_id\": 1}]")
// sends {"cmd": "seed", "collection": "mailbox", "documents": "[{\"_id\": 1}]"}, and the server
// parses the inner text itself.
void TestServer::Seed(const std::string& collection, const std::string& extendedJsonArray) {
    Call(R"({"cmd": "seed", "collection": )" + JsonString(collection) + R"(, "documents": )" +
         JsonString(extendedJsonArray) + "}");
}

void TestServer::SeedFile(const std::string& path) {
    Call(R"({"cmd": "seedfile", "path": )" + JsonString(path) + "}");
}

std::string TestServer::Documents(const std::string& collection) {
    return CallOne(R"({"cmd": "documents", "collection": )" + JsonString(collection) + "}");
}

std::string TestServer::Document(const std::string& collection, const std::string& idExtendedJson) {
    return CallOne(R"({"cmd": "document", "collection": )" + JsonString(collection) +
                   R"(, "id": )" + JsonString(idExtendedJson) + "}");
}

std::string TestServer::Canonical(const std::string& extendedJson) {
    return CallOne(R"({"cmd": "canonical", "json": )" + JsonString(extendedJson) + "}");
}

// std::stoi throws std::invalid_argument when the answer line is not a number; that exception does
// not pass through Fail.
int TestServer::OpenConnections() { return std::stoi(CallOne(R"({"cmd": "open"})")); }

int TestServer::AcceptedConnections() { return std::stoi(CallOne(R"({"cmd": "accepted"})")); }

// The server does the waiting and answers with the count it last saw, so a timeout shows here as
// false, not as a failure or an exception.
bool TestServer::WaitForOpenConnections(int expected, int timeoutMs) {
    return std::stoi(CallOne(R"({"cmd": "open", "expect": )" + std::to_string(expected) +
                             R"(, "timeout": )" + std::to_string(timeoutMs) + "}")) == expected;
}

bool TestServer::WaitForAcceptedConnections(int expected, int timeoutMs) {
    return std::stoi(CallOne(R"({"cmd": "accepted", "expect": )" + std::to_string(expected) +
                             R"(, "timeout": )" + std::to_string(timeoutMs) + "}")) == expected;
}

std::vector<std::string> TestServer::Requests() { return Call(R"({"cmd": "requests"})"); }

void TestServer::StopListening() { Call(R"({"cmd": "stop"})"); }

void TestServer::StartListening() { Call(R"({"cmd": "start"})"); }

void TestServer::StopAccepting() { Call(R"({"cmd": "jam"})"); }

// Nothing here turns this off again; only Reset does.
void TestServer::RefuseLegacyOpcodes() { Call(R"({"cmd": "legacyrefused", "on": true})"); }

void TestServer::LoseCursorBeforeNextGetMore(const std::string& collection) {
    Call(R"({"cmd": "losecursor", "collection": )" + JsonString(collection) + "}");
}

void TestServer::FailNextQuery(const std::string& collection, const std::string& errorText,
                               int code, int pass) {
    Call(R"({"cmd": "failquery", "collection": )" + JsonString(collection) + R"(, "text": )" +
         JsonString(errorText) + R"(, "code": )" + std::to_string(code) + R"(, "pass": )" +
         std::to_string(pass) + "}");
}

void TestServer::FailNextGetMore(const std::string& collection, const std::string& errorText,
                                 int code) {
    Call(R"({"cmd": "failgetmore", "collection": )" + JsonString(collection) + R"(, "text": )" +
         JsonString(errorText) + R"(, "code": )" + std::to_string(code) + "}");
}

void TestServer::FailNextCommand(const std::string& collection, const std::string& errorText,
                                 int code) {
    Call(R"({"cmd": "failcommand", "collection": )" + JsonString(collection) + R"(, "text": )" +
         JsonString(errorText) + R"(, "code": )" + std::to_string(code) + "}");
}

void TestServer::AnswerNextCommandWith(const std::string& collection,
                                       const std::string& extendedJson) {
    Call(R"({"cmd": "answercommand", "collection": )" + JsonString(collection) +
         R"(, "document": )" + JsonString(extendedJson) + "}");
}

void TestServer::AnswerNextWithoutDocuments(const std::string& collection) {
    Call(R"({"cmd": "emptyreply", "collection": )" + JsonString(collection) + "}");
}

void TestServer::CloseConnectionMidReply(const std::string& collection) {
    Call(R"({"cmd": "cutreply", "collection": )" + JsonString(collection) + "}");
}

// Static and answered locally, without the server. It is true only when the process sees exactly
// one network interface, named "lo". if_nameindex returns an array ended by an entry with a null
// name, or null on failure, which gives false.
bool TestServer::SmallBuffersPossible() {
    // The network of the test's own holds its loopback only.
    struct if_nameindex* const interfaces = ::if_nameindex();
    if (interfaces == nullptr) {
        return false;
    }
    const bool loopbackOnly = interfaces[0].if_name != nullptr &&
                              std::string(interfaces[0].if_name) == "lo" &&
                              interfaces[1].if_name == nullptr;
    ::if_freenameindex(interfaces);
    return loopbackOnly;
}

void TestServer::SignalAtNextInsert(int pid, int signal) {
    Call(R"({"cmd": "signalatinsert", "pid": )" + std::to_string(pid) + R"(, "signal": )" +
         std::to_string(signal) + "}");
}

void TestServer::CloseConnectionMidInsert(int bytes) {
    Call(R"({"cmd": "cutinsert", "bytes": )" + std::to_string(bytes) + "}");
}

// std::to_string writes a double with six decimals, so 0.25 is sent as 0.250000, a valid JSON
// number; parts smaller than a microsecond are lost.
void TestServer::DelayReadingNextInsert(double seconds) {
    Call(R"({"cmd": "delayinsert", "seconds": )" + std::to_string(seconds) + "}");
}

void TestServer::ReadNextInsertSlowly(int bytes, double seconds) {
    Call(R"({"cmd": "slowinsert", "bytes": )" + std::to_string(bytes) + R"(, "seconds": )" +
         std::to_string(seconds) + "}");
}

void TestServer::DelayNextReply(const std::string& collection, double seconds) {
    Call(R"({"cmd": "delayreply", "collection": )" + JsonString(collection) + R"(, "seconds": )" +
         std::to_string(seconds) + "}");
}

void TestServer::TrickleNextReply(const std::string& collection, double seconds) {
    Call(R"({"cmd": "tricklereply", "collection": )" + JsonString(collection) + R"(, "seconds": )" +
         std::to_string(seconds) + "}");
}

void TestServer::MangleNextReply(const std::string& collection, const std::string& how, int pass) {
    Call(R"({"cmd": "manglereply", "collection": )" + JsonString(collection) + R"(, "how": )" +
         JsonString(how) + R"(, "pass": )" + std::to_string(pass) + "}");
}

void TestServer::NeverEndCursor(const std::string& collection) {
    Call(R"({"cmd": "endlesscursor", "collection": )" + JsonString(collection) + "}");
}

void TestServer::StallCursor(const std::string& collection, int batches) {
    Call(R"({"cmd": "stallcursor", "collection": )" + JsonString(collection) + R"(, "batches": )" +
         std::to_string(batches) + "}");
}

}  // namespace TESTSUPPORT

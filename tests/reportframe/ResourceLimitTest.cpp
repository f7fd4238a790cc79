// Each program run under a file-size limit (ulimit -f) or an address-space
// limit (ulimit -v), as a scheduler or a shell may start it, either gives
// its whole report or fails with exit code 1 and one line on standard
// error, leaving no file of its own and no mail task: never a death by a
// signal without a word.

#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/FolderFiles.h"
#include "support/ProgramRun.h"
#include "support/SendQueue.h"
#include "support/TempDir.h"
#include "support/TestHotel.h"
#include "support/TestServer.h"

namespace {

using TESTSUPPORT::ProgramResult;
using TESTSUPPORT::TestServer;

struct LimitedProgram {
    const char* name;
    const char* path;
    const char* collection;  // where its records are
};

const LimitedProgram kPrograms[] = {
    {"staytally", QX_STAYTALLY_PATH, "reportmbactivity"},
    {"relaytally", QX_RELAYTALLY_PATH, "mdsactivity"},
    {"dawntally", QX_DAWNTALLY_PATH, "wakeuplog"},
};

constexpr rlim_t kKiB = 1024;
constexpr rlim_t kMiB = 1024 * kKiB;

// The test hotel and `count` records of each program (for its mailbox 101)
// in the last hours; every run gets its own temp folder, machine root and
// (absent) registry file.
class ResourceLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Server().Reset();
        TESTSUPPORT::SeedTestHotel(Server());
        dir_.MakeDir("tmp");
        dir_.MakeDir("root");
        dir_.MakeDir("out");
    }

    static TestServer& Server() { return TestServer::Get(); }

    static void SeedRecords(int count) {
        std::string activities = "[", deliveries = "[", wakeups = "[";
        for (int i = 0; i < count; ++i) {
            char id[25];
            std::snprintf(id, sizeof id, "65f1%020x", i + 1);
            const std::string comma = i ? ", " : "";
            const std::string when = TESTSUPPORT::DbTimeAgo(60 + i);
            activities += comma + R"({"_id": {"$oid": ")" + id + R"("}, "timestamp": ")" + when +
                          R"(", "mailbox": "101", "activity": 1})";
            deliveries += comma + R"({"_id": "d)" + std::to_string(i) + R"(", "timestamp": ")" +
                          when + R"(", "activity": [{"activity": 1, "mailbox": "101", )" +
                          R"("timestamp": ")" + when + R"("}]})";
            wakeups += comma + R"({"_id": {"$oid": ")" + id + R"("}, "timestamp": ")" + when +
                       R"(", "wakeupid": "wu-)" + std::to_string(i) + R"(", "mailbox": "101"})";
        }
        Server().Seed("reportmbactivity", activities + "]");
        Server().Seed("mdsactivity", deliveries + "]");
        Server().Seed("wakeuplog", wakeups + "]");
    }

    ProgramResult Run(const LimitedProgram& program, const std::vector<std::string>& args,
                      int resource = RLIMIT_CORE, rlim_t limit = RLIM_INFINITY,
                      const std::string& outputFile = "") const {
        TESTSUPPORT::ProgramOptions options;
        options.environment["TMPDIR"] = dir_.Path() + "/tmp";
        options.environment["QUORIX_ROOT"] = dir_.Path() + "/root";
        options.environment["QUORIX_REGISTRY"] = dir_.File("registry.reg");
        options.limits.emplace_back(resource, limit);
        options.outputFile = outputFile;
        return TESTSUPPORT::RunProgram(program.path, args, options);
    }

    // Exit 1 with one line that begins with `begin` and ends with `end`,
    // no file of the run in the temp folder or beside -file, no new mail
    // task and no sender woken.
    void ExpectCleanFailure(const ProgramResult& run, const std::string& begin,
                            const std::string& end, const std::string& tasksBefore,
                            const TESTSUPPORT::SendQueue& queue, int wokenBefore) {
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.rfind(begin, 0), 0u) << run.err;
        EXPECT_TRUE(run.err.size() >= end.size() &&
                    run.err.compare(run.err.size() - end.size(), end.size(), end) == 0)
            << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_EQ(TESTSUPPORT::FilesIn(dir_.Path() + "/tmp"), std::vector<std::string>{});
        EXPECT_EQ(TESTSUPPORT::FilesIn(dir_.Path() + "/out"), std::vector<std::string>{});
        EXPECT_EQ(Server().Documents("taskspostwick"), tasksBefore);
        EXPECT_EQ(queue.Count(), wokenBefore);
    }

    TESTSUPPORT::TempDir dir_;
};

// The runs under an address-space limit. The sanitizers map terabytes of
// shadow memory, which no such limit allows.
class AddressSpaceLimitTest : public ResourceLimitTest {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "the sanitizers cannot run under an address-space limit";
#endif
        ResourceLimitTest::SetUp();
    }
};

// A report larger than the file-size limit: the write that would pass it
// fails, in every output, as any failed write does.
TEST_F(ResourceLimitTest, ReportPastTheFileSizeLimitFailsWithItsLine) {
    SeedRecords(200);
    const rlim_t limit = 4 * kKiB;
    const TESTSUPPORT::SendQueue queue;
    const std::string tasksBefore = Server().Documents("taskspostwick");
    const std::string file = dir_.Path() + "/out/report.csv";
    for (const LimitedProgram& program : kPrograms) {
        const std::string name = program.name;
        ASSERT_GT(Run(program, {}).out.size(), 2 * limit) << name;
        const struct Case {
            const char* mode;
            std::vector<std::string> args;
            std::string consoleFile;
            std::string begin;
        } cases[] = {
            {"console",
             {},
             dir_.Path() + "/console.csv",
             name + ": cannot write the report to standard output: "},
            {"-file", {"~file", file}, "", name + ": cannot write report file " + file + ": "},
            {"-email",
             {"-email", "desk@hotel.example"},
             "",
             name + ": cannot write report file " + dir_.Path() + "/tmp/"},
            {"-email -file",
             {"-email", "desk@hotel.example", "~file", file},
             "",
             name + ": cannot write report file " + file + ": "},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(name + " " + c.mode);
            const ProgramResult run = Run(program, c.args, RLIMIT_FSIZE, limit, c.consoleFile);
            ExpectCleanFailure(run, c.begin, "File too large\n", tasksBefore, queue, 0);
        }
    }
}

TEST_F(AddressSpaceLimitTest, UsageUnderASmallAddressSpace) {
    for (const LimitedProgram& program : kPrograms) {
        const ProgramResult whole = Run(program, {"-?"});
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        for (const rlim_t limit : {52 * kMiB, 64 * kMiB, 80 * kMiB, 96 * kMiB, 128 * kMiB}) {
            SCOPED_TRACE(std::string(program.name) + " " + std::to_string(limit / kKiB) + " KiB");
            const ProgramResult run = Run(program, {"-?"}, RLIMIT_AS, limit);
            EXPECT_EQ(run.signal, 0);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out, whole.out);
            EXPECT_EQ(run.err, "");
        }
    }
}

// Below some 48 MiB the libraries' own start-up, before main, cannot get
// its memory; below some 15 MiB the dynamic loader cannot map them and
// says so itself (exit code 127).
TEST_F(AddressSpaceLimitTest, StartUpOutOfMemoryFailsWithItsLine) {
    SeedRecords(20);
    const TESTSUPPORT::SendQueue queue;
    const std::string tasksBefore = Server().Documents("taskspostwick");
    const std::vector<std::string> args = {"-email", "desk@hotel.example", "~file",
                                           dir_.Path() + "/out/report.csv"};
    for (const LimitedProgram& program : kPrograms) {
        for (const rlim_t limit : {18 * kMiB, 24 * kMiB, 32 * kMiB, 40 * kMiB}) {
            SCOPED_TRACE(std::string(program.name) + " " + std::to_string(limit / kKiB) + " KiB");
            const std::string line = std::string(program.name) +
                                     ": out of memory: the run's address space is limited to " +
                                     std::to_string(limit / kKiB) + " KiB (ulimit -v)\n";
            ExpectCleanFailure(Run(program, args, RLIMIT_AS, limit), line, line, tasksBefore, queue,
                               0);
        }
    }
}

// The demo's hotel, as the generators write it: each report whole in 64 MiB
// and in every larger address space. A thread that takes memory takes a heap
// segment of 32 MiB: the trace writer's, had when it fits and failing when
// it does not, made the report fail between some 80 and 115 MiB alone.
TEST_F(AddressSpaceLimitTest, SampleHotelReportsWholeFrom64MiBUp) {
    const std::string data = std::string(QX_SOURCE_DIR) + "/tests/data/";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {data + "make-sample-hotel.py", "--out", dir_.File("hotel.json")},
             {data + "make-sample-deliveries.py", "--hotel", dir_.File("hotel.json"), "--out",
              dir_.File("deliveries.json")},
             {data + "make-sample-wakeups.py", "--hotel", dir_.File("hotel.json"), "--out",
              dir_.File("wakeups.json")}}) {
        const ProgramResult made = TESTSUPPORT::RunProgram("/usr/bin/python3", args);
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    Server().Reset();
    for (const char* seed : {"hotel.json", "deliveries.json", "wakeups.json"}) {
        Server().SeedFile(dir_.File(seed));
    }
    for (const LimitedProgram& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const ProgramResult whole = Run(program, {});
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        ASSERT_GT(whole.out.size(), 1000u);
        for (rlim_t limit = 64 * kMiB; limit <= 160 * kMiB; limit += 8 * kMiB) {
            SCOPED_TRACE(std::to_string(limit / kKiB) + " KiB");
            const ProgramResult run = Run(program, {}, RLIMIT_AS, limit);
            EXPECT_EQ(run.signal, 0);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_TRUE(run.out == whole.out) << "the report differs from the unlimited run's";
        }
    }
}

// Guest activity records of some kilobytes each, more of them than the
// limit holds: the run runs out while it reads them.
TEST_F(AddressSpaceLimitTest, MemoryThatRunsOutMidRunFailsWithItsLine) {
    SeedRecords(6000);
    const TESTSUPPORT::SendQueue queue;
    const std::string file = dir_.Path() + "/out/report.csv";
    const std::vector<std::string> args = {"-email", "desk@hotel.example", "~file", file};
    const ProgramResult whole = Run(kPrograms[0], args);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    // The report and the mail body it left are the task's.
    ASSERT_EQ(std::remove(file.c_str()), 0);
    for (const std::string& body : TESTSUPPORT::FilesIn(dir_.Path() + "/tmp")) {
        ASSERT_EQ(std::remove((dir_.Path() + "/tmp/" + body).c_str()), 0);
    }
    const std::string tasksBefore = Server().Documents("taskspostwick");

    const ProgramResult run = Run(kPrograms[0], args, RLIMIT_AS, 64 * kMiB);
    ExpectCleanFailure(run,
                       "staytally: out of memory: the run's address space is limited to 65536 KiB "
                       "(ulimit -v)\n",
                       "", tasksBefore, queue, 1);
}

// Memory that runs out while the task's check is read, after its insert
// went out whole: the task may be stored, so its report and mail body stay,
// and the line says so as for any check that failed.
TEST_F(AddressSpaceLimitTest, MemoryThatRunsOutOnTheMailTaskCheckKeepsTheTaskFiles) {
    SeedRecords(20);
    const TESTSUPPORT::SendQueue queue;
    const std::string file = dir_.Path() + "/out/report.csv";
    const std::string tasksBefore = Server().Documents("taskspostwick");
    // An error text, and the reply that holds it, larger than the address
    // space the run has left.
    Server().FailNextCommand("$cmd", std::string(15 * kMiB, 'x'), 100);
    const ProgramResult run =
        Run(kPrograms[0], {"-email", "desk@hotel.example", "~file", file}, RLIMIT_AS, 64 * kMiB);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "staytally: cannot store the mail task: out of memory: the run's address space is "
              "limited to 65536 KiB (ulimit -v); the task may have been stored (its report " +
                  file + " stays; the mail sender was not woken)\n");
    EXPECT_EQ(TESTSUPPORT::FilesIn(dir_.Path() + "/out"), std::vector<std::string>{"report.csv"});
    EXPECT_EQ(TESTSUPPORT::FilesIn(dir_.Path() + "/tmp").size(), 1u) << "the mail body";
    EXPECT_NE(Server().Documents("taskspostwick"), tasksBefore);
    EXPECT_EQ(queue.Count(), 0);
}

}  // namespace

// A run stopped by SIGTERM, SIGINT or SIGHUP removes the files it made and
// has not handed over, then ends by that signal. Each case runs in a forked
// child: the handlers and the list belong to the process.

#include "platform/RunFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FileDescriptor.h"
#include "platform/WritableFile.h"
#include "support/FolderFiles.h"
#include "support/ForkedChild.h"
#include "support/TempDir.h"

namespace {

using TESTSUPPORT::FilesIn;
using TESTSUPPORT::ForkedChild;

const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Lists and drops files of one folder, which stays open while they are
// listed, as a run's files' folders do.
class FolderList {
public:
    explicit FolderList(const std::string& folder)
        : folder_(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

    void Add(const std::string& name) {
        const PLATFORM::StopSignalsHeld held;
        PLATFORM::AddRunFile(folder_.Get(), name);
    }
    void Drop(const std::string& name) { PLATFORM::DropRunFile(folder_.Get(), name); }

private:
    PLATFORM::FileDescriptor folder_;
};

// Runs body in a child that then raises `signal`; the signal that ended the
// child (0 when it lived on to exit).
int StopAfter(int signal, const std::function<void()>& body) {
    ForkedChild child([&](ForkedChild&) {
        body();
        ::raise(signal);
        return 0;
    });
    child.Join();
    return child.EndSignal();
}

// Listed files go (the file beside a report being replaced and a temp file
// among them), dropped and kept ones stay, whatever was listed and
// dropped before (the list is reused, it never fills up).
TEST(RunFilesTest, AStopRemovesTheListedFilesAndEndsByTheSignal) {
    for (const int signal : kStopSignals) {
        TESTSUPPORT::TempDir dir;
        dir.Write("GA1.csv", "half a report");
        dir.Write("kept.csv", "a kept report");
        const std::string replaced = dir.Write("daily.csv", "yesterday's report");
        const int ended = StopAfter(signal, [&] {
            PLATFORM::RemoveRunFilesWhenStopped();
            static FolderList list(dir.Path());  // open until the stop
            for (int i = 0; i < 100; ++i) {
                list.Add("earlier" + std::to_string(i));
                list.Drop("earlier" + std::to_string(i));
            }
            list.Add("GA1.csv");
            list.Add("GA1.csv");
            list.Add("kept.csv");
            list.Drop("kept.csv");
            static PLATFORM::WritableFile beside;  // never put in place
            ASSERT_TRUE(beside.OpenReplacement(replaced).IsOk());
            ASSERT_TRUE(beside.Append("new report").IsOk());
            static PLATFORM::WritableFile body;
            ASSERT_TRUE(body.OpenUnique(dir.Path() + "/", "gr", ".tmp").IsOk());
            static PLATFORM::WritableFile made;
            ASSERT_TRUE(made.Open(dir.File("GA2.csv"),
                                  PLATFORM::WritableFile::kCreate |
                                      PLATFORM::WritableFile::kExclusive |
                                      PLATFORM::WritableFile::kRunFile,
                                  0600)
                            .IsOk());
        });
        EXPECT_EQ(ended, signal);
        EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"daily.csv", "kept.csv"}))
            << "signal " << signal;
        EXPECT_EQ(dir.Read("daily.csv"), "yesterday's report");
    }
}

// A dropped file frees its place in the list before the report's: the stop
// still finds the report listed after it.
TEST(RunFilesTest, AStopFindsTheFilesListedAfterADroppedOne) {
    TESTSUPPORT::TempDir dir;
    dir.Write("gr1.tmp", "a body kept");
    dir.Write("GA1.csv", "half a report");
    const int ended = StopAfter(SIGTERM, [&] {
        PLATFORM::RemoveRunFilesWhenStopped();
        static FolderList list(dir.Path());  // open until the stop
        list.Add("gr1.tmp");
        list.Add("GA1.csv");
        list.Drop("gr1.tmp");
    });
    EXPECT_EQ(ended, SIGTERM);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"gr1.tmp"});
}

// A file the list could not hold would stay after a stop: none is made, and
// the failure says why.
TEST(RunFilesTest, AFullListMakesNoFile) {
    TESTSUPPORT::TempDir dir;
    const std::string replaced = dir.Write("daily.csv", "yesterday's report");
    ForkedChild child([&](ForkedChild&) {
        FolderList list(dir.Path());
        for (int i = 0; i < 16; ++i) {
            list.Add("listed" + std::to_string(i));
        }
        const std::string full =
            "the run already has 16 files it would have to remove when stopped";
        PLATFORM::WritableFile made;
        PLATFORM::WritableFile body;
        PLATFORM::WritableFile beside;
        const int kinds = PLATFORM::WritableFile::kCreate | PLATFORM::WritableFile::kExclusive |
                          PLATFORM::WritableFile::kRunFile;
        return (made.Open(dir.File("GA1.csv"), kinds, 0600).Message() != full ? 1 : 0) |
               (body.OpenUnique(dir.Path() + "/", "gr", ".tmp").Message() != full ? 2 : 0) |
               (beside.OpenReplacement(replaced).Message() != full ? 4 : 0);
    });
    EXPECT_EQ(child.Join(), 0);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"daily.csv"});
}

TEST(RunFilesTest, HandedOverFilesStay) {
    TESTSUPPORT::TempDir dir;
    dir.Write("GA1.csv", "report");
    dir.Write("gr1.tmp", "body");
    const int ended = StopAfter(SIGTERM, [&] {
        PLATFORM::RemoveRunFilesWhenStopped();
        FolderList list(dir.Path());
        list.Add("GA1.csv");
        list.Add("gr1.tmp");
        PLATFORM::HandOverRunFiles();
    });
    EXPECT_EQ(ended, SIGTERM);
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"GA1.csv", "gr1.tmp"}));
}

// nohup starts a job with SIGHUP ignored, a shell starts a background job
// with SIGINT ignored: the run must not be stopped by them after all.
TEST(RunFilesTest, ASignalIgnoredAtTheStartStaysIgnored) {
    for (const int signal : {SIGHUP, SIGINT}) {
        TESTSUPPORT::TempDir dir;
        dir.Write("GA1.csv", "report");
        const int ended = StopAfter(signal, [&] {
            ::signal(signal, SIG_IGN);
            PLATFORM::RemoveRunFilesWhenStopped();
            FolderList(dir.Path()).Add("GA1.csv");
        });
        EXPECT_EQ(ended, 0) << "signal " << signal;
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"GA1.csv"});
    }
}

// A stop that comes while a file is being made waits until it is listed.
TEST(RunFilesTest, AStopWhileAFileIsMadeFindsItListed) {
    TESTSUPPORT::TempDir dir;
    const int ended = StopAfter(SIGTERM, [&] {
        PLATFORM::RemoveRunFilesWhenStopped();
        FolderList list(dir.Path());
        const PLATFORM::StopSignalsHeld held;
        ::raise(SIGTERM);
        dir.Write("GA1.csv", "report");
        list.Add("GA1.csv");
    });
    EXPECT_EQ(ended, SIGTERM);
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

// A stop sent to the process while the run holds it back goes to another
// thread (the trace writer's, in the programs): it must still wait until
// the file being made is listed.
TEST(RunFilesTest, AStopThatReachesAnotherThreadWaitsForTheList) {
    TESTSUPPORT::TempDir dir;
    const int ended = StopAfter(SIGTERM, [&] {
        PLATFORM::RemoveRunFilesWhenStopped();
        std::thread([] {
            for (;;) {
                ::pause();
            }
        }).detach();
        FolderList list(dir.Path());
        const PLATFORM::StopSignalsHeld held;
        dir.Write("GA1.csv", "report");
        ::kill(::getpid(), SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        list.Add("GA1.csv");
    });
    EXPECT_EQ(ended, SIGTERM);
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

}  // namespace

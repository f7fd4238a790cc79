/*
 * Tests the Semaphore wrapper through its handle: counted releases capped at 200, timed waits
 * measured on the steady clock, named semaphores shared between processes under their POSIX names,
 * and refusal of whatever non-semaphore object lies under a name. Create with an empty name gives
 * a working handle, while Open of an empty name fails. NamedSemaphoreTest gives each test a name
 * built from the process id and the test's name, and TearDown unlinks it, because a named
 * semaphore outlives the test process. PosixName lets tests reach the same object with the raw
 * sem_* calls and remove it.
 */
#include "runtime/Semaphore.h"

#include <fcntl.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "WallClockStep.h"
#include "platform/KernelObjectName.h"
#include "runtime/Mutex.h"
#include "support/ForkedChild.h"

namespace {

using PLATFORM::WaitResult;
using SEMAPHORE::Semaphore;

// A later test expects a plain name to come out as "/" followed by the name, which is the form
// sem_open and sem_unlink take.
std::string PosixName(const std::string& name) {
    return PLATFORM::PosixObjectName(PLATFORM::kGlobalNamePrefix + name);
}

// Named semaphores outlive their processes: every test removes its own.
class NamedSemaphoreTest : public ::testing::Test {
protected:
    // The result is ignored: a test that never created its semaphore leaves nothing to unlink.
    void TearDown() override { sem_unlink(PosixName(name_).c_str()); }
    // The process id keeps concurrent runs apart, and the test name keeps tests apart, so a name
    // left behind by another run or test is never reused.
    const std::string name_ = "qxtrace-test-" + std::to_string(getpid()) + "-" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

// A failed Open must leave no handle behind, which is checked after both failures.
TEST(SemaphoreTest, OpenOfAnEmptyOrUnknownNameFails) {
    Semaphore semaphore;
    EXPECT_FALSE(semaphore.Open("").IsOk());
    EXPECT_FALSE(semaphore.Open("qxtrace-test-never-created-" + std::to_string(getpid())).IsOk());
    EXPECT_EQ(semaphore.Handle(), nullptr);
}

// Release(n) is all or nothing. At 150, Release(51) would reach 201 and fails, while Release(50)
// reaches exactly 200 and succeeds.
TEST(SemaphoreTest, CountStartsAtZeroAndStopsAt200) {
    Semaphore semaphore;
    ASSERT_TRUE(semaphore.Create(""));
    auto* handle = semaphore.Handle();
    ASSERT_NE(handle, nullptr);
    // Wait(0) only polls, so a fresh count of zero gives TimedOut at once.
    EXPECT_EQ(handle->Wait(0), WaitResult::TimedOut);

    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(handle->Release(1).IsOk()) << "release " << i + 1;
    }
    EXPECT_EQ(handle->Release(1).Message(), "its count is at its maximum of 200");
    EXPECT_FALSE(handle->Release(1).IsOk());
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(handle->Wait(0), WaitResult::Signaled) << "wait " << i + 1;
    }
    // All 200 waits succeed and the next one times out, so the two refused releases left the count
    // at 200.
    EXPECT_EQ(handle->Wait(0), WaitResult::TimedOut) << "the failed releases added nothing";

    ASSERT_TRUE(handle->Release(150).IsOk());
    EXPECT_FALSE(handle->Release(51).IsOk()) << "all or nothing";
    EXPECT_TRUE(handle->Release(50).IsOk());
}

TEST(SemaphoreTest, TimedWaitLastsAboutItsTime) {
    Semaphore semaphore;
    ASSERT_TRUE(semaphore.Create(""));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(semaphore.Handle()->Wait(50), WaitResult::TimedOut);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The 45 ms floor allows for clock granularity; the one-second ceiling only catches a wait
    // that went far past its length.
    EXPECT_GE(waited, std::chrono::milliseconds(45));
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
}

TEST(SemaphoreTest, TimedWaitKeepsItsLengthWhenTheWallClockSteps) {
    Semaphore semaphore;
    ASSERT_TRUE(semaphore.Create(""));
    // The wall clock is stepped an hour forward, then an hour back. In either direction, a
    // deadline kept on the wall clock would make the 300 ms wait far longer or far shorter.
    for (const time_t step : {3600, -3600}) {
        WallClockStep wallClock(step);
        const auto start = std::chrono::steady_clock::now();
        auto waiter = std::async(std::launch::async, [&] { return semaphore.Handle()->Wait(300); });
        // A wait that the step stretched is ended by a release, not by the test's time limit.
        if (waiter.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
            ASSERT_TRUE(semaphore.Handle()->Release(1).IsOk());
        }
        // If the release at three seconds was needed, this wait returns Signaled and the check
        // fails, so a stretched wait shows up as a failure rather than a hang.
        EXPECT_EQ(waiter.get(), WaitResult::TimedOut) << "step " << step;
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, std::chrono::milliseconds(250)) << "step " << step;
        EXPECT_LT(waited, std::chrono::milliseconds(2500)) << "step " << step;
    }
}

// The child's return codes 1 to 4 name the step that failed. Its second Create takes one of the
// two releases, so the parent gets exactly one: 2 - 1 - 1 = 0, and the last Wait(0) times out.
TEST_F(NamedSemaphoreTest, CreateAndOpenFromTwoProcesses) {
    Semaphore created;
    ASSERT_TRUE(created.Create(name_));

    TESTSUPPORT::ForkedChild child([this](TESTSUPPORT::ForkedChild&) {
        Semaphore opened;
        if (!opened.Open(name_).IsOk()) return 1;
        if (!opened.Handle()->Release(2).IsOk()) return 2;
        Semaphore again;
        if (!again.Create(name_)) return 3;  // opens the existing one, count kept
        return again.Handle()->Wait(0) == WaitResult::Signaled ? 0 : 4;
    });
    EXPECT_EQ(child.Join(), 0);
    EXPECT_EQ(created.Handle()->Wait(2000), WaitResult::Signaled);
    EXPECT_EQ(created.Handle()->Wait(0), WaitResult::TimedOut);
}

// The cap is checked from a second handle. The count is then read straight from the POSIX object,
// so the refused release provably added nothing.
TEST_F(NamedSemaphoreTest, ReleasePast200FailsForANamedSemaphore) {
    Semaphore semaphore;
    ASSERT_TRUE(semaphore.Create(name_));
    ASSERT_TRUE(semaphore.Handle()->Release(200).IsOk());
    Semaphore opened;
    ASSERT_TRUE(opened.Open(name_).IsOk());
    EXPECT_FALSE(opened.Handle()->Release(1).IsOk());
    int count = 0;
    sem_t* direct = sem_open(PosixName(name_).c_str(), 0);
    ASSERT_NE(direct, SEM_FAILED);
    // The return value is not checked; a failed read would leave count at 0 and fail the
    // comparison.
    sem_getvalue(direct, &count);
    sem_close(direct);
    EXPECT_EQ(count, 200);
}

TEST_F(NamedSemaphoreTest, APlainNameIsTheSamePosixSemaphore) {
    // Other programs open the mail queue semaphore as "/" + its name.
    EXPECT_EQ(PosixName("POSTWICK_SEND_QUEUE"), "/POSTWICK_SEND_QUEUE");
    // O_EXCL makes sure the raw sem_open created this object, so Open below can only have found it
    // under the plain name.
    sem_t* direct = sem_open(("/" + name_).c_str(), O_CREAT | O_EXCL, 0600, 0);
    ASSERT_NE(direct, SEM_FAILED);
    Semaphore opened;
    ASSERT_TRUE(opened.Open(name_).IsOk());
    ASSERT_TRUE(opened.Handle()->Release(1).IsOk());
    EXPECT_EQ(sem_trywait(direct), 0);
    sem_close(direct);
}

TEST_F(NamedSemaphoreTest, NamesWithAwkwardCharactersAreDistinctObjects) {
    // The names hold a slash, an escaped slash, a backslash, a blank and an embedded NUL. Each one
    // gets a count of its index plus one, so any two names that shared an object would show a
    // wrong count when drained.
    const std::string names[] = {name_ + "/a", name_ + "%2Fa", name_ + "\\a", name_ + " a",
                                 name_ + std::string("\0a", 2)};
    Semaphore semaphores[5];
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(semaphores[i].Create(names[i])) << i;
        ASSERT_TRUE(semaphores[i].Handle()->Release(static_cast<std::uint32_t>(i + 1)).IsOk());
    }
    for (int i = 0; i < 5; ++i) {
        Semaphore opened;
        ASSERT_TRUE(opened.Open(names[i]).IsOk()) << i;
        for (int n = 0; n <= i; ++n) {
            EXPECT_EQ(opened.Handle()->Wait(0), WaitResult::Signaled) << i;
        }
        EXPECT_EQ(opened.Handle()->Wait(0), WaitResult::TimedOut) << "only its own count: " << i;
        // TearDown removes only name_, so these extra names are unlinked here.
        sem_unlink(PosixName(names[i]).c_str());
    }
}

// What lies under a semaphore's name may be anything a local user left
// there; none of it is mapped, and Open tells it apart from no semaphore.
TEST_F(NamedSemaphoreTest, AnObjectThatIsNoSemaphoreIsRefusedUnmapped) {
    Semaphore missing;
    // ENOENT for a missing name and EINVAL for an empty one let a caller tell the two failures
    // apart.
    EXPECT_EQ(missing.Open(name_).Code(), ENOENT);
    EXPECT_EQ(missing.Open("").Code(), EINVAL);

    // This is the file where the test plants each object in place of the semaphore.
    const std::string file = "/dev/shm/sem." + PosixName(name_).substr(1);
    const std::string decoy = file + "-decoy";
    const struct {
        const char* what;
        std::function<bool()> plant;
    } cases[] = {
        {"zero-length file",
         [&] { return ::close(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666)) == 0; }},
        {"short file",
         [&] {
             const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
             const bool written = ::write(fd, "sem", 3) == 3;
             return ::close(fd) == 0 && written;
         }},
        {"folder", [&] { return ::mkdir(file.c_str(), 0777) == 0; }},
        {"link to a semaphore",
         [&] {
             Semaphore real;
             return real.Create(name_ + "-decoy") && ::symlink(decoy.c_str(), file.c_str()) == 0;
         }},
    };
    // After each case, the planted object is removed with both unlink and rmdir; whichever call
    // does not fit the object's kind fails and is ignored.
    for (const auto& c : cases) {
        ASSERT_TRUE(c.plant()) << c.what;
        Semaphore opened;
        const PLATFORM::Status refused = opened.Open(name_);
        EXPECT_EQ(refused.Code(), EINVAL) << c.what;
        EXPECT_EQ(refused.Message(), "it is damaged (not a semaphore)") << c.what;
        EXPECT_EQ(opened.Handle(), nullptr) << c.what;
        Semaphore created;
        EXPECT_FALSE(created.Create(name_)) << c.what << ": not taken as the existing semaphore";
        ::unlink(file.c_str());
        ::rmdir(file.c_str());
        ::unlink(decoy.c_str());
    }

    // Once the planted objects are gone, a real semaphore under the same name opens, so the
    // refusals came from the objects and not from the name.
    Semaphore real;
    ASSERT_TRUE(real.Create(name_));
    Semaphore opened;
    EXPECT_TRUE(opened.Open(name_).IsOk());
}

// A semaphore's file is open to every user: what another process does to it
// after it was opened makes a release fail with the reason, never end the
// process (a mapping cut short raises SIGBUS where it is touched).
TEST_F(NamedSemaphoreTest, ReleaseOnAnObjectSpoiltAfterItsOpenFailsWithTheReason) {
    // Overwriting the sem_t bytes must give EINVAL; truncating the file to zero must give EFAULT
    // instead of a SIGBUS on the cut-short mapping.
    const std::string file = "/dev/shm/sem." + PosixName(name_).substr(1);
    const struct {
        const char* what;
        std::function<void()> spoil;
        int error;
    } cases[] = {
        {"filled with 0xff bytes",
         [&] {
             const std::string bytes(sizeof(sem_t), '\xff');
             const int fd = ::open(file.c_str(), O_WRONLY);
             ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
             ::close(fd);
         },
         EINVAL},
        {"cut short", [&] { ASSERT_EQ(::truncate(file.c_str(), 0), 0); }, EFAULT},
    };
    // The SIGBUS disposition is recorded before the cases so it can be compared with the one
    // afterwards.
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGBUS, nullptr, &before), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's spoilt object is unlinked first, so Create makes a new semaphore
        // instead of opening the spoilt one.
        sem_unlink(PosixName(name_).c_str());
        Semaphore created;
        ASSERT_TRUE(created.Create(name_));
        Semaphore opened;
        ASSERT_TRUE(opened.Open(name_).IsOk());
        // The spoiling comes after Open, so the handle has already mapped the object that is now
        // changed.
        c.spoil();
        EXPECT_EQ(opened.Handle()->Release(1).Code(), c.error);
    }
    // The guard is gone again: the process's own SIGBUS handling is as before.
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGBUS, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// The mutex is created and acquired at once under the semaphore's name, so the two kinds of object
// do not share that name.
TEST_F(NamedSemaphoreTest, AMutexAndASemaphoreOfOneNameDoNotMeet) {
    Semaphore semaphore;
    ASSERT_TRUE(semaphore.Create(name_));
    SEMAPHORE::Mutex mutex;
    EXPECT_TRUE(mutex.Create(name_, false)) << "create only: no mutex of that name exists";
    EXPECT_EQ(mutex.Lock(0), SEMAPHORE::Mutex::Acquired);
    mutex.Unlock();
}

}  // namespace

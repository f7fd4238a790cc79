/*
 * Checks how a PostwickPost mail task is written to the mail sender's task collection, and how the
 * sender is woken afterwards. Each test builds a post, sets fields through FromString or Set, then
 * calls Write, or Store followed by WakeSender, against the fixture's server. The stored document
 * is read back with StoredTasks, and its element names and BSON types are compared with
 * kTaskFields plus the mail fields that were changed. Waking goes through the named semaphore
 * POSTWICK_SEND_QUEUE. The tests read its count with SendQueue, or put files of their own under
 * its name to see what Write and WakeSender report.
 */
#include "dbaccess/PostwickPost.h"

#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <Poco/MongoDB/Connection.h>
#include <Poco/MongoDB/Cursor.h>
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "StoredTasks.h"
#include "runtime/DateTime.h"
#include "runtime/TimeText.h"
#include "support/SendQueue.h"

namespace {

// Collection that Write and Store insert into; every StoredTasks call in these tests reads it
// back.
const char kTasks[] = "taskspostwick";  // the mail sender's queue

using Layout = std::vector<std::pair<std::string, int>>;

// Element names and BSON type codes, in stored order.
Layout LayoutOf(const Poco::MongoDB::Document& document) {
    // Comparing two layouts checks the order of the elements as well as each element's type, so a
    // field written out of place fails the test.
    std::vector<std::string> names;
    document.elementNames(names);
    Layout layout;
    for (const std::string& name : names) {
        layout.emplace_back(name, document.get(name)->type());
    }
    return layout;
}

// Every stored task begins with these fields, in this order, whichever mail fields are set. Per
// BSON, 7 is an ObjectId, 16 a 32-bit integer and 2 a string. Tests append the changed mail fields
// after them, each as a string.
const Layout kTaskFields = {
    {"_id", 7},      {"priority", 16},   {"scheduled", 2}, {"taskref", 2},   {"tasktype", 16},
    {"retries", 16}, {"maxretries", 16}, {"mailbox", 2},   {"interval", 16}, {"start", 2},
    {"end", 2},      {"expire", 2},      {"created", 2},   {"data", 2},
};

// The before/after bounds below compare these timestamps as plain strings, which relies on the
// database format sorting the same way as time.
std::string NowText() { return FormatDbTimestamp(DateTime::Now()); }

class PostwickPostTest : public DbFixture {};

// One report task per case, each written to an emptied server. The cases differ only in
// autodelete: unset, set to true, or set to false. Only a true autodelete appears in the stored
// document, so setting it to false counts the same as leaving it unset.
TEST_F(PostwickPostTest, ReportMailTaskAsStored) {
    struct Case {
        const char* what;
        bool setAutodelete;
        bool autodelete;
        // Listed by name in alphabetical order, which is the order they are expected in after the
        // task fields.
        std::vector<std::string> mailFields;  // after the task fields
    } const cases[] = {
        {"report file made by the program",
         true,
         true,
         {"autodelete", "bodypath", "emailaddress", "filepath", "subject"}},
        {"report file given", false, false, {"bodypath", "emailaddress", "filepath", "subject"}},
        {"autodelete set to its default",
         true,
         false,
         {"bodypath", "emailaddress", "filepath", "subject"}},
    };
    for (const Case& c : cases) {
        // Emptying the server first means each case finds exactly one stored task.
        Server().Reset();
        CORVANE::LIBMTA::PostwickPost post;
        post.filepath.FromString("/tmp/GA202404111530.csv");
        post.emailaddress.FromString("desk@hotel.example;night@hotel.example");
        post.bodypath.FromString("/tmp/grA1b2C3.tmp");
        post.subject.FromString("Guest report for 2024-04-11 at 03:30 pm");
        post.tasktype.Set(2, true);
        if (c.setAutodelete) {
            post.autodelete.Set(c.autodelete, true);
        }
        const std::string before = NowText();
        // Starts non-empty so that the check after Write proves a successful write clears the
        // error text.
        std::string error = "stale";
        ASSERT_EQ(post.Write(error), 0) << c.what << ": " << error;
        const std::string after = NowText();
        EXPECT_EQ(error, "");

        const auto tasks = StoredTasks(kTasks);
        ASSERT_EQ(tasks.size(), 1u) << c.what;
        const Poco::MongoDB::Document& task = *tasks[0];
        Layout expected = kTaskFields;
        for (const std::string& name : c.mailFields) {
            expected.emplace_back(name, 2);
        }
        EXPECT_EQ(LayoutOf(task), expected) << c.what;

        // priority 20 and retries 0 are stored without being set; tasktype is 2 as set above.
        EXPECT_EQ(task.get<int>("priority"), 20);
        EXPECT_EQ(task.get<int>("tasktype"), 2);
        EXPECT_EQ(task.get<int>("retries"), 0);
        // Task fields that were never set are still stored, each as an empty string.
        for (const char* empty : {"taskref", "mailbox", "start", "end", "expire", "data"}) {
            EXPECT_EQ(task.get<std::string>(empty), "") << empty;
        }
        const std::string scheduled = task.get<std::string>("scheduled");
        EXPECT_TRUE(IsDbTime(scheduled)) << scheduled;
        // With neither scheduled nor created given, both take the same write time, and that time
        // must fall between the two NowText readings.
        EXPECT_EQ(task.get<std::string>("created"), scheduled);
        EXPECT_LE(before, scheduled);
        EXPECT_LE(scheduled, after);
        if (c.autodelete) {
            EXPECT_EQ(task.get<std::string>("autodelete"), "1");
        }
        EXPECT_EQ(task.get<std::string>("filepath"), "/tmp/GA202404111530.csv");
        EXPECT_EQ(task.get<std::string>("subject"), "Guest report for 2024-04-11 at 03:30 pm");
    }
}

// Changed text fields are stored with leading and trailing whitespace (spaces, tabs, CR/LF)
// trimmed, while inner line breaks stay. Only fields marked changed are stored as mail fields. So
// remotemailbox, loaded with LoadFromString, is absent, while alertdata, changed back to empty, is
// present.
TEST_F(PostwickPostTest, SendsChangedFieldsTrimmed) {
    CORVANE::LIBMTA::PostwickPost post;
    post.subject.FromString("  Guest report \t");
    post.bodypath.FromString("\r\nSite\r\n\r\nRows: 0\r\n");
    post.mailbox.FromString(" 101 ");
    post.alertdata.FromString("x");
    post.alertdata.FromString("");  // changed, and back to empty: still sent
    post.remotemailbox.LoadFromString("loaded, not changed");
    std::string error;
    ASSERT_EQ(post.Write(error), 0) << error;

    const auto tasks = StoredTasks(kTasks);
    ASSERT_EQ(tasks.size(), 1u);
    Layout expected = kTaskFields;
    expected.emplace_back("alertdata", 2);
    expected.emplace_back("bodypath", 2);
    expected.emplace_back("subject", 2);
    EXPECT_EQ(LayoutOf(*tasks[0]), expected);
    EXPECT_EQ(tasks[0]->get<std::string>("subject"), "Guest report");
    EXPECT_EQ(tasks[0]->get<std::string>("bodypath"), "Site\r\n\r\nRows: 0");
    // mailbox is a task field and always present, but a set value is trimmed like the mail fields.
    EXPECT_EQ(tasks[0]->get<std::string>("mailbox"), "101");
    EXPECT_EQ(tasks[0]->get<std::string>("alertdata"), "");
    // The server gives the task its id: the insert carries none.
    const auto inserts = RequestsOf("insert");
    ASSERT_EQ(inserts.size(), 1u);
    // Looks for a quoted _id key anywhere in the logged insert request text.
    EXPECT_EQ(inserts[0].find("\"_id\""), std::string::npos) << inserts[0];
}

// SendQueue reads the semaphore's count, so each confirmed Write raises it by exactly one. A Write
// whose getLastError check is cut off, refused or answered empty returns -46 and leaves the count
// where it was. So does a Write whose id is not an ObjectId.
TEST_F(PostwickPostTest, WakesTheMailSenderOncePerStoredTaskOnly) {
    TESTSUPPORT::SendQueue queue;
    // The count starts at zero, so every later count equals the number of wakes.
    ASSERT_EQ(queue.Count(), 0);
    std::string error;

    CORVANE::LIBMTA::PostwickPost first;
    first.subject.FromString("one");
    EXPECT_EQ(first.Write(error), 0) << error;
    EXPECT_EQ(queue.Count(), 1);

    CORVANE::LIBMTA::PostwickPost second;
    second.subject.FromString("two");
    EXPECT_EQ(second.Write(error), 0) << error;
    EXPECT_EQ(queue.Count(), 2);

    // The last-error query after the insert cut off, refused, or answered
    // with nothing: the task is not known to be stored, the sender sleeps on.
    const std::function<void()> unconfirmed[] = {
        [this] { Server().CloseConnectionMidReply("$cmd"); },
        [this] { Server().FailNextQuery("$cmd", "not master", 10107); },
        [this] { Server().AnswerNextWithoutDocuments("$cmd"); },
    };
    // Each fault affects only the next $cmd exchange, which is the check after this post's insert.
    for (const auto& fault : unconfirmed) {
        fault();
        CORVANE::LIBMTA::PostwickPost post;
        EXPECT_EQ(post.Write(error), -46);
        EXPECT_NE(error, "");
        EXPECT_EQ(queue.Count(), 2);
    }

    // An id that is no ObjectId fails with -46 and wakes nobody.
    CORVANE::LIBMTA::PostwickPost badId;
    badId.id = "not-an-object-id";
    EXPECT_EQ(badId.Write(error), -46);
    EXPECT_EQ(queue.Count(), 2);
}

// With the semaphore name removed, Write still stores the task and returns 0. sem_unlink's result
// is ignored, so the test runs the same whether or not the semaphore existed.
TEST_F(PostwickPostTest, WithoutAMailSenderTheTaskStillWaits) {
    sem_unlink("/POSTWICK_SEND_QUEUE");
    CORVANE::LIBMTA::PostwickPost post;
    post.subject.FromString("queued");
    std::string error;
    EXPECT_EQ(post.Write(error), 0) << error;
    EXPECT_EQ(StoredTasks(kTasks).size(), 1u);
}

// Store leaves the waking to the caller, who may first have to put the
// task's files in place.
TEST_F(PostwickPostTest, StoreWakesNobodyUntilWakeSender) {
    TESTSUPPORT::SendQueue queue;
    CORVANE::LIBMTA::PostwickPost post;
    post.subject.FromString("stored");
    std::string error;
    EXPECT_EQ(post.Store(error), 0) << error;
    EXPECT_EQ(StoredTasks(kTasks).size(), 1u);
    // The count is still zero after Store; only WakeSender raises it, and its result reports IsOk
    // when the release succeeds.
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_TRUE(post.WakeSender().IsOk());
    EXPECT_EQ(queue.Count(), 1);
}

// A semaphore that opens but takes no release: the task is stored all the
// same, and the caller hears that the sender was not woken and why.
TEST_F(PostwickPostTest, SemaphoreThatCannotBeReleasedSaysWhy) {
    const char* const name = "/POSTWICK_SEND_QUEUE";
    const char* const file = "/dev/shm/sem.POSTWICK_SEND_QUEUE";
    // Unlinking first and opening with O_EXCL guarantees a new semaphore with exactly the given
    // count, not an older one under the same name.
    const auto make = [name](unsigned count) {
        sem_unlink(name);
        sem_t* made = sem_open(name, O_CREAT | O_EXCL, 0666, count);
        ASSERT_NE(made, SEM_FAILED);
        sem_close(made);
    };
    // Writes a sem_t-sized file of 0xff bytes where glibc keeps the named semaphore. It opens as a
    // semaphore but holds no valid count.
    const auto fill = [name, file] {
        sem_unlink(name);
        const std::string bytes(sizeof(sem_t), '\xff');
        const int fd = ::open(file, O_WRONLY | O_CREAT | O_EXCL, 0666);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    };
    // Every WakeSender failure message in this test starts with this text, followed by the cause.
    const std::string cannot = "cannot release the mail sender's semaphore POSTWICK_SEND_QUEUE: ";
    struct Case {
        const char* what;
        std::function<void()> before;  // before Store
        std::function<void()> after;   // between Store and WakeSender
        std::string why;
    } const cases[] = {
        {"at its maximum", [&make] { make(200); }, [] {},
         cannot + "its count is at its maximum of 200"},
        {"filled with 0xff bytes", fill, [] {}, cannot + "it is damaged (it holds no valid count)"},
        {"cut short by another process", [&make] { make(0); },
         [file] { ASSERT_EQ(::truncate(file, 0), 0); },
         cannot + "it is damaged (its file was cut short)"},
    };
    // before shapes the semaphore ahead of Store, and after may damage it once the task is stored.
    // WakeSender's message is compared whole, and in every case the task stays stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server().Reset();
        c.before();
        CORVANE::LIBMTA::PostwickPost post;
        post.subject.FromString("stored, sender asleep");
        std::string error;
        ASSERT_EQ(post.Store(error), 0) << error;
        // The truncation happens after Store, so WakeSender must look at the file again rather
        // than rely on what it was during Store.
        c.after();
        EXPECT_EQ(post.WakeSender().Message(), c.why);
        EXPECT_EQ(StoredTasks(kTasks).size(), 1u);
    }

    // Write tells it too, with the task stored.
    Server().Reset();
    // Write returns 0 because the task is stored, yet still puts the reason the sender was not
    // woken into error.
    fill();
    CORVANE::LIBMTA::PostwickPost post;
    std::string error;
    EXPECT_EQ(post.Write(error), 0);
    EXPECT_EQ(error, cannot + "it is damaged (it holds no valid count)");
    EXPECT_EQ(StoredTasks(kTasks).size(), 1u);
    // Removes the damaged file so later tests find a usable semaphore name.
    sem_unlink(name);
}

// Anyone may leave a file under the semaphore's name while the sender is
// down. It is never mapped (a short one would end the process with SIGBUS),
// and no task is stored that the sender could not be told of.
TEST_F(PostwickPostTest, DamagedSemaphoreStoresNothing) {
    const char* const file = "/dev/shm/sem.POSTWICK_SEND_QUEUE";
    // An empty file and a 7-byte file under the semaphore's name. Write refuses both with -46
    // before any insert is made.
    for (const std::string& content : {std::string(), std::string(7, 'x')}) {
        sem_unlink("/POSTWICK_SEND_QUEUE");
        const int fd = ::open(file, O_WRONLY | O_CREAT | O_EXCL, 0666);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, content.data(), content.size()),
                  static_cast<ssize_t>(content.size()));
        ::close(fd);

        CORVANE::LIBMTA::PostwickPost post;
        post.subject.FromString("never stored");
        std::string error;
        EXPECT_EQ(post.Write(error), -46);
        EXPECT_EQ(
            error,
            "cannot use the mail sender's semaphore POSTWICK_SEND_QUEUE: it is damaged (not a "
            "semaphore)");
    }
    sem_unlink("/POSTWICK_SEND_QUEUE");
    // Checked once after both contents: neither Write stored a task, and neither even sent an
    // insert.
    EXPECT_TRUE(StoredTasks(kTasks).empty());
    EXPECT_TRUE(RequestsOf("insert").empty());
}

// SendsAsGiven is true when storing the text would leave it unchanged. The rules differ per field:
// a file path is false with non-ASCII bytes, a leading space or quotes, while a body may hold
// inner line breaks and non-ASCII text. A body ending in a line break is false, since it would be
// trimmed. Empty text counts as unchanged.
TEST_F(PostwickPostTest, SendsAsGivenTellsWhetherAFieldWouldChangeAText) {
    const CORVANE::LIBMTA::PostwickPost post;
    using Post = CORVANE::LIBMTA::PostwickPost;
    EXPECT_TRUE(Post::SendsAsGiven(post.filepath, "/tmp/GA202404111530-2.csv"));
    EXPECT_FALSE(Post::SendsAsGiven(post.filepath, "/tmp/rapport-\xC3\xA9t\xC3\xA9.csv"));
    EXPECT_FALSE(Post::SendsAsGiven(post.filepath, " /tmp/r.csv"));
    EXPECT_FALSE(Post::SendsAsGiven(post.filepath, "/tmp/\"r\".csv"));
    EXPECT_TRUE(Post::SendsAsGiven(post.bodypath, "Site\r\n\r\nRows: 0 \xC3\xA9"));
    EXPECT_FALSE(Post::SendsAsGiven(post.bodypath, "Site\r\n"));
    EXPECT_TRUE(Post::SendsAsGiven(post.filepath, ""));
}

// SetField loads text into the named member without marking it changed, and returns false for each
// name it takes. An unknown name such as sender returns true. "on" loads as a true autodelete and
// "5" as priority 5.
TEST_F(PostwickPostTest, SetFieldTakesTheMailFieldsAsLoaded) {
    CORVANE::LIBMTA::PostwickPost post;
    EXPECT_FALSE(post.SetField("subject", "Guest report"));
    EXPECT_FALSE(post.SetField("autodelete", "on"));
    EXPECT_FALSE(post.SetField("priority", "5"));
    EXPECT_TRUE(post.SetField("sender", "x"));
    EXPECT_EQ(post.subject.Get(), "Guest report");
    EXPECT_TRUE(post.autodelete.value);
    EXPECT_EQ(post.priority.value, 5);
    EXPECT_FALSE(post.subject.changed || post.autodelete.changed || post.priority.changed);
}

}  // namespace

#include "platform/AbsolutePath.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

// Runs the test's body in a folder of its own and goes back afterwards.
class InFolder {
public:
    explicit InFolder(const std::string& folder) {
        EXPECT_NE(::getcwd(previous_, sizeof previous_), nullptr);
        EXPECT_EQ(::chdir(folder.c_str()), 0);
    }
    ~InFolder() { EXPECT_EQ(::chdir(previous_), 0); }

private:
    char previous_[4096];
};

TEST(AbsolutePath, ResolvesAgainstTheCurrentFolderAndDropsDotsOnly) {
    TESTSUPPORT::TempDir dir;
    const std::string here = dir.Path();
    const InFolder in(here);
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {"rel.csv", here + "/rel.csv"},
        {"./rel.csv", here + "/rel.csv"},
        {"sub//./r.csv", here + "/sub/r.csv"},
        {"../r.csv", here + "/../r.csv"},
        {"sub/", here + "/sub/"},
        {".", here},
        {"/tmp/r.csv", "/tmp/r.csv"},
        {"//tmp/./r.csv", "/tmp/r.csv"},
        {"/", "/"},
        {"/tmp/rapport-\xC3\xA9t\xC3\xA9.csv", "/tmp/rapport-\xC3\xA9t\xC3\xA9.csv"},
    };
    for (const auto& c : cases) {
        std::string absolute;
        const PLATFORM::Status made = PLATFORM::AbsolutePath(c.path, absolute);
        EXPECT_TRUE(made.IsOk()) << c.path << ": " << made.Message();
        EXPECT_EQ(absolute, c.expected) << c.path;
    }
    std::string absolute;
    EXPECT_EQ(PLATFORM::AbsolutePath("", absolute).Message(), "the path is empty");
}

TEST(AbsolutePath, FailsForARelativePathWhenTheCurrentFolderIsGone) {
    TESTSUPPORT::TempDir dir;
    const std::string gone = dir.MakeDir("gone");
    const InFolder in(gone);
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    std::string absolute;
    EXPECT_EQ(PLATFORM::AbsolutePath("r.csv", absolute).Message(),
              "the current folder cannot be found");
    EXPECT_TRUE(PLATFORM::AbsolutePath("/tmp/r.csv", absolute).IsOk());
    EXPECT_EQ(absolute, "/tmp/r.csv");
}

// A folder deeper than any path the system opens can be worked in, but a
// path made absolute from it names a file that no process can open.
TEST(AbsolutePath, FailsForARelativePathInAFolderDeeperThanTheSystemOpens) {
    TESTSUPPORT::TempDir dir;
    const InFolder in(dir.Path());
    const std::string name(200, 'd');
    std::size_t depth = dir.Path().size();
    int levels = 0;
    for (; depth + 6 < PATH_MAX; depth += 1 + name.size(), ++levels) {
        ASSERT_EQ(::mkdir(name.c_str(), 0700), 0);
        ASSERT_EQ(::chdir(name.c_str()), 0);
    }
    std::string absolute;
    const PLATFORM::Status tooDeep = PLATFORM::AbsolutePath("r.csv", absolute);
    const PLATFORM::Status given = PLATFORM::AbsolutePath("/tmp/r.csv", absolute);
    for (; levels > 0; --levels) {
        ASSERT_EQ(::chdir(".."), 0);
        ASSERT_EQ(::rmdir(name.c_str()), 0);
    }
    EXPECT_EQ(tooDeep.Message(), "its absolute path would be " + std::to_string(depth + 6) +
                                     " bytes, longer than any path the system opens");
    EXPECT_TRUE(given.IsOk());
    EXPECT_EQ(absolute, "/tmp/r.csv");
}

// PATH_MAX counts the terminating NUL: the longest path the system opens
// is one byte shorter, and a relative path whose absolute path is that long
// is still taken. The length is the result's, without the "." components
// the path held.
TEST(AbsolutePath, TakesThePathOfPathMaxLessOneBytesAndRefusesOneOfPathMax) {
    TESTSUPPORT::TempDir dir;
    const InFolder in(dir.Path());
    // Folders of 200 bytes, as deep as leaves room for a name in the last.
    const std::string name(200, 'd');
    std::size_t depth = dir.Path().size();
    int levels = 0;
    for (; depth + 1 + name.size() + 1 + 2 <= PATH_MAX; depth += 1 + name.size(), ++levels) {
        ASSERT_EQ(::mkdir(name.c_str(), 0700), 0);
        ASSERT_EQ(::chdir(name.c_str()), 0);
    }
    const std::size_t longest = PATH_MAX - 1 - depth - 1;  // its name in the deepest folder
    const struct {
        std::string path;
        std::size_t length;  // of the absolute path
        bool taken;
    } cases[] = {
        {std::string(longest, 'r'), PATH_MAX - 1, true},
        {"./" + std::string(longest, 'r'), PATH_MAX - 1, true},
        {std::string(longest + 1, 'r'), PATH_MAX, false},
        {".//./" + std::string(longest + 1, 'r'), PATH_MAX, false},
    };
    std::string absolutes[std::size(cases)];
    PLATFORM::Status made[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        made[i] = PLATFORM::AbsolutePath(cases[i].path, absolutes[i]);
    }
    for (; levels > 0; --levels) {
        ASSERT_EQ(::chdir(".."), 0);
        ASSERT_EQ(::rmdir(name.c_str()), 0);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path.substr(0, 5) + "... of " + std::to_string(cases[i].path.size()));
        if (cases[i].taken) {
            EXPECT_TRUE(made[i].IsOk()) << made[i].Message();
            EXPECT_EQ(absolutes[i].size(), cases[i].length);
        } else {
            EXPECT_EQ(made[i].Message(), "its absolute path would be " +
                                             std::to_string(cases[i].length) +
                                             " bytes, longer than any path the system opens");
        }
    }
}

}  // namespace

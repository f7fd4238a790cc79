#include "platform/WritableFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FileContents.h"
#include "platform/RunFiles.h"
#include "support/FolderFiles.h"
#include "support/ForkedChild.h"
#include "support/TempDir.h"

namespace {

using PLATFORM::WritableFile;

// A path of exactly `length` bytes: folders with names of 200 bytes made in
// `base`, then the name of a file (not made).
std::string DeepPathOfLength(const std::string& base, std::size_t length) {
    std::string path = base;
    while (length - path.size() > 1 + NAME_MAX) {
        path += "/" + std::string(200, 'd');
        EXPECT_EQ(::mkdir(path.c_str(), 0700), 0) << std::strerror(errno);
    }
    return path + "/" + std::string(length - path.size() - 1, 'r');
}

class WritableFileTest : public ::testing::Test {
protected:
    TESTSUPPORT::TempDir dir_;
};

// The old contents stay at the path until the replacement is put in place,
// and a replacement given up leaves nothing beside the file.
TEST_F(WritableFileTest, AReplacementTakesThePathOnlyWhenPutInPlace) {
    const std::string path = dir_.Write("report.csv", "old\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    {
        WritableFile abandoned;
        ASSERT_TRUE(abandoned.OpenReplacement(path).IsOk());
        ASSERT_TRUE(abandoned.Append("half").IsOk());
    }
    EXPECT_EQ(dir_.Read("report.csv"), "old\n");
    EXPECT_EQ(TESTSUPPORT::FilesIn(dir_.Path()), std::vector<std::string>{"report.csv"});

    WritableFile file;
    ASSERT_TRUE(file.OpenReplacement(path).IsOk());
    ASSERT_TRUE(file.Append("new\n").IsOk());
    ASSERT_TRUE(file.Close().IsOk());
    EXPECT_EQ(dir_.Read("report.csv"), "old\n");
    ASSERT_TRUE(file.PutInPlace().IsOk());
    EXPECT_EQ(dir_.Read("report.csv"), "new\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(TESTSUPPORT::FilesIn(dir_.Path()), std::vector<std::string>{"report.csv"});
}

// A settings file reached through a link is rewritten where it lives; the
// link is not turned into a file of its own.
TEST_F(WritableFileTest, ReplacedContentsGoThroughALinkToItsTarget) {
    const std::string target = dir_.Write("real.ini", "[a]\n");
    const std::string link = dir_.File("linked.ini");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(PLATFORM::ReplaceFileContents(link, "[b]\n"));
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(dir_.Read("real.ini"), "[b]\n");
}

// A report written through a chain of links, each naming a folder of its own,
// is made in the folder of the last target, and none of the folders passed
// on the way is left open.
TEST_F(WritableFileTest, AReplacementThroughLinksLeavesNoFolderOpen) {
    dir_.MakeDir("a");
    dir_.MakeDir("a/b");
    dir_.MakeDir("c");
    const std::string target = dir_.Write("c/report.csv", "old\n");
    const std::string links[][2] = {
        {"report.csv", "a/one"},
        {"a/one", "b/two"},  // relative to a
        {"a/b/two", "../../c/three"},
        {"c/three", target},
    };
    for (const auto& link : links) {
        ASSERT_EQ(::symlink(link[1].c_str(), dir_.File(link[0]).c_str()), 0) << link[0];
    }
    const std::size_t open = TESTSUPPORT::FilesIn("/proc/self/fd").size();
    {
        WritableFile file;
        ASSERT_TRUE(file.OpenReplacement(dir_.File("report.csv")).IsOk());
        ASSERT_TRUE(file.Append("new\n").IsOk());
        ASSERT_TRUE(file.Close().IsOk());
        ASSERT_TRUE(file.PutInPlace().IsOk());
    }
    EXPECT_EQ(TESTSUPPORT::FilesIn("/proc/self/fd").size(), open);
    EXPECT_EQ(dir_.Read("c/report.csv"), "new\n");
    struct stat info {};
    ASSERT_EQ(::lstat(dir_.File("report.csv").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

// Any name the folder takes works, however little room it leaves for the
// ".XXXXXX" of the file beside it: that name is cut short, never inside a
// UTF-8 character, and stays in the folder.
TEST_F(WritableFileTest, TheFileBesideALongNameFitsTheNameLimit) {
    std::string twoByteChars;
    for (int i = 0; i < 127; ++i) {
        twoByteChars += "\xC3\xA9";  // é
    }
    const struct {
        std::string name;
        std::string besidePrefix;  // what the name beside begins with before ".XXXXXX"
    } cases[] = {
        {std::string(244, 'r') + ".csv", std::string(244, 'r') + ".csv"},
        {std::string(246, 'r') + ".csv", std::string(246, 'r') + ".c"},
        {std::string(251, 'r') + ".csv", std::string(248, 'r')},
        {"x" + twoByteChars, "x" + twoByteChars.substr(0, 246)},
    };
    for (const auto& c : cases) {
        ASSERT_LE(c.name.size(), 255u);
        const std::string path = dir_.Write(c.name, "old\n");
        WritableFile file;
        const PLATFORM::Status opened = file.OpenReplacement(path);
        ASSERT_TRUE(opened.IsOk()) << c.name.size() << ": " << opened.Message();
        ASSERT_TRUE(file.Append("new\n").IsOk());
        const std::vector<std::string> names = TESTSUPPORT::FilesIn(dir_.Path());
        ASSERT_EQ(names.size(), 2u);
        const std::string& beside = names[0] == c.name ? names[1] : names[0];
        ASSERT_EQ(beside.size(), c.besidePrefix.size() + 7) << beside;
        EXPECT_EQ(beside.substr(0, c.besidePrefix.size()), c.besidePrefix);
        EXPECT_EQ(beside[c.besidePrefix.size()], '.') << beside;
        ASSERT_TRUE(file.Close().IsOk());
        ASSERT_TRUE(file.PutInPlace().IsOk());
        EXPECT_EQ(dir_.Read(c.name), "new\n");
        EXPECT_EQ(TESTSUPPORT::FilesIn(dir_.Path()), std::vector<std::string>{c.name});
        ASSERT_EQ(::unlink(path.c_str()), 0);
    }
}

// A path that the system opens (one byte short of PATH_MAX at most) is
// replaced although the name beside it makes a longer path, and a stop
// still finds that file to remove.
TEST_F(WritableFileTest, APathCloseToTheLimitIsReplaced) {
    for (std::size_t length = PATH_MAX - 7; length < PATH_MAX; ++length) {
        const std::string path =
            DeepPathOfLength(dir_.MakeDir("at" + std::to_string(length)), length);
        ASSERT_EQ(path.size(), length);
        const std::string folder = path.substr(0, path.rfind('/'));
        const std::string name = path.substr(path.rfind('/') + 1);
        std::ofstream(path) << "old\n";
        ASSERT_EQ(TESTSUPPORT::FileText(path), "old\n");
        WritableFile file;
        const PLATFORM::Status opened = file.OpenReplacement(path);
        ASSERT_TRUE(opened.IsOk()) << length << ": " << opened.Message();
        ASSERT_TRUE(file.Append("new\n").IsOk());
        EXPECT_EQ(TESTSUPPORT::FilesIn(folder).size(), 2u);
        ASSERT_TRUE(file.Close().IsOk());
        ASSERT_TRUE(file.PutInPlace().IsOk());
        EXPECT_EQ(TESTSUPPORT::FileText(path), "new\n") << length;
        EXPECT_EQ(TESTSUPPORT::FilesIn(folder), std::vector<std::string>{name});

        TESTSUPPORT::ForkedChild stopped([&](TESTSUPPORT::ForkedChild&) {
            PLATFORM::RemoveRunFilesWhenStopped();
            static WritableFile beside;  // never put in place
            if (!beside.OpenReplacement(path).IsOk() || TESTSUPPORT::FilesIn(folder).size() != 2) {
                return 1;
            }
            ::raise(SIGTERM);
            return 0;
        });
        stopped.Join();
        EXPECT_EQ(stopped.EndSignal(), SIGTERM);
        EXPECT_EQ(TESTSUPPORT::FilesIn(folder), std::vector<std::string>{name});
    }
}

TEST_F(WritableFileTest, FailuresTellWhy) {
    WritableFile file;
    EXPECT_EQ(file.Open(dir_.File("missing/file"), WritableFile::kCreate, 0600).Message(),
              "No such file or directory");
    ASSERT_TRUE(file.Open("/dev/full", 0).IsOk());
    EXPECT_EQ(file.Append("x").Message(), "write failed: No space left on device");
    EXPECT_TRUE(file.Close().IsOk());
    EXPECT_EQ(file.Close().Message(), "close failed: Bad file descriptor");
}

}  // namespace

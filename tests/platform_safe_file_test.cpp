// The crash-safe writer: the old file survives every failure, and a symbolic
// link at the name is replaced instead of written through.
#include <gtest/gtest.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/safe_file.h"
#include "tests/support/scratch_dir.h"

namespace {

std::string ReadText(const char* path)
{
    std::string text;
    // A missing or unreadable file gives an empty string.
    if (FILE* f = fopen(path, "rb")) {
        int c;
        while ((c = fgetc(f)) != EOF)
            text.push_back((char)c);
        fclose(f);
    }
    return text;
}

void WriteText(const char* path, const std::string& text)
{
    FILE* f = fopen(path, "wb");
    // An ASSERT failing inside this void helper returns from the helper only, not from the calling
    // test.
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

int FilesIn(const char* dir)
{
    // Counts entries, hidden ones included, by trying each count from 0 to 9 against ls -A | wc
    // -l; ten or more entries give -1.
    std::string command = std::string("test $(ls -A '") + dir + "' | wc -l) -eq ";
    for (int n = 0; n < 10; ++n)
        if (system((command + std::to_string(n)).c_str()) == 0)
            return n;
    return -1;
}

// A device that fills up after `room` bytes, as a full file system does.
size_t room;
// Writes at most room bytes and then fails with ENOSPC, as a full disk does; with room 4096 and
// 100000 bytes asked, the first call writes 4096 and the next returns -1.
ssize_t FullDeviceWrite(int fd, const void* bytes, size_t size)
{
    if (room == 0) {
        errno = ENOSPC;
        return -1;
    }
    size_t n = size < room ? size : room;
    room -= n;
    return write(fd, bytes, n);
}

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(scratch.Enter("kv_safe_file")); }
    void TearDown() override
    {
        // Removes the write hook so later tests use ordinary writes.
        SetSafeWriteStep(nullptr);
        ASSERT_NO_FATAL_FAILURE(scratch.Leave());
    }
    ScratchDir scratch;
};

TEST_F(SafeFileTest, WritesAndReplacesWholeFiles)
{
    ASSERT_EQ(WriteFileSafely("score.zev", "first", 5), 1);
    EXPECT_EQ(ReadText("score.zev"), "first");
    ASSERT_EQ(WriteFileSafely("score.zev", "second!", 7), 1);
    EXPECT_EQ(ReadText("score.zev"), "second!");
    EXPECT_STREQ(LastSafeWriteError(), "");
    ASSERT_EQ(WriteFileSafely("empty", "", 0), 1);
    EXPECT_EQ(ReadText("empty"), "");
    // Only score.zev and empty remain, so no work file was left.
    EXPECT_EQ(FilesIn("."), 2);  // no work file left behind
}

TEST_F(SafeFileTest, FullDeviceKeepsTheOldFile)
{
    WriteText("score.zev", "old scores");
    std::string big(100000, 'x');
    // No room, one byte, one block and all but the last byte: each size leaves the write short.
    for (size_t fits : {(size_t)0, (size_t)1, (size_t)4096, big.size() - 1}) {
        SCOPED_TRACE(fits);
        // room is global and used up by each attempt, so it is reset and the hook set again before
        // each case.
        room = fits;
        SetSafeWriteStep(FullDeviceWrite);
        EXPECT_EQ(WriteFileSafely("score.zev", big.data(), big.size()), 0);
        EXPECT_EQ(ReadText("score.zev"), "old scores");
        EXPECT_NE(std::string(LastSafeWriteError()).find("No space left on device"), std::string::npos)
            << LastSafeWriteError();
        EXPECT_EQ(FilesIn("."), 1);
    }
}

TEST_F(SafeFileTest, UnwritablePlacesFailWithAReason)
{
    WriteText("save", "a file where the folder should be");
    mkdir("score.zev", 0755);
    mkdir("locked", 0755);
    WriteText("locked/config.ini", "Width=800\n");
    // The folder loses write permission, and the settings file inside must keep its old content
    // after the failed write.
    chmod("locked", 0555);
    struct Case {
        const char* path;
        bool skipAsRoot;  // root writes into read-only folders anyway
    } cases[] = {
        {"save/save00.sav", false},
        {"missing/score.zev", false},
        {"score.zev", false},  // a folder of that name
        {"/proc/kv_score.zev", false},  // read-only for root too
        {"locked/config.ini", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Root ignores folder permission bits, so that case would not fail when run as root.
        if (c.skipAsRoot && geteuid() == 0)
            continue;
        EXPECT_EQ(WriteFileSafely(c.path, "new", 3), 0);
        // The error text must name the path that could not be written.
        EXPECT_NE(std::string(LastSafeWriteError()).find(c.path), std::string::npos);
    }
    EXPECT_EQ(ReadText("locked/config.ini"), "Width=800\n");
    // Write permission is restored so the scratch folder can be removed afterwards.
    chmod("locked", 0755);
}

TEST_F(SafeFileTest, SymbolicLinkIsReplacedNotFollowed)
{
    WriteText("precious.txt", "not a score file");
    ASSERT_EQ(symlink("precious.txt", "score.zev"), 0);
    ASSERT_EQ(WriteFileSafely("score.zev", "scores", 6), 1);
    EXPECT_EQ(ReadText("precious.txt"), "not a score file");
    struct stat info;
    // lstat looks at score.zev itself, not at the file a link would point to.
    ASSERT_EQ(lstat("score.zev", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(ReadText("score.zev"), "scores");
}

}  // namespace

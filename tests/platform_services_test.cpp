// The POSIX platform services: profile strings, the private temporary
// directory, the fatal-error report and the save directory.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The fixture is read in place from the source tree, whose path is fixed at build time.
const char* const kProfile = KV_SOURCE_DIR "/tests/fixtures/res/profile.ini";

TEST(ProfileString, LookupsAnswerAsTheWindowsReader)
{
    struct Case { const char* section; const char* key; const char* want; } cases[] = {
        {"Fonts", "Name", "DejaVu Sans"},     // spaces around section, key and value dropped
        {"fonts", "NAME", "DejaVu Sans"},     // neither compared with case
        {"Fonts", "Quoted", "  spaced  "},    // quotes keep inner spaces
        {"Fonts", "Size", "12"},              // the first of two keys
        {"Fonts", "Extra", "default"},        // a later section of the same name is not searched
        {"Fonts", "Missing", "default"},
        {"Nowhere", "Name", "default"},
        {"Other", "Size", "1"},
    };
    for (auto& c : cases) {
        char out[64];
        // The return value is the length of the string written to out.
        int len = GetProfileString(c.section, c.key, "default", out, sizeof(out), kProfile);
        EXPECT_STREQ(out, c.want) << c.section << "/" << c.key;
        EXPECT_EQ(len, (int)strlen(c.want));
    }
}

TEST(ProfileString, ResultIsCutToTheBufferAndTerminated)
{
    char out[8];
    // Filling with 'X' shows that a terminator is written and not left over from earlier data.
    memset(out, 'X', sizeof(out));
    // The value is longer than the buffer, so 7 characters and a terminator fit in 8 bytes.
    EXPECT_EQ(GetProfileString("Fonts", "Long", "", out, sizeof(out), kProfile), 7);
    EXPECT_STREQ(out, "0123456");
    memset(out, 'X', sizeof(out));
    EXPECT_EQ(GetProfileString("Fonts", "Missing", "a long default", out, 4, kProfile), 3);
    EXPECT_STREQ(out, "a l");
    // With size 0 nothing is written; out[3] still holds the terminator from the previous call.
    EXPECT_EQ(GetProfileString("Fonts", "Name", "", out, 0, kProfile), 0);
    EXPECT_EQ(out[3], '\0');  // nothing written with no room
    // A missing file gives the default, as a missing key does.
    EXPECT_EQ(GetProfileString("Fonts", "Name", "none", out, sizeof(out), "/nonexistent.ini"), 4);
    EXPECT_STREQ(out, "none");
}

TEST(PlatformTempDir, PrivateDirectoryUnderTmpdirRemovedAtExit)
{
    // In a child, so that this process's own directory is not disturbed.
    char base[] = "/tmp/kv_tmpdir_XXXXXX";
    // mkdtemp makes a private folder that serves as TMPDIR in the child; the report file tells the
    // parent which directory the child got.
    ASSERT_NE(mkdtemp(base), nullptr);
    std::string report = std::string(base) + "/report";
    pid_t pid = fork();
    if (pid == 0) {
        setenv("TMPDIR", base, 1);
        const char* dir = PlatformTempDir();
        struct stat info;
        // The directory must lie under TMPDIR, end in a slash, have mode 0700, and a second call
        // must return the same pointer.
        bool ok = std::string(dir).rfind(std::string(base) + "/", 0) == 0 && dir[strlen(dir) - 1] == '/' &&
                  stat(dir, &info) == 0 && (info.st_mode & 0777) == 0700 && PlatformTempDir() == dir;
        FILE* f = fopen(report.c_str(), "w");
        fprintf(f, "%s", dir);
        fclose(f);
        // A file inside the directory checks that removal at exit also takes its contents.
        FILE* tmp = fopen((std::string(dir) + "SDL.tmp").c_str(), "w");
        fclose(tmp);
        // exit runs the process's exit handlers; status 2 marks a failed check in the child.
        exit(ok ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    char dir[4096] = {};
    FILE* f = fopen(report.c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(fgets(dir, sizeof(dir), f), nullptr);
    fclose(f);
    struct stat info;
    // Once the child has exited its temporary directory must be gone.
    EXPECT_NE(stat(dir, &info), 0) << dir << " still exists";
    unlink(report.c_str());
    rmdir(base);
}

TEST(PlatformTempDir, UnusableTmpdirFallsBackToTmp)
{
    // A 1201-character path and a missing folder both must give a directory named under
    // /tmp/kravelon-.
    for (std::string tmpdir : {"/" + std::string(1200, 'd'), std::string("/nonexistent/dir")}) {
        pid_t pid = fork();
        if (pid == 0) {
            setenv("TMPDIR", tmpdir.c_str(), 1);
            exit(std::string(PlatformTempDir()).rfind("/tmp/kravelon-", 0) == 0 ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_EQ(WEXITSTATUS(status), 0) << tmpdir.substr(0, 20);
    }
}

TEST(FatalErrorDeathTest, ReportsOnStandardErrorAndExitsWithOne)
{
    // With no DISPLAY the report is expected on standard error, which EXPECT_EXIT matches against
    // the pattern.
    unsetenv("DISPLAY");
    EXPECT_EXIT(FatalError("Cannot Load : %s", "config.ini"), ::testing::ExitedWithCode(1),
                "^ Error: 'Cannot Load : config.ini'\n$");
    std::string huge(10000, 'h');
    // 10000 characters are cut to 4095 plus the terminator.
    EXPECT_EXIT(FatalError("%s", huge.c_str()), ::testing::ExitedWithCode(1),
                "^ Error: 'h{4095}'\n$");  // cut to its 4096-byte buffer
}

TEST(MakeSaveDirectory, CreatesSaveOnceAndToleratesIt)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    char dir[] = "/tmp/kv_save_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    MakeSaveDirectory("");
    // A second call must accept the folder that already exists.
    MakeSaveDirectory("");
    struct stat info;
    EXPECT_EQ(stat("save", &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    rmdir("save");
    // Returns to the original folder before removing the scratch folder.
    ASSERT_EQ(chdir(cwd), 0);
    rmdir(dir);
}

}  // namespace

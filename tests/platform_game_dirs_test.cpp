// Where the game reads its data and keeps the player's files: a portable copy
// in the working directory, or an installed game with the player's files
// under the XDG base directories, made private on first start.
#include "platform/game_dirs.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each case gives the XDG variable and HOME; an absolute variable wins and gets a trailing slash
// if it lacks one, otherwise HOME is joined with the fallback, and without a usable HOME the call
// fails. For example, "/x/config" gives "/x/config/", while an unset variable with HOME "/home/a"
// gives "/home/a/.config", with no trailing slash.
TEST(XdgBaseDir, AbsoluteVariableWinsElseHomeFallback)
{
    struct Case {
        const char* xdg;
        const char* home;
        // When want is null the call must return 0 and the output buffer is not checked.
        const char* want;  // null: no directory
    } cases[] = {
        {"/x/config", "/home/a", "/x/config/"},
        {"/x/config/", "/home/a", "/x/config/"},
        {nullptr, "/home/a", "/home/a/.config"},
        {"", "/home/a", "/home/a/.config"},             // empty counts as unset
        {"relative/dir", "/home/a", "/home/a/.config"},  // relative ones are ignored
        {nullptr, "/", "/.config"},
        {nullptr, nullptr, nullptr},
        {nullptr, "not/absolute", nullptr},
        {"relative", "", nullptr},
    };
    for (const Case& c : cases) {
        char out[GAME_DIR_MAX];
        // Labels any failure with both inputs, with "(unset)" for null, since the loop alone would
        // not show which case failed.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        int ok = XdgBaseDir(c.xdg, c.home, ".config", out, sizeof out);
        // The result must be exactly 1 or 0, not just nonzero.
        EXPECT_EQ(ok, c.want ? 1 : 0);
        if (c.want) {
            EXPECT_STREQ(out, c.want);
        }
    }
    // Eight bytes cannot hold "/a/long/path/" and its terminator, so the call must report failure
    // instead of returning a cut path.
    char small[8];
    EXPECT_EQ(XdgBaseDir("/a/long/path", nullptr, ".config", small, sizeof small), 0);
}

// Reads the whole file as raw bytes; a missing file gives an empty string because the failed
// stream yields no characters.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& data)
{
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the next step runs.
    std::ofstream(path, std::ios::binary) << data;
}

// Returns only the permission bits, such as 0700, or -1 when stat fails, so a missing path never
// matches an expected mode.
int Mode(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (int)(info.st_mode & 0777) : -1;
}

// A scratch directory holding an install tree (prefix/bin, prefix/share/...),
// a home and the folder the game starts in, which is the working directory.
class GameDirsTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    std::string data, home, start, oldHome;

    void SetUp() override
    {
        // getenv may return null; an unset HOME is saved as "", so TearDown leaves HOME set to an
        // empty string.
        oldHome = getenv("HOME") ? getenv("HOME") : "";
        ASSERT_NO_FATAL_FAILURE(scratch.Enter("kv_gamedirs"));
        data = scratch.dir + "/prefix/share/games/kravelon";
        home = scratch.dir + "/home";
        start = scratch.dir + "/start";
        // mkdir -p makes every missing parent of the three folders in one command.
        ASSERT_EQ(system(("mkdir -p " + data + " " + home + " " + start).c_str()), 0);
        WriteFile(data + "/data.pak", "pak");
        WriteFile(data + "/config.ini", "Lang=en\n");
        // Points the game at the scratch install folder, which holds the data file and the default
        // settings that first start copies.
        setenv("KRAVELON_DATA_DIR", data.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        // Both XDG variables are cleared so the HOME fallbacks apply unless a test sets them.
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        // The start folder is empty, so the game cannot take it for a portable copy.
        ASSERT_EQ(chdir(start.c_str()), 0);
    }

    void TearDown() override
    {
        // HOME is restored so later tests in the same process see the original value.
        unsetenv("KRAVELON_DATA_DIR");
        setenv("HOME", oldHome.c_str(), 1);
        ASSERT_NO_FATAL_FAILURE(scratch.Leave());
    }

    static std::string Cwd()
    {
        char cwd[GAME_DIR_MAX];
        // Returns "" if getcwd fails, so a comparison with an expected folder fails instead of
        // reading an unset buffer.
        return getcwd(cwd, sizeof cwd) ? cwd : "";
    }
};

TEST_F(GameDirsTest, FirstStartMakesPrivateFoldersAndCopiesTheDefaults)
{
    ASSERT_EQ(SetUpGameDirs(), 1);
    // Neither file is in the start folder and the variable names an existing install, so the game
    // counts as installed.
    EXPECT_EQ(GameIsInstalled(), 1);
    EXPECT_EQ(std::string(GameDataDir()), data + "/");
    std::string config = home + "/.config/kravelon/config.ini";
    EXPECT_EQ(std::string(GameConfigPath()), config);
    EXPECT_EQ(ReadAll(config), "Lang=en\n");
    EXPECT_EQ(Mode(config), 0600);
    // Every folder made along the way, including parents that did not exist, must be private to
    // the owner.
    for (const std::string& dir : {home + "/.config", home + "/.config/kravelon", home + "/.local",
                                   home + "/.local/share", home + "/.local/share/kravelon"})
        EXPECT_EQ(Mode(dir), 0700) << dir;
    // The player's other files are named from their folder; the game stays
    // where it was started.
    EXPECT_EQ(std::string(GamePlayerDir()), home + "/.local/share/kravelon/");
    EXPECT_EQ(Cwd(), start);
    // ls -A also lists hidden entries, so test -z on its output succeeds only when the start
    // folder is truly empty.
    EXPECT_EQ(system(("test -z \"$(ls -A " + start + ")\"").c_str()), 0) << "files in the start folder";
}

TEST_F(GameDirsTest, PlayersSettingsAreKeptAndXdgVariablesHonoured)
{
    std::string configHome = scratch.dir + "/xc", dataHome = scratch.dir + "/xd";
    ASSERT_EQ(system(("mkdir -p " + configHome + "/kravelon").c_str()), 0);
    // An existing settings file must survive first start and not be replaced by the defaults.
    WriteFile(configHome + "/kravelon/config.ini", "Width=800\n");
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    ASSERT_EQ(SetUpGameDirs(), 1);
    EXPECT_EQ(ReadAll(GameConfigPath()), "Width=800\n");
    EXPECT_EQ(std::string(GamePlayerDir()), dataHome + "/kravelon/");
    EXPECT_EQ(Cwd(), start);
    // The data folder named by the variable did not exist and must be made with owner-only access.
    EXPECT_EQ(Mode(dataHome), 0700);
    EXPECT_EQ(access((home + "/.config").c_str(), F_OK), -1);  // HOME's defaults unused
    // TearDown does not clear these two, so this test clears them itself.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
}

TEST_F(GameDirsTest, PortableCopyOrNoInstalledDataStaysInTheWorkingDirectory)
{
    struct Case {
        const char* what;
        bool pakHere, configHere, installed;
        // The game counts as a portable copy only when data.pak and config.ini are both in the
        // working directory; with only one of them it is installed if the variable names an
        // install folder, and never installed if that folder is missing.
        int wantInstalled;
    } cases[] = {
        {"data.pak and config.ini here", true, true, true, 0},
        {"only data.pak here", true, false, true, 1},
        {"only config.ini here", false, true, true, 1},
        {"nothing installed", true, false, false, 0},
        {"nothing anywhere", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(chdir(start.c_str()), 0);
        // Each case starts with neither file present; unlink of a missing file simply fails and is
        // ignored.
        unlink("data.pak");
        unlink("config.ini");
        if (c.pakHere)
            WriteFile("data.pak", "pak");
        if (c.configHere)
            WriteFile("config.ini", "");
        // scratch.dir + "/none" is never created, so the variable names a folder that does not
        // exist.
        setenv("KRAVELON_DATA_DIR", c.installed ? data.c_str() : (scratch.dir + "/none").c_str(), 1);
        ASSERT_EQ(SetUpGameDirs(), 1);
        EXPECT_EQ(GameIsInstalled(), c.wantInstalled);
        // Without an install every path is relative to the working directory: no data or player
        // folder, and the settings file is just "config.ini".
        if (!c.wantInstalled) {
            EXPECT_STREQ(GameDataDir(), "");
            EXPECT_STREQ(GameConfigPath(), "config.ini");
            EXPECT_STREQ(GamePlayerDir(), "");
            EXPECT_EQ(Cwd(), start);
        }
    }
}

TEST_F(GameDirsTest, FoldersThatCannotBeMadeFailWithAMessage)
{
    // A file where the settings folder should go.
    ASSERT_EQ(system(("mkdir -p " + home + "/.config && touch " + home + "/.config/kravelon").c_str()), 0);
    testing::internal::CaptureStderr();
    // A plain file sits where the settings folder must go, so making the folder fails.
    EXPECT_EQ(SetUpGameDirs(), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("kravelon: cannot make the settings folder " + home + "/.config/kravelon"),
              std::string::npos) << err;
    EXPECT_EQ(Cwd(), start);

    // No default settings to copy.
    unlink((home + "/.config/kravelon").c_str());
    // With the blocking file gone the folder can be made, but there are no default settings to
    // copy.
    unlink((data + "/config.ini").c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(SetUpGameDirs(), 0);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot copy the default settings"), std::string::npos) << err;
    // A failed copy must leave the new settings folder empty.
    EXPECT_EQ(system(("test -z \"$(ls -A " + home + "/.config/kravelon)\"").c_str()), 0)
        << "a partial copy was left behind";

    // A file where the data folder should go: no folder is named for the
    // player's files, and the game stays where it started.
    WriteFile(data + "/config.ini", "Lang=en\n");
    // Defaults are back so the settings stage succeeds, and a file now blocks the data folder.
    ASSERT_EQ(system(("mkdir -p " + home + "/.local/share && touch " + home +
                      "/.local/share/kravelon").c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SetUpGameDirs(), 0);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot make the data folder " + home + "/.local/share/kravelon"),
              std::string::npos) << err;
    EXPECT_STREQ(GamePlayerDir(), "");
    EXPECT_EQ(Cwd(), start);
}

TEST(FindInstallDataDir, FromTheProgramsFolderOrTheVariable)
{
    ScratchDir scratch;
    ASSERT_NO_FATAL_FAILURE(scratch.Enter("kv_datadir"));
    // These relative paths are created in the working directory, which root assumes is
    // scratch.dir.
    ASSERT_EQ(system("mkdir -p usr/bin usr/games usr/share/games/kravelon"), 0);
    const std::string root = scratch.dir + "/usr";
    const std::string want = root + "/share/games/kravelon/";
    char out[GAME_DIR_MAX];
    struct Case {
        const char* env;
        std::string exe;
        // With the variable unset or empty, the relative path is resolved from the program's
        // folder, with ".." removed and a trailing slash added: root/bin/kravelon gives
        // root/share/games/kravelon/. A set variable is used alone, so a missing folder fails
        // instead of falling back to the program's folder.
        std::string want;  // empty: not found
    } cases[] = {
        {nullptr, root + "/bin/kravelon", want},
        {nullptr, root + "/games/kravelon", want},
        {"", root + "/games/kravelon", want},
        {nullptr, scratch.dir + "/kravelon", ""},  // ../share/... from here does not exist
        {nullptr, "kravelon", ""},                  // no folder at all
        {want.c_str(), "", want},
        {"/nonexistent/kravelon", root + "/bin/kravelon", ""},  // the variable is not second-guessed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe + " / " + (c.env ? c.env : "(unset)"));
        // The relative path is the location of the data under an install prefix, counted from the
        // program's folder.
        int ok = FindInstallDataDir(c.env, c.exe.c_str(), "../share/games/kravelon", out, sizeof out);
        EXPECT_EQ(ok, c.want.empty() ? 0 : 1);
        if (ok) {
            EXPECT_EQ(std::string(out), c.want);
        }
    }
    ASSERT_NO_FATAL_FAILURE(scratch.Leave());
}

}  // namespace

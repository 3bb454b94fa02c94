// Where the game puts the player's files: all in the folder it is given
// (the XDG data folder of an installed game), whatever the working
// directory, and the start-up values when no folder fits.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "front/player_files.h"
#include "store/save_game.h"
#include "tests/support/scratch_dir.h"

namespace {

bool IsDir(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(PlayerFiles, NamedInTheFolderGivenWhileTheWorkingDirectoryIsElsewhere)
{
    ScratchDir scratch;
    ASSERT_NO_FATAL_FAILURE(scratch.Enter("kv_player_files"));
    const std::string folder = scratch.dir + "/data/";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkdir("start", 0700), 0);
    ASSERT_EQ(chdir("start"), 0);

    ASSERT_EQ(NamePlayerFiles(folder.c_str()), 1);
    EXPECT_EQ(std::string(scoreFilePath), folder + "score.zev");
    EXPECT_EQ(std::string(progressFilePath), folder + "progress.dat");
    char slot[GAME_DIR_MAX + 32];
    ASSERT_EQ(SaveSlotFileName(0, slot, sizeof slot), 1);
    EXPECT_EQ(std::string(slot), folder + "save/save00.sav");
    EXPECT_TRUE(IsDir(folder + "save"));
    EXPECT_FALSE(IsDir("save")) << "a save folder appeared in the working directory";

    // A folder no name can hold changes nothing.
    const std::string huge(GAME_DIR_MAX, 'x');
    EXPECT_EQ(NamePlayerFiles(huge.c_str()), 0);
    EXPECT_EQ(std::string(scoreFilePath), folder + "score.zev");

    // The portable copy: everything in the working directory.
    ASSERT_EQ(NamePlayerFiles(""), 1);
    EXPECT_STREQ(scoreFilePath, "score.zev");
    EXPECT_STREQ(progressFilePath, "progress.dat");
    ASSERT_EQ(SaveSlotFileName(5, slot, sizeof slot), 1);
    EXPECT_STREQ(slot, "save/save05.sav");
    EXPECT_TRUE(IsDir("save"));
    ASSERT_NO_FATAL_FAILURE(scratch.Leave());
}

}  // namespace

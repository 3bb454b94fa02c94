/*
 * Builds the paths of the player's files from one folder prefix and writes numbered screenshots
 * into that folder. Until NamePlayerFiles succeeds, playerFolder is empty, so screenshot names
 * carry no folder.
 */
#include "front/player_files.h"

#include <stdio.h>

#include "core/state.h"
#include "front/screen_notice.h"
#include "platform/platform.h"
#include "store/save_game.h"
#include "store/screenshot.h"

char scoreFilePath[GAME_DIR_MAX] = "score.zev";
char progressFilePath[GAME_DIR_MAX] = "progress.dat";
static char playerFolder[GAME_DIR_MAX];

static bool Join(char* out, size_t outSize, const char* folder, const char* name)
{
    int n = snprintf(out, outSize, "%s%s", folder, name);
    // snprintf returns the length it wanted, so a result of outSize or more means the text was cut
    // short.
    return n >= 0 && (size_t)n < outSize;
}

int NamePlayerFiles(const char* folder)
{
    char score[GAME_DIR_MAX], progress[GAME_DIR_MAX];
    // Score and progress names go into temporaries first and are copied only when every step
    // succeeds.
    if (!Join(score, sizeof score, folder, "score.zev") ||
        !Join(progress, sizeof progress, folder, "progress.dat") ||
        !Join(playerFolder, sizeof playerFolder, folder, "") || !SetSaveGameFolder(folder))
        return 0;
    snprintf(scoreFilePath, sizeof scoreFilePath, "%s", score);
    snprintf(progressFilePath, sizeof progressFilePath, "%s", progress);
    MakeSaveDirectory(folder);
    return 1;
}

void TakeNumberedScreenshot()
{
    char name[GAME_DIR_MAX + 32];
    snprintf(name, sizeof name, "%sScreenShot%02d.bmp", playerFolder, gameState.screenshotCount);
    if (!TakeScreenshot(name))
        ShowWriteFailure();
    // Counted even after a failed write, so the next shot takes a new number.
    ++gameState.screenshotCount;
}

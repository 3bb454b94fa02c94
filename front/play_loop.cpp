#include "front/play_loop.h"
#include "front/game_events.h"

#include <stdio.h>
#include <stdlib.h>

#include <GL/gl.h>

#include "front/init.h"
#include "front/level_texts.h"
#include "store/progress.h"
#include "front/menu.h"
#include "front/menu_font.h"
#include "front/play_keys.h"
#include "core/state.h"
#include "audio/sound.h"
#include "core/level.h"
#include "sim/level_clock.h"
#include "front/play_camera.h"
#include "sim/rules.h"
#include "front/screen_overlay.h"
#include "sim/fixed_step.h"
#include "sim/seam.h"
#include "sim/sim_step.h"
#include "render/board_lists.h"
#include "render/hud.h"
#include "render/menu_objects.h"
#include "render/panel2d.h"
#include "render/scene.h"
#include "render/theme.h"
#include "res/pak.h"
#include "front/player_files.h"
#include "front/screen_frame.h"
#include "front/screen_notice.h"
#include "render/draw2d.h"
#include "front/screen_highscore.h"
#include "front/screen_slots.h"
#include "front/screen_log.h"
#include "render/text.h"

namespace {

SimPace playPace;  // real time the play frames owe the simulation
// Every key event since the keys were last taken from SDL's key state went
// through the play frame's queue. Not so once the menu or a screen of the
// game's own has read events: a key released there would stay held.
bool keysFollowEvents = false;

const char skipWord[] = "altohun";
const int skipWordLength = 7;
const int LastLifeNoticeFrames = 150;  // two and a half seconds of play
int loadedTheme = -1;  // the theme number whose textures are loaded
// The level-skip word and the supervisor's n win levels that were not
// played: they bring no records.
bool advancingUnplayed = false;

struct CameraPreset {
    float yaw, pitch, distance;
};
// F5 to F8.
const CameraPreset cameraPresets[4] = {
    {0.0f, -45.0f, 1.5f}, {0.0f, -56.0f, 1.46f}, {0.0f, -68.0f, 1.43f}, {0.0f, -90.0f, 1.4f},
};

// Which SDL keys set which held-key flag: either key of a pair will do.
struct HeldKeyBinding {
    HeldKey flag;
    SDLKey first, second;
};
const HeldKeyBinding heldKeyBindings[HeldKeyCount] = {
    {KeyTiltMinusX, SDLK_LEFT, SDLK_KP4},      {KeyTiltPlusX, SDLK_RIGHT, SDLK_KP6},
    {KeyTiltMinusY, SDLK_UP, SDLK_KP8},        {KeyTiltPlusY, SDLK_DOWN, SDLK_KP2},
    {KeyFineTilt, SDLK_RSHIFT, SDLK_LSHIFT},   {KeyPitchDown, SDLK_HOME, SDLK_KP7},
    {KeyPitchUp, SDLK_END, SDLK_KP1},          {KeyYawDown, SDLK_INSERT, SDLK_KP0},
    {KeyYawUp, SDLK_DELETE, SDLK_KP_PERIOD},   {KeyZoomIn, SDLK_PAGEUP, SDLK_KP9},
    {KeyZoomOut, SDLK_PAGEDOWN, SDLK_KP3},
};

// A game that cannot get its level file, theme or board has nothing to show.
[[noreturn]] void AbortGame()
{
    AppShutdown();
    SDL_Quit();
    exit(1);
}

void ShowTheme(int number)
{
    if (number == loadedTheme)
        return;
    FreeTheme();
    loadedTheme = -1;
    if (!LoadTheme(number))
        AbortGame();
    loadedTheme = number;
}

// A new chapter brings its theme. The board lists bind the theme's
// textures, so the theme changes before they are built.
void BuildGeometry(const PlayState* play)
{
    ShowTheme(ThemeOfLevel(levelChapters, play->levelIndex));
    BuildBoardLists(*play);
}

void SaveProgressIf(int changed)
{
    if (changed && !SaveProgress(progressFilePath, playerProgress))
        fprintf(stderr, "Cannot write %s\n", progressFilePath);
}

// Best time and the score the level alone brought, as the rules count it.
void RecordLevelWon()
{
    const PlayState& ps = gameState.play;
    if (advancingUnplayed || !ps.level)
        return;
    HighScoreEntry alone = {};
    int32_t lives = 0;
    uint32_t mark = 0;
    ScoreLevel(alone, ps.levelSeconds, ps.level->timeLimit, lives, ps.levelIndex, mark);
    SaveProgressIf(NoteLevelWon(playerProgress, gameState.difficulty, ps.levelIndex, ps.levelSeconds,
                                alone.score));
}

void LevelWonRecorded(int livesGained)
{
    RecordLevelWon();
    LevelWonScreen(livesGained);
}

void LevelStartRecorded()
{
    SaveProgressIf(NoteLevelReached(playerProgress, gameState.difficulty, gameState.play.levelIndex));
    LevelStartScreen();
    LogScreen("play");
}

void LoadLevelFile()
{
    char path[PAK_PATH_MAX];
    if (!ResolvePakPath(LevelFileOfDifficulty(gameState.difficulty), path) || !LevelFileLoad(path))
        AbortGame();
}

void LoadBoardResources(int themeNumber)
{
    ResetGameLighting(gameState.screenWidth, gameState.screenHeight);
    SetMenuLightColour(1.0f, 1.0f, 1.0f, 1.0f);
    SetLight0Colour(1.0f, 1.0f, 1.0f, 1.0f);
    // A game loaded over a running one replaces its board.
    DeleteBoardLists();
    FreeTheme();
    loadedTheme = -1;
    if (!CreateBoardLists())
        AbortGame();
    ShowTheme(themeNumber);
}

// A restart or a new level starts the level clock again. A game paused with
// p would otherwise stay frozen under its pause text while the clock counts
// down the new level: play resumes with the clock.
void ThawIfClockRuns()
{
    if (gameState.frozen && !gameState.clockPaused) {
        gameState.frozen = 0;
        ResumeMusic();
    }
}

void ScoreAndAdvance()
{
    int gained = ScoreCurrentLevel();
    advancingUnplayed = true;
    NextLevel(gained);
    advancingUnplayed = false;
    ThawIfClockRuns();
}

bool IsLastLevel()
{
    return gameState.play.levelIndex >= levelList.count - 1;
}

// Freezes play for the load or save screen over the menu backdrop.
void FreezeForScreen()
{
    gameState.pausedBeforeMenu = 0;
    SetMusicLoop(0);
    gameState.frozen = PauseClock(1, gameState.play.clockMark);
    SetMenuGLState(gameState.screenWidth, gameState.screenHeight);
}

void ThawAfterScreen()
{
    SetMusicLoop(1);
    ResetGameLighting(gameState.screenWidth, gameState.screenHeight);
    PlaceViewCamera();
    gameState.frozen = PauseClock(0, gameState.play.clockMark);
    LogScreen("play");
}

void LoadKey()
{
    FreezeForScreen();
    if (RunLoadScreen()) {
        ResetGameLighting(gameState.screenWidth, gameState.screenHeight);
        PlaceViewCamera();
        StartGame(gameState.play.levelIndex);
        return;
    }
    ThawAfterScreen();
}

void SaveKey()
{
    FreezeForScreen();
    RunSaveScreen();
    ThawAfterScreen();
}

void OpenPauseMenu()
{
    SetMusicLoop(0);
    gameState.menuActive = 1;
    SetMenuPage(&PauseMenu);
    SetMenuGLState(gameState.screenWidth, gameState.screenHeight);
    gameState.pausedBeforeMenu = gameState.clockPaused;
    if (!gameState.clockPaused)
        gameState.frozen = PauseClock(1, gameState.play.clockMark);
}

void TogglePause()
{
    gameState.frozen = PauseClock(gameState.clockPaused == 0, gameState.play.clockMark);
    if (gameState.clockPaused)
        PauseMusic();
    else
        ResumeMusic();
}

void PlayKeyRelease(SDLKey key)
{
    int supervisor = gameState.supervisorMode;
    PlayState& ps = gameState.play;
    if (key >= SDLK_F5 && key <= SDLK_F8) {
        const CameraPreset& c = cameraPresets[key - SDLK_F5];
        SetPlayerCamera(c.yaw, c.pitch, c.distance);
        return;
    }
    switch (key) {
    case SDLK_F1: RestartLevelForLife(); break;
    case SDLK_F2: if (!gameState.clockPaused) LoadKey(); break;
    case SDLK_F3: if (!gameState.clockPaused) SaveKey(); break;
    case SDLK_F10: if (supervisor) TakeNumberedScreenshot(); break;
    case SDLK_CLEAR: gameState.quitRequested = 1; break;
    case SDLK_ESCAPE: OpenPauseMenu(); break;
    case SDLK_f: if (supervisor) gameState.drawBackground = !gameState.drawBackground; break;
    case SDLK_l: if (supervisor && !gameState.skipWordActive) ++ps.lives; break;
    case SDLK_n:
        if (supervisor && !gameState.skipWordActive && !IsLastLevel())
            ScoreAndAdvance();
        break;
    case SDLK_p: TogglePause(); break;
    case SDLK_z:
        if (supervisor) {
            MarbleFountainScreen();
            gameState.quitRequested = 1;
        }
        break;
    default:
        break;
    }
}

// The scene draws the sphere behind the board, only where the board leaves
// the screen uncovered.
void DrawPlayBackground()
{
    QueueSceneBackdrop(frameClock.factor, 0.00075f);
}

void DrawPauseText()
{
    Begin2D();
        if (gameState.frozen)
            DrawText(&menuFont, pauseTextId, 0, 0, gameState.screenWidth, gameState.screenHeight, 1, 1);
    End2D();
}

// The play frame stops reading the queue once the menu is open or the game
// is over.
bool PlayOwnsFrame()
{
    return gameState.inGame && !gameState.menuActive;
}

bool PlayMayTick(void*)
{
    return !gameState.frozen && PlayOwnsFrame();
}

void PlayBeforeTick(int, void*)
{
    TakeKeysForTick();
}

void TakeKeysFromSdl()
{
    int count = 0;
    const Uint8* keys = SDL_GetKeyState(&count);
    ResetKeys(keys, count);
}

void HandlePlayEvents()
{
    if (!keysFollowEvents)
        TakeKeysFromSdl();
    keysFollowEvents = true;
    SDL_Event event;
    while (PlayOwnsFrame() && PollGameEvent(&event)) {
        QueueKeyChange(event);
        PlayEvent(event);
    }
    // Keys typed after Escape were meant for the game, not for the pause
    // menu that opened under them.
    if (!PlayOwnsFrame())
        DropQueuedInput();
}

void RunPlayTicks()
{
    const SimTickHooks hooks = {PlayMayTick, PlayBeforeTick, nullptr, nullptr};
    int outcome = SimAdvance(&playPace, (double)frameClock.elapsedMs, hooks, nullptr);
    if (outcome == SimGameLost) {
        PlaySound(SOUND_LOST);
        MessageScreen(MessageCodeGameLost);
        EndGame();
    } else if (outcome == SimGameWon) {
        RecordLevelWon();
        PlaySound(SOUND_WON);
        MessageScreen(MessageCodeGameWin);
        EndGame();
    }
}

}  // namespace

int playFromLevelSelect = 0;
int loadedFromLevelSelect = 0;

void StartGameFromLevelSelect(int levelIndex)
{
    // A fresh game's lives and score, at a later level.
    gameState.play.lives = StartingLives(gameState.difficulty);
    gameState.play.candidate.score = 0;
    gameState.play.candidate.seconds = 0;
    StartGame(levelIndex);
    playFromLevelSelect = 1;
}

const char* LevelFileOfDifficulty(int difficulty)
{
    static const char* const files[3] = {
        "zip:data.pak,data/level/demo_easy.lvl",
        "zip:data.pak,data/level/demo_normal.lvl",
        "zip:data.pak,data/level/demo_normal.lvl",
    };
    return difficulty >= 0 && difficulty < 3 ? files[difficulty] : nullptr;
}

void RestartLevelForLife()
{
    PlayState& ps = gameState.play;
    if (ps.lives > 1) {
        --ps.lives;
        RestartLevel();
        ThawIfClockRuns();
    } else {
        // Giving up the last marble would end the game: say so rather
        // than ignore the key.
        ShowHudNotice(HudNoticeLastLife, LastLifeNoticeFrames);
    }
}

void InstallPlaySeam()
{
    gameSeam.levelStartScreen = LevelStartRecorded;
    gameSeam.levelWonScreen = LevelWonRecorded;
    gameSeam.flyOutScreen = FlyOutScreen;
    gameSeam.messageScreen = MessageScreen;
    gameSeam.buildLevelGeometry = BuildGeometry;
    gameSeam.freeLevelGeometry = DeleteBoardLists;
    gameSeam.playSound = PlaySound;
    // The level's seconds are counted in ticks, as the headless tools count
    // them: a slow machine that plays slower is not timed faster.
    SimUseTickClock(0);
}

void StartGame(int startIndex)
{
    InstallPlaySeam();
    gameState.menuActive = 0;
    gameState.inGame = 1;
    gameState.pausedBeforeMenu = 0;
    gameState.frozen = 0;
    rand();
    FadeToMusic(MUSIC_GAME1);
    SetDefaultPlayerCamera();
    SetMusicLoop(1);

    // A difficulty from a bad saved game would pick no level file.
    if (!LevelFileOfDifficulty(gameState.difficulty)) {
        gameState.difficulty = 0;
        startIndex = 0;
    }
    playFromLevelSelect = loadedFromLevelSelect;
    loadedFromLevelSelect = 0;
    LoadLevelFile();
    LoadLevelTexts(gameState.difficulty);
    startIndex = ValidStartIndex(startIndex);
    LoadBoardResources(ThemeOfLevel(levelChapters, startIndex));
    if (!BeginGame(startIndex))
        AbortGame();  // a level file without a level
    BuildBoardLists(gameState.play);
    gameState.play.levelSeconds = 0;
    CloseHudFont();
    OpenHudFont();
    LevelStartRecorded();
    ViewFollowsPlayer();
    PlaceViewCamera();
    ResetLevelClock(gameState.play);
    ResetPlayInput();
}

void ResetPlayInput()
{
    TakeKeysFromSdl();
    // Whoever called this may still read events before the next play frame.
    keysFollowEvents = false;
    SimPaceReset(&playPace);
}

int ValidStartIndex(int startIndex)
{
    if (startIndex <= 0 || startIndex >= levelList.count)
        return 0;
    if (gameState.play.lives < 1)
        return 0;
    return startIndex;
}

void SetHeldKeys(const Uint8* keyState)
{
    for (const HeldKeyBinding& b : heldKeyBindings)
        gameState.heldKeys[b.flag] = keyState[b.first] || keyState[b.second];
}

void SkipWordCharacter(uint16_t unicode)
{
    int& pos = gameState.skipWordPos;
    // A wrong character ends the word; it does not start a new one.
    if (pos < 0 || pos >= skipWordLength || unicode != (unsigned char)skipWord[pos]) {
        pos = 0;
        gameState.skipWordActive = 0;
        return;
    }
    ++pos;
    gameState.skipWordActive = 1;
    if (pos < skipWordLength)
        return;
    if (IsLastLevel()) {
        pos = 0;
        gameState.skipWordActive = 0;
        return;
    }
    ScoreAndAdvance();
}

int CameraKeys(float dt)
{
    const int* held = gameState.heldKeys;
    float k = 0.5f * dt;
    int changed = 0;
    if (held[KeyPitchDown] && gameState.cameraPitch >= -90.0f) {
        gameState.cameraPitch -= k;
        changed = 1;
    }
    if (held[KeyPitchUp] && gameState.cameraPitch < -25.0f) {
        gameState.cameraPitch += k;
        changed = 1;
    }
    if (held[KeyYawDown]) {
        gameState.cameraYaw -= k;
        changed = 1;
    }
    if (held[KeyYawUp]) {
        gameState.cameraYaw += k;
        changed = 1;
    }
    if (held[KeyZoomIn] && gameState.cameraDistance > 0.3f) {
        gameState.cameraDistance -= 0.01f * dt;
        changed = 1;
    }
    if (held[KeyZoomOut] && gameState.cameraDistance < 2.0f) {
        gameState.cameraDistance += 0.01f * dt;
        changed = 1;
    }
    return changed;
}

static float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

int CameraDrag(int dx, int dy, int buttons)
{
    if (dx == 0 && dy == 0)
        return 0;
    if (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) {
        gameState.cameraYaw -= 0.2f * dx;
        gameState.cameraPitch = Clamp(gameState.cameraPitch + 0.2f * dy, -90.0f, -25.0f);
    }
    if (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT))
        gameState.cameraDistance = Clamp(gameState.cameraDistance + 0.004f * dy, 0.4f, 2.0f);
    return 1;
}

int WheelZoom(int button)
{
    float& d = gameState.cameraDistance;
    if (button == SDL_BUTTON_WHEELUP && d > 0.3f)
        d -= 0.05f;
    else if (button == SDL_BUTTON_WHEELDOWN && d < 2.0f)
        d += 0.05f;
    else
        return 0;
    ViewFollowsPlayer();
    return 1;
}

void CameraInput()
{
    int changed = CameraKeys(frameClock.factor);
    int dx = 0, dy = 0;
    int buttons = SDL_GetRelativeMouseState(&dx, &dy);
    if (CameraDrag(dx, dy, buttons)) {
        if (buttons)
            PlaceCamera(gameState.cameraYaw, gameState.cameraPitch, gameState.cameraDistance);
        changed = 1;
    }
    ViewFollowsPlayer();
    if (changed)
        PlaceViewCamera();
}

void PlayEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        SkipWordCharacter(event.key.keysym.unicode);
        break;
    case SDL_KEYUP:
        PlayKeyRelease(event.key.keysym.sym);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (WheelZoom(event.button.button))
            PlaceViewCamera();
        break;
    default:
        break;
    }
}

void PlayFrame()
{
    uint32_t resets = frameClock.resets;
    if (gameState.drawBackground)
        DrawPlayBackground();
    DrawLevelScene(gameState.play, true);
    DrawPauseText();
    // Alt+Enter can be refused in the middle of play too.
    DrawModeRefusedNotice(HudStripBottom() + PanelMargin);

    HandlePlayEvents();
    if (gameState.frozen || !PlayOwnsFrame()) {
        // Time frozen or spent elsewhere is not owed to the simulation.
        TakeAllKeys();
        SimPaceReset(&playPace);
    } else {
        CameraInput();
        RunPlayTicks();
    }
    keysFollowEvents = keysFollowEvents && PlayOwnsFrame() && frameClock.resets == resets;
}

void PlayEvents()
{
    HandlePlayEvents();
}

void EndGame()
{
    gameState.menuActive = 1;
    gameState.inGame = 0;
    CloseHudFont();
    DeleteBoardLists();
    FreeTheme();
    loadedTheme = -1;
    SetMusicLoop(0);
    SetMenuGLState(gameState.screenWidth, gameState.screenHeight);
    // A game begun past the first level would outscore the honest ones.
    RunHighScoreScreen(playFromLevelSelect ? 0 : 1);
    playFromLevelSelect = 0;
    FadeToMusic(MUSIC_MENU);
    SetMenuPage(&MainMenu);
}

int CurrentLevelTheme()
{
    return ThemeOfLevel(levelChapters, gameState.play.levelIndex);
}

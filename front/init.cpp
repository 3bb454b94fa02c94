#include "front/init.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <SDL.h>
#include <GL/gl.h>

#include "core/config.h"
#include "core/frame_clock.h"
#include "core/frame_pace.h"
#include "render/logo_colors.h"
#include "front/menu.h"
#include "front/display.h"
#include "front/game_events.h"
#include "front/menu_font.h"
#include "render/logo.h"
#include "core/state.h"
#include "front/video.h"
#include "audio/sound.h"
#include "core/level.h"
#include "front/play_loop.h"
#include "front/player_files.h"
#include "front/screen_notice.h"
#include "front/screen_log.h"
#include "platform/platform.h"
#include "render/menu_objects.h"
#include "res/pak.h"
#include "store/highscore.h"
#include "store/progress.h"
#include "net/score_client.h"
#include "render/draw2d.h"

static const char* const kFontIniPath = "zip:data.pak,data/font.ini";

static void ReadLogoColors()
{
    static const char* const keys[3] = {"Color1", "Color2", "Color3"};
    char fileName[PAK_PATH_MAX];
    ResolvePakPath(kFontIniPath, fileName);
    for (int i = 0; i < 3; ++i) {
        char value[256];
        GetProfileString("Logo", keys[i], "1,1,1", value, (int)sizeof value, fileName);
        ParseLogoColor(value, logoColors[i]);
    }
}

// A test plays the real game as a slow machine would, with a delay in every
// frame; only in supervisor mode, so that no player gets it by accident.
static void ApplyFramePacing()
{
    SetFrameRateCap(appConfig.MaxFps);
    const char* slow = getenv("KV_TEST_SLOW_FRAME_MS");
    if (gameState.supervisorMode && slow && atoi(slow) > 0) {
        SetSlowFrameDelay(atoi(slow));
        printf("Slow frames: %d ms more each\n", atoi(slow));
        fflush(stdout);
    }
}

static void CopySettingsToGameState()
{
    gameState.screenWidth = gameState.chosenWidth = appConfig.Width;
    gameState.screenHeight = gameState.chosenHeight = appConfig.Height;
    // The options offer EASY and NORMAL only: a stored HARD starts as EASY.
    gameState.difficulty = appConfig.Level % 2;
    gameState.musicOn = appConfig.Music;
    gameState.soundOn = appConfig.Sound;
    gameState.reflections = appConfig.Reflect;
    gameState.sendScore = appConfig.SendScore;
    gameState.mipmapping = appConfig.MipMapping;
    gameState.fullscreen = gameState.chosenFullscreen = appConfig.Fullscreen;
    // --windowed or --fullscreen starts this run so; Alt+Enter and the
    // options still switch it.
    if (videoWindowedOption >= 0)
        gameState.fullscreen = gameState.chosenFullscreen = !videoWindowedOption;
    gameState.musicVolume = appConfig.MusicVolume;
    gameState.soundVolume = appConfig.SoundVolume;
}

static void PlayLogo()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    BuildLogo();
    LogScreen("logo");
    PlayLogoSequence();
    FreeLogo();
}

static void ShowBlackFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
}

// Everything before the display opens: files, settings, scores.
static int InitBeforeVideo()
{
    gameState.videoSurface = nullptr;
    if (!NamePlayerFiles(GamePlayerDir())) {
        fprintf(stderr, "kravelon: path too long: %s\n", GamePlayerDir());
        return 0;
    }
    srand((unsigned)time(nullptr));
    if (!LoadConfigAndTexts()) {
        fprintf(stderr, "Error while reading config file\n");
        return 0;
    }
    ReadLogoColors();
    CopySettingsToGameState();
    SetScoreServer(appConfig.ScoreHost.c_str(), appConfig.ScorePort);
    ApplyFramePacing();
    AllocHighScores();
    LoadHighScores(scoreFilePath);
    LoadProgress(progressFilePath, playerProgress);
    return 1;
}

// The display, the logo, and every resource the menus draw with.
static int InitVideoAndMenus()
{
    // The game draws its own pointer. The caption is set by the display as it
    // opens, since the video subsystem that keeps it is not up yet.
    SDL_ShowCursor(SDL_DISABLE);
    if (!SetVideoMode(gameState.screenWidth, gameState.screenHeight, 1))
        return 0;
    // The size the display gave, which may not be the one asked for.
    gameState.chosenWidth = gameState.screenWidth;
    gameState.chosenHeight = gameState.screenHeight;
    PrintGLInfo();
    CheckEdgeClampExtension();
    PlayLogo();
    ShowBlackFrame();

    Set2DScreenSize(gameState.screenWidth, gameState.screenHeight);
    if (!OpenMenuFont())
        return 0;
    LoadMenuObjects();  // the menu still works without its backdrop
    if (!LoadPointerTextures())
        return 0;
    BuildMenus();
    MenuMouseEnabled = 1;
    return 1;
}

static int InitAudioAndFinish()
{
    if (!InitAudio())
        return 0;
    SetSoundEnabled(gameState.soundOn);
    SetMusicEnabled(gameState.musicOn);
    SetVolumes(gameState.musicVolume, gameState.soundVolume);
    OpenGamepad();
    PlayMusic(0);
    if (!ReportGLError())
        return 0;
    SDL_EnableUNICODE(1);
    // score.zev was rewritten before the display opened; a failure shows now.
    ShowWriteFailure();

    gameState.inGame = 0;
    gameState.menuActive = 1;
    gameState.fadeIn = 100.0f;
    gameState.fadeOut = 0.0f;
    SetMenuGLState(gameState.screenWidth, gameState.screenHeight);
    StartMenuMarbles();
    FrameClockReset();
    RenderPauseText();
    UploadMenuFontPages();
    return 1;
}

int AppInit()
{
    if (!InitBeforeVideo())
        return 0;
    if (!InitVideoAndMenus())
        return 0;
    if (!InitAudioAndFinish())
        return 0;
    MainLoop();
    return 1;
}

// Counts a fade down by the frame factor, stopping at exactly 0 so that the
// loop's end test can compare with 0.
static void RunDownFade(float* fade, float factor)
{
    if (*fade == 0.0f)
        return;
    *fade -= factor;
    if (*fade < 0.0f)
        *fade = 0.0f;
}

static void RunMenuFrame()
{
    RunDownFade(&gameState.fadeIn, frameClock.factor);
    RunDownFade(&gameState.fadeOut, frameClock.factor);
    MenuFrame();
    if (gameState.fadeIn != 0.0f)
        DrawFadeQuad(0.0f, 0.0f, 0.0f, gameState.fadeIn * 0.01f);
    // Once the fade-out has run down this is solid black: the last frame
    // before the loop ends.
    if (gameState.fadeOut != 0.0f || gameState.quitRequested)
        DrawFadeQuad(0.0f, 0.0f, 0.0f, 1.0f - gameState.fadeOut * 0.01f);
}

// The menu is idle once no event has come for two seconds and no fade runs:
// its backdrop then moves at a lower frame rate, and the first key or mouse
// motion brings the full rate back before the menu handles it.
static bool MenuIdle()
{
    static uint32_t lastActivity = 0;
    uint32_t now = SDL_GetTicks();
    SDL_Event pending;
    SDL_PumpEvents();
    if (SDL_PeepEvents(&pending, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0 || gameState.fadeIn != 0.0f
        || gameState.fadeOut != 0.0f)
        lastActivity = now;
    return now - lastActivity > 2000;
}

void MainLoop()
{
    for (;;) {
        if (gameState.quitRequested && gameState.fadeOut == 0.0f)
            break;
        ApplyDisplayToggle();
        FrameClockTick();
        UpdateMusic(frameClock.factor);
        // A play frame may open the menu; the menu then draws in this same
        // iteration.
        if (gameState.inGame == 1 && gameState.menuActive == 0)
            PlayFrame();
        bool idle = false;
        if (gameState.menuActive != 0) {
            idle = MenuIdle();
            RunMenuFrame();
        }
        PaceFrame(idle);
        SDL_GL_SwapBuffers();
    }
}

void AppShutdown()
{
    // GL calls need the context; a start-up that failed before the display
    // opened, or a second shutdown, has none.
    int haveContext = gameState.videoSurface != nullptr;

    SDL_EnableUNICODE(0);
    ShutdownAudio();
    CloseGamepad();
    FreeHighScores();
    FreeMenuObjects();
    FreeMenus();
    FreePointerTextures();
    CloseMenuFont();
    LevelListClear();
    if (haveContext)
        ReportGLError();
    gameState.videoSurface = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

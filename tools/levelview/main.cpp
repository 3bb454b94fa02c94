// levelview [options] LEVELFILE INDEX OUT.png|OUT.bmp
//
// Draws level INDEX (0-based) of LEVELFILE (a PakPath such as
// "zip:data.pak,data/level/demo_easy.lvl" or a plain path) with the game's
// board lists, scene and head-up display, and saves the frame. Run it from a
// directory holding data.pak and config.ini, or name one with --run-dir.
//
// Options:
//   --run-dir DIR          work in DIR (data.pak, config.ini)
//   --size WxH             window size, default 800x600
//   --camera YAW,PITCH,DIST  default 0,-45,1.5
//   --tilt X,Y             board tilt, each -1..1
//   --marble C,X,Y[,A]     a marble of colour C at cell coordinates X, Y
//                          (3.5 is the centre of column 3), drawn with
//                          opacity A percent (teleporting) when A < 100; repeat
//                          for more marbles. Without it, the level's own starts.
//   --door G,P             door group G sunk by P (0 closed .. 1 open)
//   --button G             show button G pressed
//   --collect N,PHASE      bonus N collected, fading at PHASE
//   --reflect 0|1          reflections in ice, default 1
//   --hud 0|1              head-up display, default 1
//   --lives N --score N --seconds N --difficulty D   HUD values
//   --background 0|1       the turning background sphere behind the board, as
//                          the play loop draws it; default 0
//   --menu 0|1             draw the menu backdrop (sphere, marbles, logo and
//                          footer line) instead of the level; default 0
//   --frames N             draw N frames, swapping buffers as the game does,
//                          and print the renderer, the frames per second and
//                          the processor time per frame (the whole process's,
//                          then the calling thread's share) before saving the
//                          last frame; default 1
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include "core/config.h"
#include "core/state.h"
#include "front/video.h"
#include "core/level.h"
#include "render/board_lists.h"
#include "render/hud.h"
#include "render/menu_objects.h"
#include "render/scene.h"
#include "render/theme.h"
#include "res/pak.h"
#include "render/draw2d.h"
#include "render/menu_text.h"
#include "render/text.h"

#include "png_write.h"

namespace {

struct MarbleOption {
    int colour;
    float x, y, alpha;
};

struct Options {
    const char* runDir = nullptr;
    int width = 800, height = 600;
    float yaw = 0, pitch = -45, distance = 1.5f;
    float tiltX = 0, tiltY = 0;
    std::vector<MarbleOption> marbles;
    float doorProgress[MaxGroups] = {};
    int buttonDown[MaxGroups] = {};
    int collected[MaxBonuses] = {};
    float collectPhase[MaxBonuses] = {};
    int reflect = 1, hud = 1, background = 0, menu = 0, frames = 1;
    int lives = 4, difficulty = 1;
    int theme = 1;  // data/gfx/theme<N>
    unsigned score = 0, seconds = 0;
    const char* levelFile = nullptr;
    int levelIndex = 0;
    const char* out = nullptr;
};

int Usage()
{
    fprintf(stderr, "usage: levelview [--run-dir DIR] [--size WxH] [--camera YAW,PITCH,DIST]\n"
                    "  [--tilt X,Y] [--marble C,X,Y[,A]]... [--door G,P]... [--button G]...\n"
                    "  [--collect N,PHASE]... [--reflect 0|1] [--hud 0|1] [--lives N] [--score N]\n"
                    "  [--seconds N] [--difficulty D] [--theme N] [--background 0|1] [--menu 0|1] [--frames N] LEVELFILE INDEX OUT.png|OUT.bmp\n");
    return 64;
}

// Reads up to `count` comma-separated numbers; the number read.
int ParseNumbers(const char* text, float* out, int count)
{
    int n = 0;
    const char* p = text;
    while (n < count && *p) {
        char* end = nullptr;
        out[n] = strtof(p, &end);
        if (end == p)
            return -1;
        ++n;
        p = end;
        if (*p == ',')
            ++p;
        else if (*p)
            return -1;
    }
    return *p ? -1 : n;
}

bool InGroup(float value)
{
    return value >= 0 && value < MaxGroups;
}

bool ParseOption(const char* name, const char* value, Options& o)
{
    float v[4];
    const int n = ParseNumbers(value, v, 4);
    if (!strcmp(name, "--run-dir"))
        o.runDir = value;
    else if (!strcmp(name, "--size"))
        return sscanf(value, "%dx%d", &o.width, &o.height) == 2 && o.width >= 64 && o.height >= 64;
    else if (!strcmp(name, "--camera") && n == 3)
        o.yaw = v[0], o.pitch = v[1], o.distance = v[2];
    else if (!strcmp(name, "--tilt") && n == 2)
        o.tiltX = v[0], o.tiltY = v[1];
    else if (!strcmp(name, "--marble") && (n == 3 || n == 4) && o.marbles.size() < MaxBalls)
        o.marbles.push_back({(int)v[0], v[1], v[2], n == 4 ? v[3] : 100.0f});
    else if (!strcmp(name, "--door") && n == 2 && InGroup(v[0]))
        o.doorProgress[(int)v[0]] = v[1];
    else if (!strcmp(name, "--button") && n == 1 && InGroup(v[0]))
        o.buttonDown[(int)v[0]] = 1;
    else if (!strcmp(name, "--collect") && n == 2 && v[0] >= 0 && v[0] < MaxBonuses)
        o.collected[(int)v[0]] = 1, o.collectPhase[(int)v[0]] = v[1];
    else if (!strcmp(name, "--reflect") && n == 1)
        o.reflect = (int)v[0];
    else if (!strcmp(name, "--hud") && n == 1)
        o.hud = (int)v[0];
    else if (!strcmp(name, "--background") && n == 1)
        o.background = (int)v[0];
    else if (!strcmp(name, "--menu") && n == 1)
        o.menu = (int)v[0];
    else if (!strcmp(name, "--frames") && n == 1 && v[0] >= 1)
        o.frames = (int)v[0];
    else if (!strcmp(name, "--lives") && n == 1)
        o.lives = (int)v[0];
    else if (!strcmp(name, "--score") && n == 1 && v[0] >= 0)
        o.score = (unsigned)v[0];
    else if (!strcmp(name, "--seconds") && n == 1 && v[0] >= 0)
        o.seconds = (unsigned)v[0];
    else if (!strcmp(name, "--theme") && n == 1 && v[0] >= 1 && v[0] <= 99)
        o.theme = (int)v[0];
    else if (!strcmp(name, "--difficulty") && n == 1)
        o.difficulty = (int)v[0];
    else
        return false;
    return true;
}

bool ParseArgs(int argc, char** argv, Options& o)
{
    std::vector<const char*> positional;
    for (int i = 1; i < argc; ++i) {
        if (strncmp(argv[i], "--", 2) == 0) {
            if (i + 1 >= argc || !ParseOption(argv[i], argv[i + 1], o)) {
                fprintf(stderr, "levelview: bad option %s\n", argv[i]);
                return false;
            }
            ++i;
        } else {
            positional.push_back(argv[i]);
        }
    }
    if (positional.size() != 3)
        return false;
    o.levelFile = positional[0];
    o.levelIndex = atoi(positional[1]);
    o.out = positional[2];
    return true;
}

// A window with the game's GL state (clockwise front faces, 45 degree view).
bool OpenWindow(int width, int height)
{
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (!SDL_SetVideoMode(width, height, 0, SDL_OPENGL)) {
        fprintf(stderr, "levelview: no OpenGL window: %s\n", SDL_GetError());
        return false;
    }
    InitGLState(width, height, 45.0);
    Set2DScreenSize(width, height);
    // As the game does at start-up: without edge clamping the clamped floor
    // tiles show dark seams.
    CheckEdgeClampExtension();
    return true;
}

Level* LoadLevel(const char* levelFile, int index)
{
    char path[PAK_PATH_MAX];
    if (!ResolvePakPath(levelFile, path)) {
        fprintf(stderr, "levelview: cannot resolve %s\n", levelFile);
        return nullptr;
    }
    if (!LevelFileLoad(path))
        return nullptr;
    Level* level = LevelAt(index);
    if (!level)
        fprintf(stderr, "levelview: %s has no level %d\n", levelFile, index);
    return level;
}

void PlaceMarbles(const Options& o, PlayState& play)
{
    if (o.marbles.empty())
        return;
    play.ballCount = (int)o.marbles.size();
    for (int i = 0; i < play.ballCount; ++i) {
        const MarbleOption& m = o.marbles[i];
        Ball& ball = play.balls[i];
        ball = Ball();
        ball.index = i;
        ball.colour = m.colour;
        ball.x = ball.prevX = m.x * CellUnits;
        ball.y = ball.prevY = m.y * CellUnits;
        ball.spinW = 1;
        ball.cellX = (int)floorf(m.x), ball.cellY = (int)floorf(m.y);
        ball.size = 48, ball.radius = 24, ball.mass = 1, ball.surface = 1;
        ball.flags = BallPresent;
        ball.scale = m.alpha;
        if (m.alpha < 100)
            ball.flags |= BallTeleportIn;
    }
}

void ApplyOptions(const Options& o, PlayState& play)
{
    PlaceMarbles(o, play);
    play.tiltX = o.tiltX, play.tiltY = o.tiltY;
    for (int g = 0; g < MaxGroups; ++g) {
        Button& button = play.buttons[g];
        button.progress = o.doorProgress[g];
        if (button.cell && o.buttonDown[g])
            button.cell->state = 1;
    }
    for (int i = 0; i < play.bonusCount && i < MaxBonuses; ++i)
        if (o.collected[i])
            play.bonuses[i].state = 2, play.bonuses[i].phase = o.collectPhase[i];
    play.lives = o.lives;
    play.gameDifficulty = o.difficulty;
    play.candidate.score = o.score;
    play.levelSeconds = o.seconds;
    gameState.reflections = o.reflect;
    gameState.drawBackground = o.background;
}

bool SaveFrame(const char* path, int width, int height)
{
    std::vector<unsigned char> pixels((size_t)width * height * 3), flipped(pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    const size_t row = (size_t)width * 3;
    for (int y = 0; y < height; ++y)
        memcpy(&flipped[y * row], &pixels[(height - 1 - y) * row], row);
    const size_t length = strlen(path);
    if (length > 4 && strcasecmp(path + length - 4, ".bmp") == 0) {
        SDL_Surface* image = SDL_CreateRGBSurfaceFrom(flipped.data(), width, height, 24,
                                                      (int)row, 0x0000ff, 0x00ff00, 0xff0000, 0);
        const bool saved = image && SDL_SaveBMP(image, path) == 0;
        SDL_FreeSurface(image);
        return saved;
    }
    return WritePng(path, flipped.data(), width, height);
}

// One frame as the play loop draws it: the scene from the camera, with the
// sphere behind the board.
void DrawPlayFrame(const Options& o, PlayState& play)
{
    if (o.menu) {
        DrawMenuBackdrop(1.0f);
        DrawFooterLine();
        return;
    }
    if (o.background)
        QueueSceneBackdrop(1.0f, 0.00075f);
    PlaceCamera(o.yaw, o.pitch, o.distance);
    DrawLevelScene(play, o.hud != 0);
}

// Processor seconds of the whole process (RUSAGE_SELF), the renderer's
// threads included, or of the calling thread alone (RUSAGE_THREAD): on a
// machine shared with other work they vary far less than the clock.
double ProcessorSeconds(int who)
{
    rusage usage;
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Every frame but the last is swapped, so the last stays in the back buffer
// for SaveFrame; glFinish makes the timing include the drawing itself. The
// software renderer sets triangles up on the calling thread and fills pixels
// on threads of its own, so the calling thread's share tells which of the
// two a change of the scene moved.
void DrawFrames(const Options& o, PlayState& play)
{
    if (o.frames > 1)
        printf("renderer: %s\n", (const char*)glGetString(GL_RENDERER));
    const double cpuStart = ProcessorSeconds(RUSAGE_SELF);
    const double threadStart = ProcessorSeconds(RUSAGE_THREAD);
    const Uint32 start = SDL_GetTicks();
    for (int frame = 0; frame < o.frames; ++frame) {
        DrawPlayFrame(o, play);
        if (frame + 1 < o.frames)
            SDL_GL_SwapBuffers();
    }
    glFinish();
    const Uint32 elapsed = SDL_GetTicks() - start;
    const double cpu = ProcessorSeconds(RUSAGE_SELF) - cpuStart;
    const double thread = ProcessorSeconds(RUSAGE_THREAD) - threadStart;
    if (o.frames > 1) {
        printf("frames: %d in %u ms, %.1f per second; processor %.2f ms per frame\n", o.frames,
               elapsed, elapsed ? o.frames * 1000.0 / elapsed : 0.0, cpu * 1000.0 / o.frames);
        printf("calling thread: %.2f of those ms\n", thread * 1000.0 / o.frames);
    }
}

int Draw(const Options& o)
{
    if (!LoadConfigAndTexts())
        fprintf(stderr, "levelview: no language texts; the HUD has no labels\n");
    if (!OpenWindow(o.width, o.height))
        return 1;
    Level* level = LoadLevel(o.levelFile, o.levelIndex);
    if (!level)
        return 1;
    PlayState& play = gameState.play;
    play.level = level;
    play.levelIndex = o.levelIndex;
    LevelSetup();
    ApplyOptions(o, play);

    PlaceCamera(0, -45, 1.5f);
    ResetGameLighting(o.width, o.height);
    SetLight0Colour(1, 1, 1, 1);
    if (!CreateBoardLists() || !LoadTheme(o.theme - 1)) {
        fprintf(stderr, "levelview: the board models or the theme did not load\n");
        return 1;
    }
    if (!BuildBoardLists(play)) {
        fprintf(stderr, "levelview: level %d is larger than 32 x 32 cells\n", o.levelIndex);
        return 1;
    }
    if (o.hud && !OpenHudFont())
        fprintf(stderr, "levelview: the HUD font did not open\n");

    if ((o.background || o.menu) && !LoadMenuObjects()) {
        fprintf(stderr, "levelview: the background sphere did not load\n");
        return 1;
    }
    if (o.menu) {
        // The marbles start far away and fade in as they do after start-up.
        StartMenuMarbles();
        SetMenuGLState(o.width, o.height);
        glFrontFace(GL_CW);
    }
    DrawFrames(o, play);
    const bool saved = SaveFrame(o.out, o.width, o.height);
    if (!saved)
        fprintf(stderr, "levelview: cannot write %s\n", o.out);
    CloseHudFont();
    FreeMenuObjects();
    DeleteBoardLists();
    FreeTheme();
    LevelListClear();
    return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArgs(argc, argv, options))
        return Usage();
    std::string out = options.out;
    if (out[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            out = std::string(cwd) + "/" + out;
    }
    options.out = out.c_str();
    // A plain level path is read after the move into the run directory.
    std::string levelFile = options.levelFile;
    if (strncmp(options.levelFile, "zip:", 4) != 0 && options.levelFile[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            levelFile = std::string(cwd) + "/" + levelFile;
    }
    options.levelFile = levelFile.c_str();
    if (options.runDir && chdir(options.runDir) != 0) {
        fprintf(stderr, "levelview: cannot enter %s\n", options.runDir);
        return 1;
    }
    // A display that has just started, or is resetting after its last
    // client, may refuse the first connection.
    int started = -1;
    for (int i = 0; i < 20 && started != 0; ++i) {
        started = SDL_Init(SDL_INIT_VIDEO);
        if (started != 0)
            SDL_Delay(250);
    }
    if (started != 0 || !InitTextSystem()) {
        fprintf(stderr, "levelview: SDL or TrueType did not start: %s\n", SDL_GetError());
        return 1;
    }
    const int result = Draw(options);
    QuitTextSystem();
    SDL_Quit();
    return result;
}

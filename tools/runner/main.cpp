// runner [-t] [-d difficulty] [-s second] [--frame-ms MS] [--score S] [--lives L]
//        LEVELFILE INDEX SCRIPT
//
// Plays SCRIPT (see README.md) on level INDEX of LEVELFILE in ticks of 1/60 s
// and prints "won at tick N score S lives L", "lost a marble at tick N",
// "time up at tick N", "game lost at tick N" or "out of ticks". With
// --frame-ms the ticks come through the play loop's accumulator, a frame of
// MS milliseconds at a time.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/level.h"
#include "sim/fixed_step.h"
#include "sim/sim_step.h"
#include "res/pak.h"

namespace {

struct Run {
    long ticks;
    int keys;
};

struct Options {
    bool trace = false;
    int difficulty = 1;
    unsigned startSecond = 12 * 3600;
    double frameMs = 0.0;  // 0: one tick at a time
    long score = -1;       // -1: the new game's own
    long lives = -1;
    const char* levelFile = nullptr;
    int levelIndex = 0;
    const char* script = nullptr;
};

int Usage()
{
    fprintf(stderr, "usage: runner [-t] [-d difficulty] [-s second] [--frame-ms MS] [--score S]"
                    " [--lives L] LEVELFILE INDEX SCRIPT\n");
    return 64;
}

bool ParseKeys(const char* word, int* keys)
{
    *keys = 0;
    for (const char* c = word; *c; ++c) {
        switch (*c) {
        case 'L': *keys |= SimKeyLeft; break;
        case 'R': *keys |= SimKeyRight; break;
        case 'U': *keys |= SimKeyUp; break;
        case 'D': *keys |= SimKeyDown; break;
        case 'F': *keys |= SimKeyFine; break;
        case '-': break;
        default: return false;
        }
    }
    return true;
}

bool ParseLine(char* line, int lineNo, std::vector<Run>* runs)
{
    if (char* hash = strchr(line, '#'))
        *hash = 0;
    char* count = strtok(line, " \t\r\n");
    if (!count)
        return true;
    char* keys = strtok(nullptr, " \t\r\n");
    char* end = nullptr;
    long ticks = strtol(count, &end, 10);
    Run run{ticks, 0};
    if (*end || ticks < 0 || ticks > 100000000L || (keys && !ParseKeys(keys, &run.keys))
        || strtok(nullptr, " \t\r\n")) {
        fprintf(stderr, "script line %d: expected \"TICKS [KEYS]\"\n", lineNo);
        return false;
    }
    runs->push_back(run);
    return true;
}

bool ReadScript(const char* path, std::vector<Run>* runs)
{
    FILE* file = strcmp(path, "-") == 0 ? stdin : fopen(path, "r");
    if (!file) {
        fprintf(stderr, "cannot open script %s\n", path);
        return false;
    }
    char line[512];
    bool ok = true;
    for (int lineNo = 1; ok && fgets(line, sizeof line, file); ++lineNo)
        ok = ParseLine(line, lineNo, runs);
    if (file != stdin)
        fclose(file);
    return ok;
}

// A whole number in [lo, hi], all of the word.
bool ParseLong(const char* word, long lo, long hi, long* value)
{
    char* end = nullptr;
    *value = strtol(word, &end, 10);
    return end != word && *end == 0 && *value >= lo && *value <= hi;
}

// A frame of more than a second is no frame rate anyone plays at.
bool ParseFrameMs(const char* word, double* ms)
{
    char* end = nullptr;
    *ms = strtod(word, &end);
    return end != word && *end == 0 && *ms > 0.0 && *ms <= 1000.0;
}

bool ParseOption(int argc, char** argv, int* i, Options* o)
{
    const char* name = argv[*i];
    if (strcmp(name, "-t") == 0) {
        o->trace = true;
        return true;
    }
    if (*i + 1 >= argc)
        return false;
    const char* value = argv[++*i];
    if (strcmp(name, "-d") == 0)
        o->difficulty = atoi(value);
    else if (strcmp(name, "-s") == 0)
        o->startSecond = (unsigned)strtoul(value, nullptr, 10);
    else if (strcmp(name, "--frame-ms") == 0)
        return ParseFrameMs(value, &o->frameMs);
    else if (strcmp(name, "--score") == 0)
        return ParseLong(value, 0, 4000000000L, &o->score);
    else if (strcmp(name, "--lives") == 0)
        return ParseLong(value, 0, 1000000, &o->lives);
    else
        return false;
    return true;
}

bool ParseOptions(int argc, char** argv, Options* o)
{
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1]; ++i) {
        if (!ParseOption(argc, argv, &i, o))
            return false;
    }
    if (argc - i != 3 || o->difficulty < 0 || o->difficulty > 2)
        return false;
    o->levelFile = argv[i];
    o->levelIndex = atoi(argv[i + 1]);
    o->script = argv[i + 2];
    return true;
}

// Level files may be given as a "zip:" locator into data.pak, as the game names them.
bool LoadLevels(const char* path)
{
    char resolved[PAK_PATH_MAX];
    if (strncmp(path, "zip:", 4) == 0) {
        if (!ResolvePakPath(path, resolved)) {
            fprintf(stderr, "cannot resolve %s\n", path);
            return false;
        }
        path = resolved;
    }
    return LevelFileLoad(path) == 1;
}

void TraceTick(long tick)
{
    const PlayState& ps = gameState.play;
    // Every digit a float holds: two traces that print alike ran alike.
    printf("tick %ld tilt %.9g %.9g\n", tick, ps.tiltX, ps.tiltY);
    for (int i = 0; i < ps.ballCount; ++i) {
        const Ball& b = ps.balls[i];
        printf("  marble %d x %.9g y %.9g vx %.9g vy %.9g flags %d\n", i, b.x, b.y, b.vx, b.vy,
               b.flags);
    }
}

// Prints the outcome; returns the exit status, or -1 while play goes on.
int Report(int outcome, long tick)
{
    switch (outcome) {
    case SimLevelWon:
    case SimGameWon:
        printf("won at tick %ld score %u lives %d\n", tick, gameState.play.candidate.score,
               gameState.play.lives);
        return 0;
    case SimMarbleLost:
        printf("lost a marble at tick %ld\n", tick);
        return 1;
    case SimTimeUp:
        printf("time up at tick %ld\n", tick);
        return 1;
    case SimGameLost:
        printf("game lost at tick %ld\n", tick);
        return 1;
    default:
        return -1;
    }
}

int PlayTicks(const std::vector<Run>& runs, bool trace)
{
    long tick = 0;
    for (const Run& run : runs) {
        for (long i = 0; i < run.ticks; ++i) {
            int outcome = SimStep(run.keys);
            ++tick;
            if (trace)
                TraceTick(tick);
            int status = Report(outcome, tick);
            if (status >= 0)
                return status;
        }
    }
    printf("out of ticks\n");
    return 2;
}

// The script in frames, as the game plays it: each frame of frameMs hands
// its time to SimAdvance, and the keys held through the frame's ticks are
// the script's keys at the end of the frame. A key change at tick k of the
// script happens at k/60 s, and the frame it falls in sees it.
struct FramePlay {
    std::vector<int> keys;  // the script's keys, tick by tick
    long ticksRun;          // ticks run before this frame
    long frameKey;          // the script tick whose keys this frame holds
    bool trace;
};

bool FrameMayTick(void* context)
{
    const FramePlay* p = (const FramePlay*)context;
    return p->ticksRun < (long)p->keys.size();
}

void FrameBeforeTick(int, void* context)
{
    const FramePlay* p = (const FramePlay*)context;
    SimSetTiltKeys(p->keys[(size_t)p->frameKey]);
}

void FrameAfterTick(int, int, void* context)
{
    FramePlay* p = (FramePlay*)context;
    ++p->ticksRun;
    if (p->trace)
        TraceTick(p->ticksRun);
}

int PlayFrames(const std::vector<Run>& runs, double frameMs, bool trace)
{
    FramePlay p;
    for (const Run& run : runs)
        p.keys.insert(p.keys.end(), (size_t)run.ticks, run.keys);
    p.ticksRun = 0;
    p.trace = trace;
    SimPace pace;
    SimPaceReset(&pace);
    const int64_t frameUnits = (int64_t)llround(frameMs * 60.0);
    const long count = (long)p.keys.size();
    int64_t now = 0;  // the end of this frame, in 1/60 ms
    SimTickHooks hooks = {FrameMayTick, FrameBeforeTick, FrameAfterTick, &p};
    while (p.ticksRun < count) {
        now += frameUnits;
        // The last tick that began before the frame ended.
        p.frameKey = (long)((now - 1) / SimTickUnits);
        if (p.frameKey >= count)
            p.frameKey = count - 1;
        int outcome = SimAdvance(&pace, frameMs, hooks, nullptr);
        int status = Report(outcome, p.ticksRun);
        if (status >= 0)
            return status;
    }
    printf("out of ticks\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, &options))
        return Usage();
    std::vector<Run> runs;
    if (!ReadScript(options.script, &runs) || !LoadLevels(options.levelFile))
        return 64;
    frameClock.factor = 1.0f;
    SimUseTickClock(options.startSecond);
    if (!SimStartLevel(options.levelIndex, options.difficulty)) {
        fprintf(stderr, "level %d not in %s (%d levels)\n", options.levelIndex, options.levelFile,
                levelList.count);
        LevelListClear();
        return 64;
    }
    // As a loaded game: the lives already earned lie at or below the score.
    if (options.score >= 0)
        gameState.play.candidate.score = gameState.play.lifeScoreMark = (uint32_t)options.score;
    if (options.lives >= 0)
        gameState.play.lives = (int)options.lives;
    int status = options.frameMs > 0.0 ? PlayFrames(runs, options.frameMs, options.trace)
                                       : PlayTicks(runs, options.trace);
    LevelListClear();
    return status;
}

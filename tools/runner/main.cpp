// runner [-t] [-d difficulty] [-s second] LEVELFILE INDEX SCRIPT
//
// Plays SCRIPT (see README.md) on level INDEX of LEVELFILE at frame factor 1.0
// and prints "won at tick N score S", "lost a marble at tick N",
// "time up at tick N", "game lost at tick N" or "out of ticks".
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/level.h"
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
    const char* levelFile = nullptr;
    int levelIndex = 0;
    const char* script = nullptr;
};

int Usage()
{
    fprintf(stderr, "usage: runner [-t] [-d difficulty] [-s second] LEVELFILE INDEX SCRIPT\n");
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

bool ParseOptions(int argc, char** argv, Options* o)
{
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1]; ++i) {
        if (strcmp(argv[i], "-t") == 0)
            o->trace = true;
        else if (strcmp(argv[i], "-d") == 0 && i + 1 < argc)
            o->difficulty = atoi(argv[++i]);
        else if (strcmp(argv[i], "-s") == 0 && i + 1 < argc)
            o->startSecond = (unsigned)strtoul(argv[++i], nullptr, 10);
        else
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
    printf("tick %ld tilt %.4f %.4f\n", tick, ps.tiltX, ps.tiltY);
    for (int i = 0; i < ps.ballCount; ++i) {
        const Ball& b = ps.balls[i];
        printf("  marble %d x %.3f y %.3f vx %.4f vy %.4f flags %d\n", i, b.x, b.y, b.vx, b.vy,
               b.flags);
    }
}

// Prints the outcome; returns the exit status, or -1 while play goes on.
int Report(int outcome, long tick)
{
    switch (outcome) {
    case SimLevelWon:
    case SimGameWon:
        printf("won at tick %ld score %u\n", tick, gameState.play.candidate.score);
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

int Play(const std::vector<Run>& runs, bool trace)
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
    int status = Play(runs, options.trace);
    LevelListClear();
    return status;
}

// rules_bench LEVELFILE INDEX [SECONDS]
//
// Plays level INDEX of LEVELFILE headless through the game's own simulation
// step for about SECONDS of processor time (default 2) and prints
//   ticks N cpu S ticks_per_second T marbles M restarts R
// The tilt goes round the four directions, 90 ticks each, so every marble
// keeps rolling into walls, each other, mud, ice and slopes. A decisive
// outcome (won, lost) starts the level again and counts as a restart.
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "core/state.h"
#include "core/level.h"
#include "sim/sim_step.h"

namespace {

double ProcessSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

int KeysAt(long tick)
{
    static const int kRound[4] = {SimKeyLeft, SimKeyUp, SimKeyRight, SimKeyDown};
    return kRound[(tick / 90) % 4];
}

// Runs `count` ticks from tick `first`; the number of restarts.
long Run(int levelIndex, long first, long count)
{
    long restarts = 0;
    for (long tick = first; tick < first + count; ++tick) {
        if (SimStep(KeysAt(tick)) != SimPlaying) {
            ++restarts;
            SimStartLevel(levelIndex, 0);
        }
    }
    return restarts;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: rules_bench LEVELFILE INDEX [SECONDS]\n");
        return 64;
    }
    const int index = atoi(argv[2]);
    const double seconds = argc == 4 ? atof(argv[3]) : 2.0;
    if (LevelFileLoad(argv[1]) != 1)
        return 64;
    frameClock.factor = 1.0f;
    SimUseTickClock(12 * 3600);
    // EASY: no time limit, so only the marbles decide.
    if (!SimStartLevel(index, 0)) {
        fprintf(stderr, "rules_bench: no level %d in %s\n", index, argv[1]);
        return 64;
    }
    const int marbles = gameState.play.ballCount;
    long tick = 600;
    long restarts = Run(index, 0, tick);  // warm the caches
    restarts = 0;
    const double start = ProcessSeconds();
    double spent = 0;
    while (spent < seconds) {
        restarts += Run(index, tick, 600);
        tick += 600;
        spent = ProcessSeconds() - start;
    }
    const long ticks = tick - 600;
    printf("ticks %ld cpu %.3f ticks_per_second %.0f marbles %d restarts %ld\n", ticks, spent,
           ticks / spent, marbles, restarts);
    LevelListClear();
    return 0;
}

// solver [-r] [-j] [-d DIFFICULTY] [-m MOVES] [-n NODES] [-t TAPS] [-o SCRIPT] LEVELS LEVEL
//
// Looks for an input script that wins one level, playing the game's own
// simulation step (sim/sim_step.h) exactly as tools/runner replays it.
// LEVELS is a level file, or a level source (.txt) compiled on the fly; LEVEL
// is a 0-based index or, for a source, a level name.
//
// The search is breadth-first over moves. A move holds one tilt direction,
// either until every marble rests or for a tap of one of the TAPS lengths
// (ticks, comma-separated, default 8,16,30), then
// lets the board level out until everything rests again. States reached
// before, judged on marble positions rounded to 2 units, marble flags and
// button states, are not searched again; a move that loses a marble or runs
// out of time (HARD, the default) is dropped. The first winning sequence is
// the one with the fewest moves.
//
// The script (runner format) goes to SCRIPT or standard output, headed by a
// comment with the moves and ticks; exit status 0. When nothing wins within
// MOVES moves and NODES tried moves: a message on stderr, exit status 1.
//
// -j ends a held tilt also when nothing has moved for 30 ticks: two marbles
// pressed together by the tilt can keep a speed that moves neither, which a
// player sees as rest and lets go of (the marbles then part as the board
// levels out); without -j such a tilt is given up at the hold limit.
//
// -r (report) goes on past the first win and visits every state the moves
// reach, then prints one line: the shortest win's moves and ticks, the states
// seen when it was found, the reachable states and how many of them are dead
// ends (no sequence of moves wins from them), e.g. "6 1234 310 2400 12";
// moves and ticks are "-" when nothing wins. Its moves tilt until everything
// rests, with taps only when -t names them. MOVES does not apply; when NODES
// tried moves do not visit every state it says so and exits with 1.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/level.h"
#include "sim/sim_step.h"
#include "tools/levelc/level_source.h"

namespace {

struct Options {
    int difficulty = 2;
    int maxMoves = 14;
    long maxNodes = 60000;
    const char* output = nullptr;
    std::vector<int> taps{8, 16, 30};  // tap lengths, ticks (even, see PlayMove)
    const char* levels = nullptr;
    const char* level = nullptr;
    bool report = false;
    bool tapsGiven = false;
};

struct Move {
    int keys;
    int hold;  // ticks to hold, 0: until every marble rests
};

// One run of the script: keys held for a number of ticks.
struct Run {
    long ticks;
    int keys;
};

enum MoveResult { MoveSettled, MoveWon, MoveFailed };

struct Node {
    SimSnapshot snapshot;
    int parent;  // index into the history, -1 for the start
};

struct Step {
    int parent;
    std::vector<Run> runs;
};

const int kHoldLimit = 360;     // a tilt that never settles is given up
const int kSettleLimit = 900;   // nor is a board that never comes to rest

bool Decisive(int outcome)
{
    return outcome != SimPlaying;
}

// Every marble still or gone, no teleport or fall under way, no door moving.
bool AllStill()
{
    const PlayState& ps = gameState.play;
    for (int i = 0; i < ps.ballCount; ++i) {
        const Ball& b = ps.balls[i];
        if (b.flags != 0 && (b.flags != BallPresent || b.vx != 0.0f || b.vy != 0.0f))
            return false;
    }
    for (int g = 0; g < MaxGroups; ++g)
        if (ps.buttons[g].active && ps.buttons[g].speed != 0.0f)
            return false;
    return true;
}

bool AllDoorsStill()
{
    const PlayState& ps = gameState.play;
    for (int g = 0; g < MaxGroups; ++g)
        if (ps.buttons[g].active && ps.buttons[g].speed != 0.0f)
            return false;
    return true;
}

bool AtRest()
{
    return AllStill() && gameState.play.tiltX == 0.0f && gameState.play.tiltY == 0.0f;
}

bool jamEndsTilt = false;

// Marble positions, to tell a jam from a roll: two marbles pressed together
// by the tilt can keep a speed that moves neither, so they never count as
// still while the key is held, although the board shows them at rest.
std::vector<float> Positions()
{
    const PlayState& ps = gameState.play;
    std::vector<float> at;
    for (int i = 0; i < ps.ballCount; ++i) {
        at.push_back(ps.balls[i].x);
        at.push_back(ps.balls[i].y);
        at.push_back((float)ps.balls[i].flags);
        at.push_back(ps.balls[i].scale);
    }
    return at;
}

// Plays one move from the current state, appending the ticks it used to runs.
MoveResult PlayMove(const Move& move, std::vector<Run>& runs)
{
    const long kJamTicks = 30;  // unmoved this long under the tilt: jammed (-j)
    long held = 0, unmoved = 0;
    std::vector<float> last = Positions();
    for (;;) {
        int outcome = SimStep(move.keys);
        ++held;
        std::vector<float> now = Positions();
        unmoved = now == last && AllDoorsStill() ? unmoved + 1 : 0;
        last.swap(now);
        if (Decisive(outcome)) {
            runs.push_back({held, move.keys});
            return outcome == SimLevelWon || outcome == SimGameWon ? MoveWon : MoveFailed;
        }
        // Runs of even length keep every key change on an even tick, where a
        // player drawing two ticks a frame can make it too.
        bool done = move.hold ? held >= move.hold
                              : (held >= 20 && held % 2 == 0 && (AllStill() || (jamEndsTilt && unmoved >= kJamTicks)));
        if (done)
            break;
        if (held >= kHoldLimit)
            return MoveFailed;
    }
    runs.push_back({held, move.keys});
    // Level out; a level is won only after the marbles have stopped on their
    // pads with the board level, a few ticks after everything rests.
    long released = 0, restTicks = 0;
    while (released < kSettleLimit && (restTicks < 4 || released % 2 != 0)) {
        int outcome = SimStep(0);
        ++released;
        if (Decisive(outcome)) {
            runs.push_back({released, 0});
            return outcome == SimLevelWon || outcome == SimGameWon ? MoveWon : MoveFailed;
        }
        restTicks = AtRest() ? restTicks + 1 : 0;
    }
    if (restTicks < 4)
        return MoveFailed;
    runs.push_back({released, 0});
    return MoveSettled;
}

std::string StateKey()
{
    const PlayState& ps = gameState.play;
    std::string key;
    char buf[64];
    for (int i = 0; i < ps.ballCount; ++i) {
        const Ball& b = ps.balls[i];
        snprintf(buf, sizeof buf, "%d:%ld,%ld;", b.flags, lround(b.x / 2.0f), lround(b.y / 2.0f));
        key += buf;
    }
    for (int g = 0; g < MaxGroups; ++g)
        if (ps.buttons[g].active)
            key += ps.buttons[g].cell && ps.buttons[g].cell->state ? '1' : '0';
    return key;
}

std::vector<Move> MoveSet(const Options& o)
{
    const int dirs[] = {SimKeyLeft, SimKeyRight, SimKeyUp, SimKeyDown};
    std::vector<Move> moves;
    for (int d : dirs)
        moves.push_back({d, 0});
    for (int tap : o.taps)
        for (int d : dirs)
            moves.push_back({d, tap});
    return moves;
}

std::vector<Run> Unwind(const std::vector<Step>& history, int last)
{
    std::vector<const Step*> chain;
    for (int i = last; i >= 0; i = history[i].parent)
        chain.push_back(&history[i]);
    std::vector<Run> runs;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const Run& r : (*it)->runs) {
            if (!runs.empty() && runs.back().keys == r.keys)
                runs.back().ticks += r.ticks;
            else
                runs.push_back(r);
        }
    return runs;
}

// Breadth-first search; fills runs and moves on success.
bool Search(const Options& o, std::vector<Run>& runs, int& moveCount)
{
    std::vector<Move> moves = MoveSet(o);
    std::vector<Step> history;
    std::set<std::string> seen;
    std::vector<Node> frontier(1);
    SimSave(&frontier[0].snapshot);
    frontier[0].parent = -1;
    seen.insert(StateKey());
    long tried = 0;
    for (int depth = 1; depth <= o.maxMoves && !frontier.empty(); ++depth) {
        std::vector<Node> next;
        for (const Node& node : frontier) {
            for (const Move& move : moves) {
                if (++tried > o.maxNodes)
                    return false;
                SimRestore(node.snapshot);
                Step step{node.parent, {}};
                MoveResult result = PlayMove(move, step.runs);
                if (result == MoveFailed)
                    continue;
                if (result == MoveSettled && !seen.insert(StateKey()).second)
                    continue;
                history.push_back(step);
                if (result == MoveWon) {
                    runs = Unwind(history, (int)history.size() - 1);
                    moveCount = depth;
                    return true;
                }
                next.emplace_back();
                SimSave(&next.back().snapshot);
                next.back().parent = (int)history.size() - 1;
            }
        }
        frontier.swap(next);
    }
    return false;
}

struct Report {
    int moves = -1;
    long ticks = 0;
    long searched = 0;   // states seen when the shortest win was found
    long reachable = 0;
    long deadEnds = 0;
};

long TotalTicks(const std::vector<Run>& runs)
{
    long ticks = 0;
    for (const Run& r : runs)
        ticks += r.ticks;
    return ticks;
}

// Dead ends: states from which no path of moves reaches one that wins.
long CountDeadEnds(const std::vector<std::vector<int>>& next, const std::vector<char>& wins)
{
    size_t n = next.size();
    std::vector<std::vector<int>> back(n);
    for (size_t i = 0; i < n; ++i)
        for (int j : next[i])
            back[j].push_back((int)i);
    std::vector<char> alive(wins);
    std::vector<int> queue;
    for (size_t i = 0; i < n; ++i)
        if (alive[i])
            queue.push_back((int)i);
    while (!queue.empty()) {
        int j = queue.back();
        queue.pop_back();
        for (int i : back[j])
            if (!alive[i])
                alive[i] = 1, queue.push_back(i);
    }
    long dead = 0;
    for (char a : alive)
        dead += !a;
    return dead;
}

// Breadth-first over every reachable state, keeping only the graph's edges
// and the snapshots of two depths, so that large levels fit in memory.
bool Explore(const Options& o, Report& report)
{
    std::vector<Move> moves = MoveSet(o);
    std::vector<Step> history;
    std::map<std::string, int> ids;
    std::vector<std::vector<int>> next(1);
    std::vector<char> wins(1, 0);
    std::vector<Node> frontier(1);  // parent: the node's own id here
    std::vector<int> stepOf(1, -1);   // history index that reached each state
    SimSave(&frontier[0].snapshot);
    frontier[0].parent = 0;
    ids[StateKey()] = 0;
    long tried = 0;
    for (int depth = 1; !frontier.empty(); ++depth) {
        std::vector<Node> coming;
        for (const Node& node : frontier) {
            for (const Move& move : moves) {
                if (++tried > o.maxNodes)
                    return false;
                SimRestore(node.snapshot);
                Step step{stepOf[node.parent], {}};
                MoveResult result = PlayMove(move, step.runs);
                if (result == MoveFailed)
                    continue;
                if (result == MoveWon) {
                    wins[node.parent] = 1;
                    if (report.moves < 0) {
                        history.push_back(step);
                        report.moves = depth;
                        report.ticks = TotalTicks(Unwind(history, (int)history.size() - 1));
                        report.searched = (long)ids.size();
                    }
                    continue;
                }
                auto found = ids.emplace(StateKey(), (int)ids.size());
                next[node.parent].push_back(found.first->second);
                if (!found.second)
                    continue;
                history.push_back(step);
                stepOf.push_back((int)history.size() - 1);
                next.emplace_back();
                wins.push_back(0);
                coming.emplace_back();
                SimSave(&coming.back().snapshot);
                coming.back().parent = found.first->second;
            }
        }
        frontier.swap(coming);
    }
    report.reachable = (long)ids.size();
    report.deadEnds = CountDeadEnds(next, wins);
    return true;
}

// A level source is compiled to a private temporary level file; the level
// may then be named.
bool PrepareLevels(const Options& o, std::string& file, int& index)
{
    std::string path = o.levels;
    char* end = nullptr;
    long number = strtol(o.level, &end, 10);
    index = *end ? -1 : (int)number;
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".txt") != 0) {
        file = path;
        return index >= 0;
    }
    std::vector<SourceLevel> levels;
    std::string error;
    if (!CompileLevelSourceFile(path, levels, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].id == o.level)
            index = (int)i;
    char temp[] = "/tmp/solver-XXXXXX";
    int fd = mkstemp(temp);
    if (fd < 0 || index < 0 || index >= (int)levels.size()) {
        fprintf(stderr, "no level %s in %s\n", o.level, o.levels);
        if (fd >= 0)
            close(fd), unlink(temp);
        return false;
    }
    std::string data = EncodeLevelFile(levels);
    bool ok = write(fd, data.data(), data.size()) == (ssize_t)data.size();
    close(fd);
    file = temp;
    return ok;
}

// "8,16,30": the tap lengths to try; bad or non-positive entries are skipped.
std::vector<int> ParseTaps(const char* list)
{
    std::vector<int> taps;
    for (const char* p = list; *p;) {
        char* end = nullptr;
        long n = strtol(p, &end, 10);
        if (end == p)
            break;
        if (n > 0 && n <= kHoldLimit)
            taps.push_back((int)n);
        p = *end == ',' ? end + 1 : end;
    }
    return taps;
}

bool ParseOptions(int argc, char** argv, Options& o)
{
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (strcmp(argv[i], "-r") == 0) {
            o.report = true;
            --i;
        } else if (strcmp(argv[i], "-j") == 0) {
            jamEndsTilt = true;
            --i;
        } else if (strcmp(argv[i], "-d") == 0)
            o.difficulty = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "-m") == 0)
            o.maxMoves = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "-n") == 0)
            o.maxNodes = atol(argv[i + 1]);
        else if (strcmp(argv[i], "-o") == 0)
            o.output = argv[i + 1];
        else if (strcmp(argv[i], "-t") == 0)
            o.taps = ParseTaps(argv[i + 1]), o.tapsGiven = true;
        else
            return false;
    }
    // Every tap length multiplies the states a report visits; it tilts all
    // the way unless told otherwise.
    if (o.report && !o.tapsGiven)
        o.taps.clear();
    if (argc - i != 2 || o.difficulty < 0 || o.difficulty > 2)
        return false;
    o.levels = argv[i];
    o.level = argv[i + 1];
    return true;
}

void WriteScript(FILE* out, const Options& o, const std::vector<Run>& runs, int moves)
{
    long ticks = 0;
    for (const Run& r : runs)
        ticks += r.ticks;
    fprintf(out, "# level %s: won in %d moves, %ld ticks (%.1f s)\n", o.level, moves, ticks, ticks / 60.0);
    for (const Run& r : runs) {
        std::string keys;
        if (r.keys & SimKeyLeft) keys += 'L';
        if (r.keys & SimKeyRight) keys += 'R';
        if (r.keys & SimKeyUp) keys += 'U';
        if (r.keys & SimKeyDown) keys += 'D';
        if (r.keys & SimKeyFine) keys += 'F';
        fprintf(out, "%ld %s\n", r.ticks, keys.empty() ? "-" : keys.c_str());
    }
}

} // namespace

static int Solve(int argc, char** argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        fprintf(stderr, "usage: solver [-r] [-d DIFFICULTY] [-m MOVES] [-n NODES] [-t TAPS] [-o SCRIPT] LEVELS LEVEL\n");
        return 64;
    }
    std::string file;
    int index = 0;
    if (!PrepareLevels(o, file, index))
        return 64;
    bool loaded = LevelFileLoad(file.c_str()) == 1;
    if (file != o.levels)
        unlink(file.c_str());
    frameClock.factor = 1.0f;
    SimUseTickClock(12 * 3600);
    if (!loaded || !SimStartLevel(index, o.difficulty)) {
        fprintf(stderr, "level %s not in %s\n", o.level, o.levels);
        return 64;
    }
    if (o.report) {
        Report r;
        bool complete = Explore(o, r);
        LevelListClear();
        if (!complete) {
            fprintf(stderr, "level %s: more than %ld tries to visit every state\n", o.level, o.maxNodes);
            return 1;
        }
        if (r.moves < 0)
            printf("- - %ld %ld %ld\n", r.reachable, r.reachable, r.deadEnds);
        else
            printf("%d %ld %ld %ld %ld\n", r.moves, r.ticks, r.searched, r.reachable, r.deadEnds);
        return 0;
    }
    std::vector<Run> runs;
    int moves = 0;
    if (!Search(o, runs, moves)) {
        fprintf(stderr, "no win found for level %s within %d moves and %ld tries\n", o.level, o.maxMoves,
                o.maxNodes);
        LevelListClear();
        return 1;
    }
    FILE* out = o.output ? fopen(o.output, "w") : stdout;
    if (!out) {
        fprintf(stderr, "cannot write %s\n", o.output);
        return 64;
    }
    WriteScript(out, o, runs, moves);
    if (out != stdout)
        fclose(out);
    LevelListClear();
    return 0;
}

// A search bound larger than the memory can hold ends in a message, not in
// an abort from deep inside the search.
int main(int argc, char** argv)
{
    try {
        return Solve(argc, argv);
    } catch (const std::bad_alloc&) {
        fprintf(stderr, "solver: out of memory before the search ended; give a smaller -n\n");
        return 70;
    }
}

// Levels drawn as text for the simulation tests, one character per cell.
#ifndef KV_TESTS_SIM_LEVELS_H
#define KV_TESTS_SIM_LEVELS_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "core/level.h"
#include "sim/seam.h"

// ' ' void, '.' stone, '#' wall solid on all sides, 'o' hole, 'h' hollow,
// 'n' bump, 'i' ice, 'm' mud, '*' bonus on stone, 'a'..'f' marble start of
// colour 0..5, 'A'..'F' pad of colour 0..5. Tests add their own letters.
inline LevelCell LegendCell(char c, const std::map<char, LevelCell>& extra)
{
    // A test's own letters in extra are checked before the built-in legend, so a test can give any
    // character, even a built-in one, its own cell.
    auto found = extra.find(c);
    if (found != extra.end())
        return found->second;
    // The param byte carries the colour index, so 'a' gives colour 0 and 'f' colour 5; the pads
    // below do the same.
    if (c >= 'a' && c <= 'f')
        return LevelCell{CellBallStart, 0, (uint8_t)(c - 'a'), 0};
    if (c >= 'A' && c <= 'F')
        return LevelCell{CellArrival, 0, (uint8_t)(c - 'A'), 0};
    switch (c) {
    case ' ': return LevelCell{CellVoid, 0, 0, 0};
    // Walls value 15 sets all four wall bits, which is what makes this cell solid from every side.
    case '#': return LevelCell{CellWall, 15, 0, 0};
    case 'o': return LevelCell{CellHole, 0, 0, 0};
    case 'h': return LevelCell{CellHollow, 0, 0, 0};
    case 'n': return LevelCell{CellBump, 0, 0, 0};
    case 'i': return LevelCell{CellIce, 0, 0, 0};
    case 'm': return LevelCell{CellMud, 0, 0, 0};
    case '*': return LevelCell{CellBonusStone, 0, 0, 0};
    // Every character not matched above, '.' included, becomes plain stone.
    default: return LevelCell{CellStone, 0, 0, 0};
    }
}

// Width is taken from the first row, while every character of every row is written out, so all
// rows need the first row's length for the record's cell count to match width times height.
struct LevelText {
    LevelText(std::vector<std::string> rows_, uint32_t timeLimit_ = 120,
              std::map<char, LevelCell> extra_ = {})
        : rows(std::move(rows_)), timeLimit(timeLimit_), extra(std::move(extra_))
    {
    }
    std::vector<std::string> rows;
    uint32_t timeLimit;
    std::map<char, LevelCell> extra;
};

// Writes v least significant byte first; 120 becomes the bytes 0x78, 0, 0, 0.
inline void PutLe32(std::vector<unsigned char>* out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out->push_back((unsigned char)(v >> (8 * i)));
}

// One level record as stored in a level file.
inline std::vector<unsigned char> LevelRecord(const LevelText& text)
{
    std::vector<unsigned char> out;
    // No rows gives a width and height of 0 and a record of just the 12 header bytes.
    uint32_t width = text.rows.empty() ? 0 : (uint32_t)text.rows[0].size();
    PutLe32(&out, width);
    // The header is width, height, then time limit, each 4 bytes; the cells follow row by row at 4
    // bytes each, so {"..."} makes 12 + 12 = 24 bytes.
    PutLe32(&out, (uint32_t)text.rows.size());
    PutLe32(&out, text.timeLimit);
    for (const std::string& row : text.rows) {
        for (char c : row) {
            LevelCell cell = LegendCell(c, text.extra);
            // Cell bytes go in the order type, walls, param, state.
            out.insert(out.end(), {cell.type, cell.walls, cell.param, cell.state});
        }
    }
    return out;
}

// A level file is a 4-byte level count followed by the records back to back, with no padding or
// offsets between them.
inline std::vector<unsigned char> LevelFileBytes(const std::vector<LevelText>& levels)
{
    std::vector<unsigned char> out;
    PutLe32(&out, (uint32_t)levels.size());
    for (const LevelText& level : levels) {
        std::vector<unsigned char> record = LevelRecord(level);
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

inline std::string TestTempDir()
{
    // The directory is made once per process and reused by every later call; if mkdtemp fails,
    // files go straight into /tmp.
    static std::string dir;
    if (dir.empty()) {
        // mkdtemp rewrites the Xs in place, so the pattern has to be a writable array rather than
        // a string literal.
        char pattern[] = "/tmp/kv_sim_XXXXXX";
        const char* made = mkdtemp(pattern);
        dir = made ? made : "/tmp";
    }
    return dir;
}

inline std::string WriteTempFile(const std::string& name, const std::vector<unsigned char>& bytes)
{
    std::string path = TestTempDir() + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    // The path is returned even when the file could not be opened, leaving the failure to whoever
    // reads it; empty bytes still leave an empty file.
    if (file) {
        if (!bytes.empty())
            fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    return path;
}

// Loads the levels as the game would, puts level 0 in play and sets it up.
inline bool UseLevels(const std::vector<LevelText>& levels)
{
    // Every call writes the same file name, so each load replaces the levels of the one before.
    std::string path = WriteTempFile("levels.lvl", LevelFileBytes(levels));
    // On a failed load nothing in gameState is touched and the caller sees false.
    if (!LevelFileLoad(path.c_str()))
        return false;
    // Level 0 is chosen from the loaded list before LevelSetup runs on it.
    gameState.play.level = levelList.first;
    gameState.play.levelIndex = 0;
    LevelSetup();
    return true;
}

inline bool UseLevel(const LevelText& level)
{
    return UseLevels({level});
}

// Records the sounds and screens the rules ask for.
struct SeamLog {
    static std::vector<int>& Sounds()
    {
        static std::vector<int> sounds;
        return sounds;
    }
    static std::vector<int>& Messages()
    {
        static std::vector<int> messages;
        return messages;
    }
    static int& StartScreens()
    {
        static int count = 0;
        return count;
    }
    // Screens and geometry builds in the order they were asked for.
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }
    static void Install()
    {
        Sounds().clear();
        Messages().clear();
        Calls().clear();
        StartScreens() = 0;
        // The whole seam is reset first, so hooks a previous test set, such as a time source, are
        // dropped; anything a test adds must come after Install.
        gameSeam = GameSeam{};
        gameSeam.playSound = [](int sfx) { Sounds().push_back(sfx); };
        gameSeam.messageScreen = [](int code) { Messages().push_back(code); };
        // A start screen is both counted and logged as "start", so tests can check either the
        // number of starts or their place among the other calls.
        gameSeam.levelStartScreen = [] {
            ++StartScreens();
            Calls().push_back("start");
        };
        gameSeam.levelWonScreen = [](int gained) { Calls().push_back("won " + std::to_string(gained)); };
        gameSeam.flyOutScreen = [] { Calls().push_back("fly-out"); };
        gameSeam.buildLevelGeometry = [](const PlayState*) { Calls().push_back("build"); };
    }
    // Counts how many times one sound id was played since the last Install.
    static int Count(int sfx)
    {
        int n = 0;
        for (int s : Sounds())
            n += s == sfx;
        return n;
    }
};

#endif

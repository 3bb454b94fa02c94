// score.zev: loading (a damaged file resets the tables), inserting a new
// score into every table, naming it, and writing the file back, which must
// give back what a second load reads.
#include "fuzz/fuzz_support.h"

#include "store/highscore.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzDir();
    WriteFuzzFile("score.zev", data, size);
    AllocHighScores();
    LoadHighScores("score.zev");
    uint32_t score = size >= 4 ? data[0] | data[1] << 8 | data[2] << 16 | (uint32_t)data[3] << 24 : 0;
    HighScoreEntry candidate = {};
    candidate.score = score;
    candidate.levelIndex = 0xFFFFFFFFu;
    const uint16_t name[HighScoreNameUnits] = {'F', 'U', 'Z', 'Z'};
    for (int d = -1; d <= HighScoreTableCount; ++d) {
        int rank = InsertHighScore(candidate, d);
        FUZZ_CHECK(rank >= -1 && rank < HighScoreRanks);
        SetHighScoreName(rank, name, d);
    }
    FUZZ_CHECK(SaveHighScores("score.zev"));
    std::vector<HighScoreEntry> saved(highScoreTables[0], highScoreTables[0] + HighScoreRanks);
    FUZZ_CHECK(LoadHighScores("score.zev") == 1);
    FUZZ_CHECK(memcmp(saved.data(), highScoreTables[0], sizeof(HighScoreEntry) * HighScoreRanks) == 0);
    FreeHighScores();
    return 0;
}

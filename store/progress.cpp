/*
 * Stores the player's progress per difficulty: how many levels were reached, plus the best time
 * and score for each level. The file holds the magic, the version, the reached counts and then the
 * seconds/score pairs, all as 32-bit little-endian values, and ends with an FNV-1a checksum of
 * everything before it. A load is accepted only for a file of exactly the expected size that
 * passes the magic, version, checksum and range checks; anything else clears the progress and
 * rewrites the file. The Note functions change only the in-memory Progress and report whether
 * anything changed.
 */
#include "store/progress.h"

#include <stdio.h>
#include <string.h>

#include "platform/safe_file.h"

Progress playerProgress;

namespace {

const unsigned char magic[4] = {'K', 'V', 'P', 'R'};
const uint32_t fileVersion = 1;
// Magic, version, the reached counts, the records, a checksum.
const size_t fileSize = 4 + 4 + 4 * ProgressDifficulties + 8 * ProgressDifficulties * ProgressLevelMax + 4;

void Put32(unsigned char*& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        *out++ = (unsigned char)(v >> (8 * i));
}

uint32_t Get32(const unsigned char*& in)
{
    // The top byte is widened before the 24-bit shift so that it cannot reach the sign bit of an
    // int.
    uint32_t v = in[0] | (in[1] << 8) | (in[2] << 16) | ((uint32_t)in[3] << 24);
    in += 4;
    return v;
}

// FNV-1a: a flipped or zeroed byte anywhere is noticed.
uint32_t Checksum(const unsigned char* bytes, size_t size)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ bytes[i]) * 16777619u;
    return h;
}

bool ValidRecord(const LevelRecord& r, bool reached)
{
    // A record with no time must have a score of 0. A record with a time must lie below the
    // reached count and within ProgressSecondsMax.
    if (r.seconds == ProgressNoRecord)
        return r.score == 0;
    return reached && r.seconds <= ProgressSecondsMax;
}

bool Decode(const unsigned char* bytes, Progress& p)
{
    if (memcmp(bytes, magic, 4) != 0)
        return false;
    const unsigned char* in = bytes + 4;
    if (Get32(in) != fileVersion)
        return false;
    // The checksum is taken from the last four bytes and checked before any field is decoded.
    const unsigned char* sumAt = bytes + fileSize - 4;
    if (Get32(sumAt) != Checksum(bytes, fileSize - 4))
        return false;
    for (int d = 0; d < ProgressDifficulties; ++d) {
        p.reached[d] = Get32(in);
        if (p.reached[d] > ProgressLevelMax)
            return false;
    }
    for (int d = 0; d < ProgressDifficulties; ++d) {
        for (int i = 0; i < ProgressLevelMax; ++i) {
            LevelRecord& r = p.best[d][i];
            r.seconds = Get32(in);
            r.score = Get32(in);
            // For example, reached = 3 means that only levels 0 to 2 may hold a time.
            if (!ValidRecord(r, (uint32_t)i < p.reached[d]))
                return false;
        }
    }
    return true;
}

bool ValidSlot(int difficulty, int levelIndex)
{
    return difficulty >= 0 && difficulty < ProgressDifficulties && levelIndex >= 0
           && levelIndex < ProgressLevelMax;
}

}  // namespace

void ClearProgress(Progress& p)
{
    for (int d = 0; d < ProgressDifficulties; ++d) {
        p.reached[d] = 0;
        for (LevelRecord& r : p.best[d])
            r = {ProgressNoRecord, 0};
    }
}

int LoadProgress(const char* fileName, Progress& p)
{
    // One byte larger than the file, so a longer file reads fileSize + 1 bytes and fails the size
    // check.
    unsigned char bytes[fileSize + 1];
    size_t got = 0;
    if (FILE* file = fopen(fileName, "rb")) {
        got = fread(bytes, 1, sizeof bytes, file);
        fclose(file);
    }
    if (got == fileSize && Decode(bytes, p))
        return 1;
    ClearProgress(p);
    SaveProgress(fileName, p);
    return 0;
}

int SaveProgress(const char* fileName, const Progress& p)
{
    unsigned char bytes[fileSize];
    memcpy(bytes, magic, 4);
    unsigned char* out = bytes + 4;
    Put32(out, fileVersion);
    for (int d = 0; d < ProgressDifficulties; ++d)
        Put32(out, p.reached[d]);
    for (int d = 0; d < ProgressDifficulties; ++d) {
        for (const LevelRecord& r : p.best[d]) {
            Put32(out, r.seconds);
            Put32(out, r.score);
        }
    }
    Put32(out, Checksum(bytes, fileSize - 4));
    return WriteFileSafely(fileName, bytes, fileSize);
}

int NoteLevelReached(Progress& p, int difficulty, int levelIndex)
{
    // The reached count only grows: reaching level 4 when it is 2 sets it to 5, and a later level
    // 1 changes nothing.
    if (!ValidSlot(difficulty, levelIndex) || (uint32_t)levelIndex < p.reached[difficulty])
        return 0;
    p.reached[difficulty] = (uint32_t)levelIndex + 1;
    return 1;
}

int NoteLevelWon(Progress& p, int difficulty, int levelIndex, uint32_t seconds, uint32_t score)
{
    if (!ValidSlot(difficulty, levelIndex) || seconds > ProgressSecondsMax)
        return 0;
    int changed = NoteLevelReached(p, difficulty, levelIndex);
    LevelRecord& r = p.best[difficulty][levelIndex];
    // Time and score are kept independently, so the best time and the best score may come from
    // different wins.
    if (r.seconds == ProgressNoRecord || seconds < r.seconds) {
        r.seconds = seconds;
        changed = 1;
    }
    if (score > r.score) {
        r.score = score;
        changed = 1;
    }
    return changed;
}

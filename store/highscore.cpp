/*
 * Keeps three in-memory tables of HighScoreRanks entries, one per difficulty, and stores them in
 * one file of fixed-size little-endian records. The tables must be allocated by AllocHighScores
 * first; until then, loading, saving and every setter return early. The file interleaves the
 * difficulties: rank 0 of each table, then rank 1, and so on. A load that cannot read every record
 * resets all three tables and rewrites the file from the defaults.
 */
#include "store/highscore.h"

#include "platform/safe_file.h"

#include <stdio.h>
#include <string.h>

HighScoreEntry* highScoreTables[HighScoreTableCount] = {nullptr, nullptr, nullptr};

namespace {

const int EntryBytes = (int)sizeof(HighScoreEntry);

void PutU16(unsigned char* p, uint16_t v)
{
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
}

void PutU32(unsigned char* p, uint32_t v)
{
    // Least significant byte first: 0x12345678 is written as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        p[i] = (unsigned char)(v >> (8 * i));
}

uint16_t GetU16(const unsigned char* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

uint32_t GetU32(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Entries go through explicit little-endian bytes so the file is the same
// whatever the host's byte order.
void EncodeEntry(const HighScoreEntry& e, unsigned char* out)
{
    // The name units take offsets 0 to 41, followed by unused at 42, levelIndex at 44, score at 48
    // and seconds at 52.
    for (int i = 0; i < HighScoreNameUnits; ++i)
        PutU16(out + 2 * i, e.name[i]);
    PutU16(out + 42, e.unused);
    PutU32(out + 44, e.levelIndex);
    PutU32(out + 48, e.score);
    PutU32(out + 52, e.seconds);
}

void DecodeEntry(const unsigned char* in, HighScoreEntry* e)
{
    // A name that fills all 21 units is kept whole, so that rewriting the
    // file gives back the same bytes; whoever shows it bounds it.
    for (int i = 0; i < HighScoreNameUnits; ++i)
        e->name[i] = GetU16(in + 2 * i);
    e->unused = GetU16(in + 42);
    e->levelIndex = GetU32(in + 44);
    e->score = GetU32(in + 48);
    e->seconds = GetU32(in + 52);
}

bool TablesReady()
{
    return highScoreTables[0] && highScoreTables[1] && highScoreTables[2];
}

void ResetAll()
{
    for (int d = 0; d < HighScoreTableCount; ++d)
        ResetHighScores(d);
}

}  // namespace

// A fresh table is empty: no name, no score. Rows of made-up names read as
// someone else's scores; the screen says there are none yet instead. A game
// still has to score above 0 to enter.
void SetDefaultHighScore(HighScoreEntry* entry)
{
    memset(entry, 0, sizeof *entry);
}

void AllocHighScores()
{
    for (int d = 0; d < HighScoreTableCount; ++d) {
        if (!highScoreTables[d])
            highScoreTables[d] = new HighScoreEntry[HighScoreRanks];
    }
    // Every table is reset, including any that were already allocated, so calling this again
    // discards loaded scores.
    ResetAll();
}

void FreeHighScores()
{
    for (int d = 0; d < HighScoreTableCount; ++d) {
        delete[] highScoreTables[d];
        highScoreTables[d] = nullptr;
    }
}

void ResetHighScores(int difficulty)
{
    if (difficulty < 0 || difficulty >= HighScoreTableCount || !highScoreTables[difficulty])
        return;
    for (int rank = 0; rank < HighScoreRanks; ++rank)
        SetDefaultHighScore(&highScoreTables[difficulty][rank]);
}

int LoadHighScores(const char* fileName)
{
    if (!TablesReady())
        return 0;
    int read = 0;
    if (FILE* file = fopen(fileName, "rb")) {
        unsigned char bytes[sizeof(HighScoreEntry)];
        bool whole = true;
        // The same order as SaveHighScores (rank outer, difficulty inner). Reading stops at the
        // first short record, leaving the entries before it decoded.
        for (int rank = 0; rank < HighScoreRanks && whole; ++rank) {
            for (int d = 0; d < HighScoreTableCount && whole; ++d) {
                whole = fread(bytes, 1, EntryBytes, file) == (size_t)EntryBytes;
                if (whole) {
                    DecodeEntry(bytes, &highScoreTables[d][rank]);
                    ++read;
                }
            }
        }
        fclose(file);
    }
    // Anything short of every record counts as a failure, so even the entries already decoded are
    // wiped by ResetAll.
    if (read == HighScoreRanks * HighScoreTableCount)
        return 1;
    ResetAll();
    // The save's result is not checked; the load returns 0 either way.
    SaveHighScores(fileName);
    return 0;
}

int SaveHighScores(const char* fileName)
{
    if (!TablesReady())
        return 0;
    unsigned char bytes[HighScoreFileSize];
    unsigned char* out = bytes;
    for (int rank = 0; rank < HighScoreRanks; ++rank) {
        for (int d = 0; d < HighScoreTableCount; ++d) {
            EncodeEntry(highScoreTables[d][rank], out);
            out += EntryBytes;
        }
    }
    return WriteFileSafely(fileName, bytes, sizeof bytes);
}

int InsertHighScore(const HighScoreEntry& candidate, int difficulty)
{
    if (difficulty < 0 || difficulty >= HighScoreTableCount || !highScoreTables[difficulty])
        return -1;
    HighScoreEntry* table = highScoreTables[difficulty];
    for (int rank = 0; rank < HighScoreRanks; ++rank) {
        // The comparison is strict, so an equal score goes below the ones already there: with
        // scores 500, 300, 300, 100, a candidate of 300 fails at ranks 0 to 2 and lands at rank 3.
        if (table[rank].score < candidate.score) {
            // Shifts the entries from rank down by one, so the last entry falls off the table.
            memmove(&table[rank + 1], &table[rank], (HighScoreRanks - 1 - rank) * sizeof *table);
            table[rank] = candidate;
            return rank;
        }
    }
    return -1;
}

void SetHighScoreName(int rank, const uint16_t* name, int difficulty)
{
    if (rank < 0 || rank >= HighScoreRanks || difficulty < 0 || difficulty >= HighScoreTableCount
        || !highScoreTables[difficulty] || !name)
        return;
    uint16_t* dst = highScoreTables[difficulty][rank].name;
    int i = 0;
    // At most HighScoreNameUnits - 1 units are copied, stopping at a zero, and the rest is
    // zero-filled, so a name set here always ends in a zero unit.
    for (; i < HighScoreNameUnits - 1 && name[i]; ++i)
        dst[i] = name[i];
    for (; i < HighScoreNameUnits; ++i)
        dst[i] = 0;
}

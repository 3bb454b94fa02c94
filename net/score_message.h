// The score line the game sends to the score server, and its wire image:
// the line scrambled with a fixed key, then the 32-bit little-endian sum of
// the scrambled bytes. Both ends use these: the game builds and scrambles, the
// score server (server/) unscrambles and checks.
#ifndef KV_NET_SCORE_MESSAGE_H
#define KV_NET_SCORE_MESSAGE_H

#include <stdint.h>

enum {
    SCORE_MESSAGE_SIZE = 1024,                  // formatting buffer, terminator included
    SCORE_MESSAGE_MAX = SCORE_MESSAGE_SIZE - 1, // longest line
    SCORE_WIRE_MAX = SCORE_MESSAGE_MAX + 4,     // longest wire image
    SCORE_NAME_MAX = 20,
    SCORE_FIELD_COUNT = 8,
};

extern const char scoreKey[];          // "RXQ1987"
extern const char scoreGameId[];       // "kravelon"
extern const char scoreProtocolTag[];  // "zevtcp"
extern const char scoreAccessTag[];    // "kt150922"

// 1 when name is 1 to 20 characters of A-Z, a-z, 0-9 and space: the only
// names the high-score screen lets a player type, and the only ones that
// cannot break the TAB-separated line.
int IsValidScoreName(const char* name);

// 1 for "EASY", "NORMAL" and "HARD".
int IsValidDifficultyWord(const char* word);

// Formats "id\tS\tzevtcp\tkt150922\tname\tkravelon\tword\tscore" into out.
// Returns the length, or -1 when the name or word is not valid or the line
// does not fit.
int FormatScoreMessage(char* out, int outSize, uint32_t machineId, const char* name,
                       const char* word, uint32_t score);

// New malloc'ed buffer of n + 5 bytes: the n scrambled bytes, their sum as a
// 32-bit little-endian number and a zero byte; the caller frees it with
// free(). Null when n is negative or the memory runs out.
unsigned char* ScrambleMessage(const char* msg, int n);

// Undoes ScrambleMessage on a received wire image of length bytes: checks the
// trailing sum and writes the n = length - 4 plain characters, terminated,
// into out (SCORE_MESSAGE_SIZE bytes). Returns n, or -1 when the length is
// out of range or the sum does not match.
int UnscrambleMessage(const unsigned char* wire, int length, char* out);

// The four values of a well-formed score line.
struct ScoreRecord {
    uint32_t machineId;
    char name[SCORE_NAME_MAX + 1];
    char difficulty[8];
    uint32_t score;
};

// Checks a plain score line: exactly eight TAB-separated fields, the fixed
// tags, a valid name and difficulty word, decimal numbers in range. Returns
// null and fills record when it is well formed, otherwise a short reason.
const char* ParseScoreMessage(const char* msg, ScoreRecord* record);

#endif

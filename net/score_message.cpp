/*
 * Builds and checks the TAB-separated score line and its wire image, for the game that sends it
 * and the server that receives it. FormatScoreMessage validates the fields and writes the line.
 * ScrambleMessage adds the key to each byte and appends a checksum. UnscrambleMessage verifies the
 * checksum and subtracts the key, and ParseScoreMessage splits the plain line into eight fields
 * and validates each one. A record that is formatted, scrambled, unscrambled and parsed gives back
 * the same four values.
 */
#include "net/score_message.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

const char scoreKey[] = "RXQ1987";
const char scoreGameId[] = "kravelon";
const char scoreProtocolTag[] = "zevtcp";
const char scoreAccessTag[] = "kt150922";

// The length excludes the terminator; the key bytes repeat every SCORE_KEY_LENGTH positions of the
// line.
enum { SCORE_KEY_LENGTH = sizeof scoreKey - 1 };

static int IsNameChar(char c)
{
    // TAB is excluded, so a name can never add a field to the line.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

int IsValidScoreName(const char* name)
{
    if (!name)
        return 0;
    int length = 0;
    // The bound is checked as each character is read, so the 21st character rejects the name
    // without scanning the rest.
    for (; name[length]; ++length)
        if (length >= SCORE_NAME_MAX || !IsNameChar(name[length]))
            return 0;
    return length > 0;
}

int IsValidDifficultyWord(const char* word)
{
    return word && (strcmp(word, "EASY") == 0 || strcmp(word, "NORMAL") == 0 ||
                    strcmp(word, "HARD") == 0);
}

int FormatScoreMessage(char* out, int outSize, uint32_t machineId, const char* name,
                       const char* word, uint32_t score)
{
    if (!out || outSize <= 0 || !IsValidScoreName(name) || !IsValidDifficultyWord(word))
        return -1;
    // The score is unsigned on disk: a signed format would send a huge score
    // as a negative number.
    int n = snprintf(out, (size_t)outSize, "%u\tS\t%s\t%s\t%s\t%s\t%s\t%u", (unsigned)machineId,
                     scoreProtocolTag, scoreAccessTag, name, scoreGameId, word, (unsigned)score);
    // snprintf returns the length it wanted to write, so n >= outSize means the line was cut.
    return (n < 0 || n >= outSize) ? -1 : n;
}

static void PutLittleEndian32(unsigned char* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = (unsigned char)(value >> (8 * i));
}

unsigned char* ScrambleMessage(const char* msg, int n)
{
    if (n < 0 || (n > 0 && !msg))
        return nullptr;
    // n scrambled bytes, 4 checksum bytes and a terminating zero.
    unsigned char* out = (unsigned char*)malloc((size_t)n + 5);
    if (!out)
        return nullptr;
    uint32_t sum = 0;
    for (int i = 0; i < n; ++i) {
        // The addition wraps modulo 256: a byte of 200 plus a key byte of 100 becomes 44.
        out[i] = (unsigned char)((unsigned char)msg[i] + (unsigned char)scoreKey[i % SCORE_KEY_LENGTH]);
        // The sum is over the scrambled bytes, not the plain ones, so the receiver can check it
        // before unscrambling.
        sum += out[i];
    }
    PutLittleEndian32(out + n, sum);
    out[n + 4] = 0;
    return out;
}

int UnscrambleMessage(const unsigned char* wire, int length, char* out)
{
    // At least the 4 checksum bytes are needed; the upper bound keeps n at most SCORE_MESSAGE_MAX,
    // so n characters plus the terminator fit in out.
    if (!wire || !out || length < 4 || length > SCORE_WIRE_MAX)
        return -1;
    int n = length - 4;
    uint32_t sum = 0;
    for (int i = 0; i < n; ++i)
        sum += wire[i];
    uint32_t sent = 0;
    // Reads the checksum bytes from last to first to rebuild the little-endian number: 45 23 01 00
    // gives 0x00012345.
    for (int i = 3; i >= 0; --i)
        sent = (sent << 8) | wire[n + i];
    // A mismatch returns before anything is written to out.
    if (sum != sent)
        return -1;
    for (int i = 0; i < n; ++i) {
        // The wrapping subtraction undoes the wrapping addition in ScrambleMessage.
        out[i] = (char)(unsigned char)(wire[i] - (unsigned char)scoreKey[i % SCORE_KEY_LENGTH]);
        if (out[i] == 0)
            return -1;  // the line has no terminator: a zero would hide what follows it
    }
    out[n] = 0;
    return n;
}

// Decimal digits only, 1 to 10 of them, at most max.
static int ParseDecimal(const char* text, uint32_t max, uint32_t* value)
{
    size_t length = strlen(text);
    // At most 10 digits cannot overflow strtoull. Requiring only digits rejects the signs and
    // leading spaces that strtoull would otherwise accept.
    if (length == 0 || length > 10 || strspn(text, "0123456789") != length)
        return 0;
    unsigned long long v = strtoull(text, nullptr, 10);
    // "4294967296" has ten digits but is over 0xFFFFFFFF, so it is rejected.
    if (v > max)
        return 0;
    *value = (uint32_t)v;
    return 1;
}

// Splits line (modified in place) on TAB into exactly count fields.
static int SplitFields(char* line, char** fields, int count)
{
    int found = 0;
    for (char* p = line;; ++p) {
        // A further field beyond count fails here: with count 2, "a\tb\tc" stores "a" and "b",
        // then finds a third field and returns 0.
        if (found == count)
            return 0;
        fields[found++] = p;
        p = strchr(p, '\t');
        if (!p)
            return found == count;
        *p = 0;
    }
}

const char* ParseScoreMessage(const char* msg, ScoreRecord* record)
{
    if (!msg || !record)
        return "no message";
    char line[SCORE_MESSAGE_SIZE];
    // SplitFields writes zeros into the text, so it works on a local copy; a line too long for the
    // copy is rejected first.
    if (strlen(msg) >= sizeof line)
        return "message too long";
    strcpy(line, msg);
    char* f[SCORE_FIELD_COUNT];
    if (!SplitFields(line, f, SCORE_FIELD_COUNT))
        return "not eight fields";
    // The machine id is capped at 31 bits, matching ComposeMachineId, whose bit 31 is always 0.
    // machineId and score are written as they pass, so a failed parse can leave record partly
    // filled.
    if (!ParseDecimal(f[0], 0x7FFFFFFFu, &record->machineId))
        return "bad machine identifier";
    if (strcmp(f[1], "S") != 0)
        return "bad kind";
    if (strcmp(f[2], scoreProtocolTag) != 0 || strcmp(f[3], scoreAccessTag) != 0)
        return "bad tags";
    if (!IsValidScoreName(f[4]))
        return "bad name";
    if (strcmp(f[5], scoreGameId) != 0)
        return "bad game identifier";
    if (!IsValidDifficultyWord(f[6]))
        return "bad difficulty";
    if (!ParseDecimal(f[7], 0xFFFFFFFFu, &record->score))
        return "bad score";
    // Name and difficulty are copied only after every check passes; both are already known to fit
    // their fields.
    snprintf(record->name, sizeof record->name, "%s", f[4]);
    snprintf(record->difficulty, sizeof record->difficulty, "%s", f[6]);
    return nullptr;
}

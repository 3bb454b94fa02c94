// The score line and its wire image: known scrambled bytes, the trailing sum,
// the eight fields, and the checks the score server applies.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "net/score_client.h"
#include "net/score_message.h"

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes Scrambled(const std::string& msg)
{
    unsigned char* out = ScrambleMessage(msg.data(), (int)msg.size());
    EXPECT_NE(out, nullptr);
    if (!out)
        return Bytes();
    Bytes bytes(out, out + msg.size() + 5);
    free(out);
    return bytes;
}

std::vector<std::string> SplitOnTab(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

std::string ValidLine()
{
    return "305419896\tS\tzevtcp\tkt150922\tJo Ann\tkravelon\tNORMAL\t4200";
}

}  // namespace

// Expected bytes worked out by hand from the key "RXQ1987": each byte is the
// plain byte plus the key byte mod 256; then the sum of the scrambled bytes,
// lowest byte first; then a zero byte.
TEST(ScrambleMessage, KnownWireImages)
{
    struct Case {
        std::string msg;
        Bytes expected;
    } cases[] = {
        {"", {0, 0, 0, 0, 0}},
        // 'A'+'R' = 147, 'B'+'X' = 154; sum 301 = 0x12D (the plain sum would be 131).
        {"AB", {147, 154, 0x2D, 0x01, 0, 0, 0}},
        // 0xFF + 'R' wraps to 0x51.
        {"\xFF", {0x51, 0x51, 0, 0, 0, 0}},
        // The eighth byte takes the key's first byte again; sum 1070 = 0x42E.
        {"AAAAAAAA", {147, 153, 146, 114, 122, 121, 120, 147, 0x2E, 0x04, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Scrambled(c.msg), c.expected) << "message \"" << c.msg << "\"";
}

TEST(ScrambleMessage, SumUsesAllFourBytes)
{
    // 1023 bytes of 0xFF scramble to bytes whose sum needs three bytes.
    std::string msg(SCORE_MESSAGE_MAX, '\xFF');
    Bytes wire = Scrambled(msg);
    uint32_t sum = 0;
    for (int i = 0; i < SCORE_MESSAGE_MAX; ++i)
        sum += wire[i];
    ASSERT_GT(sum, 0xFFFFu);
    EXPECT_EQ(wire[SCORE_MESSAGE_MAX + 0], sum & 0xFF);
    EXPECT_EQ(wire[SCORE_MESSAGE_MAX + 1], (sum >> 8) & 0xFF);
    EXPECT_EQ(wire[SCORE_MESSAGE_MAX + 2], (sum >> 16) & 0xFF);
    EXPECT_EQ(wire[SCORE_MESSAGE_MAX + 3], sum >> 24);
}

TEST(ScrambleMessage, RejectsNegativeLength)
{
    EXPECT_EQ(ScrambleMessage("abc", -1), nullptr);
}

TEST(UnscrambleMessage, RoundTripsTheLongestLine)
{
    std::string msg;
    for (int i = 0; i < SCORE_MESSAGE_MAX; ++i)
        msg += (char)(1 + i % 255);
    Bytes wire = Scrambled(msg);
    char out[SCORE_MESSAGE_SIZE];
    ASSERT_EQ(UnscrambleMessage(wire.data(), (int)wire.size() - 1, out), SCORE_MESSAGE_MAX);
    EXPECT_EQ(std::string(out), msg);
}

TEST(UnscrambleMessage, RejectsDamagedImages)
{
    Bytes good = Scrambled(ValidLine());
    int goodLength = (int)good.size() - 1;
    Bytes flipped = good;
    flipped[3] ^= 0x10;
    Bytes badSum = good;
    badSum[goodLength - 1] ^= 0x01;  // the sum's highest byte
    Bytes zeroInside = Scrambled(std::string("AB\0CD", 5));
    Bytes longest(SCORE_WIRE_MAX + 1, 0);

    struct Case {
        const char* what;
        const Bytes* wire;
        int length;
    } cases[] = {
        {"a scrambled byte changed", &flipped, goodLength},
        {"the sum changed", &badSum, goodLength},
        {"a zero inside the line", &zeroInside, 5 + 4},
        {"shorter than a sum", &good, 3},
        {"longer than any line", &longest, SCORE_WIRE_MAX + 1},
    };
    char out[SCORE_MESSAGE_SIZE];
    for (const Case& c : cases)
        EXPECT_EQ(UnscrambleMessage(c.wire->data(), c.length, out), -1) << c.what;
    ASSERT_EQ(UnscrambleMessage(good.data(), goodLength, out), (int)ValidLine().size());
    EXPECT_EQ(std::string(out), ValidLine());
}

TEST(FormatScoreMessage, TwentyCharacterNameWithSpacesGivesEightFields)
{
    const char* name = "Jean Luc De La Fonta";
    ASSERT_EQ(strlen(name), 20u);
    char line[SCORE_MESSAGE_SIZE];
    int n = FormatScoreMessage(line, sizeof line, 0x7FFFFFFF, name, "HARD", 4000000000u);
    ASSERT_GT(n, 0);
    EXPECT_EQ(n, (int)strlen(line));
    std::vector<std::string> fields = SplitOnTab(line);
    std::vector<std::string> expected = {"2147483647", "S", "zevtcp", "kt150922", name,
                                         "kravelon", "HARD", "4000000000"};
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(strchr(line, '\n'), nullptr);
}

TEST(FormatScoreMessage, RefusesWhatTheLineCannotCarry)
{
    struct Case {
        const char* name;
        const char* word;
        int outSize;
    } cases[] = {
        {"", "EASY", SCORE_MESSAGE_SIZE},
        {"ABCDEFGHIJKLMNOPQRSTU", "EASY", SCORE_MESSAGE_SIZE},  // 21 characters
        {"Tab\tName", "EASY", SCORE_MESSAGE_SIZE},
        {"Line\nName", "EASY", SCORE_MESSAGE_SIZE},
        {"Ren\xE9", "EASY", SCORE_MESSAGE_SIZE},
        {nullptr, "EASY", SCORE_MESSAGE_SIZE},
        {"Bob", "MEDIUM", SCORE_MESSAGE_SIZE},
        {"Bob", "easy", SCORE_MESSAGE_SIZE},
        {"Bob", nullptr, SCORE_MESSAGE_SIZE},
        {"Bob", "EASY", 20},  // the line would be cut short
    };
    char line[SCORE_MESSAGE_SIZE];
    for (const Case& c : cases)
        EXPECT_EQ(FormatScoreMessage(line, c.outSize, 1, c.name, c.word, 10), -1)
            << (c.name ? c.name : "(null)") << " / " << (c.word ? c.word : "(null)");
}

TEST(ParseScoreMessage, AcceptsAWellFormedLine)
{
    ScoreRecord record;
    ASSERT_EQ(ParseScoreMessage(ValidLine().c_str(), &record), nullptr);
    EXPECT_EQ(record.machineId, 305419896u);
    EXPECT_STREQ(record.name, "Jo Ann");
    EXPECT_STREQ(record.difficulty, "NORMAL");
    EXPECT_EQ(record.score, 4200u);
}

TEST(ParseScoreMessage, RejectsMalformedLines)
{
    const char* cases[] = {
        "",
        "1\tS\tzevtcp\tkt150922\tBob\tkravelon\tEASY",             // seven fields
        "1\tS\tzevtcp\tkt150922\tBob\tkravelon\tEASY\t5\t6",       // nine fields
        "1\tS\tzevtcp\tkt150922\tBob\tkravelon\tEASY\t",           // empty score
        "1\tT\tzevtcp\tkt150922\tBob\tkravelon\tEASY\t5",          // kind
        "1\tS\tzevudp\tkt150922\tBob\tkravelon\tEASY\t5",          // protocol tag
        "1\tS\tzevtcp\tkt000000\tBob\tkravelon\tEASY\t5",          // access tag
        "1\tS\tzevtcp\tkt150922\tBob!\tkravelon\tEASY\t5",         // name character
        "1\tS\tzevtcp\tkt150922\t\tkravelon\tEASY\t5",             // empty name
        "1\tS\tzevtcp\tkt150922\tBob\totherpuzzle\tEASY\t5",       // game identifier
        "1\tS\tzevtcp\tkt150922\tBob\tkravelon\tEXPERT\t5",        // difficulty
        "1\tS\tzevtcp\tkt150922\tBob\tkravelon\tEASY\t-5",         // signed score
        "1\tS\tzevtcp\tkt150922\tBob\tkravelon\tEASY\t4294967296", // score past 32 bits
        "2147483648\tS\tzevtcp\tkt150922\tBob\tkravelon\tEASY\t5", // identifier bit 31
        "x1\tS\tzevtcp\tkt150922\tBob\tkravelon\tEASY\t5",         // identifier text
    };
    for (const char* line : cases) {
        ScoreRecord record;
        EXPECT_NE(ParseScoreMessage(line, &record), nullptr) << line;
    }
}

// Bits 0..19 from the serial, 20..23 from drives A: to D:, 24..30 from bits
// 8..14 of the name's byte sum; bit 31 stays clear whatever the inputs.
TEST(MachineId, ComposesItsThreeSources)
{
    std::string zeds(300, 'z');         // sum 36600 = 0x8EF8: bits 8..14 give 0x0E
    std::string highBytes(256, '\x80'); // sum 0x8000: only bit 15, which is dropped
    struct Case {
        uint32_t serial, mask;
        const char* name;
        uint32_t expected;
    } cases[] = {
        {0xABCDE123, 0, "", 0x000DE123},
        {0, 0xFFFFFFFF, "", 0x00F00000},
        {0, 0x5, nullptr, 0x00500000},  // a name that could not be read counts 0
        {0, 0, "vm", 0},                // a sum below 256 leaves bits 24..30 clear
        {0, 0, zeds.c_str(), 0x0E000000},
        {0, 0, highBytes.c_str(), 0},
        {0xFFFFFFFF, 0xF, zeds.c_str(), 0x0EFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeMachineId(c.serial, c.mask, c.name), c.expected)
            << std::hex << c.serial << " " << c.mask;
}

TEST(MachineId, IsStableAndNeverNegative)
{
    uint32_t id = MachineId();
    EXPECT_EQ(id & 0x80000000u, 0u);
    EXPECT_EQ(MachineId(), id);
}

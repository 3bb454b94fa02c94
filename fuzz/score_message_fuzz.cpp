// The score server's side of the score message: unscrambling a wire image
// and parsing the line. A line that parses is formatted again from its
// record and must scramble, unscramble and parse to the same record.
#include "fuzz/fuzz_support.h"

#include <stdlib.h>

#include <string>

#include "net/score_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char line[SCORE_MESSAGE_SIZE];
    int n = UnscrambleMessage(data, (int)(size > 100000 ? 100000 : size), line);
    FUZZ_CHECK(n < SCORE_MESSAGE_SIZE);
    std::string plain((const char*)data, size);
    ScoreRecord record;
    for (const char* text : {n >= 0 ? line : "", plain.c_str()}) {
        if (ParseScoreMessage(text, &record))
            continue;
        char again[SCORE_MESSAGE_SIZE];
        int length = FormatScoreMessage(again, sizeof again, record.machineId, record.name,
                                        record.difficulty, record.score);
        FUZZ_CHECK(length > 0);
        unsigned char* wire = ScrambleMessage(again, length);
        FUZZ_CHECK(wire);
        char back[SCORE_MESSAGE_SIZE];
        FUZZ_CHECK(UnscrambleMessage(wire, length + 4, back) == length);
        free(wire);
        ScoreRecord second;
        FUZZ_CHECK(ParseScoreMessage(back, &second) == nullptr);
        FUZZ_CHECK(second.machineId == record.machineId && second.score == record.score);
        FUZZ_CHECK(strcmp(second.name, record.name) == 0 && strcmp(second.difficulty, record.difficulty) == 0);
    }
    return 0;
}

#include "front/supervisor.h"

enum { CODE_LENGTH = 8 };

// The access code, each byte XORed with kCodeKey so that it does not show in
// a plain dump of the program's strings.
static const unsigned char kCodeKey = 0x5A;
static const unsigned char kScrambledCode[CODE_LENGTH] = {
    0x0E, 0x13, 0x16, 0x0E, 0x18, 0x6E, 0x16, 0x16,
};

int IsSupervisorArgument(int argc, const char* const* argv)
{
    if (argc != 2 || !argv[1])
        return 0;
    const char* argument = argv[1];
    for (int i = 0; i < CODE_LENGTH; ++i) {
        // A shorter argument ends with its terminator, which never matches.
        if ((unsigned char)argument[i] != (kScrambledCode[i] ^ kCodeKey))
            return 0;
    }
    return 1;
}

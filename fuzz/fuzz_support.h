// What every fuzz target shares: a private working directory entered once
// (the game reads and writes its player files next to itself) and a way to
// put the input where a loader expects its file.
#ifndef KV_FUZZ_FUZZ_SUPPORT_H
#define KV_FUZZ_FUZZ_SUPPORT_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <initializer_list>

// Enters a fresh directory under /dev/shm (memory, so that the many small
// writes cost no disk) or /tmp, once per process. Left behind on purpose:
// libFuzzer ends the process without running destructors.
inline void EnterFuzzDir()
{
    static bool entered = false;
    if (entered)
        return;
    char dir[] = "/dev/shm/kv_fuzz_XXXXXX";
    char fallback[] = "/tmp/kv_fuzz_XXXXXX";
    const char* made = mkdtemp(dir);
    if (!made)
        made = mkdtemp(fallback);
    if (!made || chdir(made) != 0)
        abort();
    entered = true;
}

// Writes the bytes to path in the fuzz directory; aborts when it cannot, so
// that a broken set-up never looks like a clean run.
inline void WriteFuzzFile(const char* path, const uint8_t* data, size_t size)
{
    FILE* f = fopen(path, "wb");
    if (!f || (size && fwrite(data, 1, size, f) != size) || fclose(f) != 0)
        abort();
}

// A check the code under test must keep on every input.
#define FUZZ_CHECK(condition)                                                       \
    do {                                                                            \
        if (!(condition)) {                                                         \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            abort();                                                                \
        }                                                                           \
    } while (0)

#endif

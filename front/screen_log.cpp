#include "front/screen_log.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// -1 until the environment has been read.
int logging = -1;
// Counts the lines written, so the menu can tell whether another screen
// came between two of its frames.
unsigned linesWritten = 0;

bool LoggingOn()
{
    if (logging < 0) {
        const char* value = getenv("KV_TEST_SCREEN_LOG");
        logging = value && strcmp(value, "1") == 0;
    }
    return logging == 1;
}

}  // namespace

void LogScreen(const char* name)
{
    if (!LoggingOn())
        return;
    printf("screen: %s\n", name);
    fflush(stdout);
    ++linesWritten;
}

void LogMenuPage(const char* pageName)
{
    static const char* lastPage = nullptr;
    static unsigned lastLine = 0;
    if (!LoggingOn() || (pageName == lastPage && lastLine == linesWritten))
        return;
    LogScreen(pageName);
    lastPage = pageName;
    lastLine = linesWritten;
}

/*
 * Reports an unrecoverable error and ends the process. The message goes to stderr and, when an X
 * display and xmessage are both available, to a window that closes itself; then the process exits
 * with status 1. The file also makes the save folder under a given prefix.
 */
#include "platform/platform.h"

#include "platform/game_dirs.h"  // GAME_DIR_MAX

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

enum { FATAL_MESSAGE_MAX = 4096, NOTICE_SECONDS = 20 };

static bool ProgramOnPath(const char* name)
{
    // With no PATH, no program is found and only stderr carries the message.
    const char* path = getenv("PATH");
    if (!path)
        return false;
    char candidate[4096];
    while (*path) {
        const char* end = strchr(path, ':');
        size_t len = end ? (size_t)(end - path) : strlen(path);
        // Empty entries and any entry whose joined path would not fit are skipped.
        if (len > 0 && len + strlen(name) + 2 < sizeof(candidate)) {
            snprintf(candidate, sizeof(candidate), "%.*s/%s", (int)len, path, name);
            if (access(candidate, X_OK) == 0)
                return true;
        }
        if (!end)
            break;
        path = end + 1;
    }
    return false;
}

// A modal notice on X11 through xmessage. It closes by itself after a while,
// so an unattended run (a test, a script) never waits on a click.
static void ShowNotice(const char* message)
{
    const char* display = getenv("DISPLAY");
    // Without a display or xmessage, the error is reported on stderr only.
    if (!display || !*display || !ProgramOnPath("xmessage"))
        return;
    char timeout[16];
    snprintf(timeout, sizeof(timeout), "%d", (int)NOTICE_SECONDS);
    pid_t pid = fork();
    if (pid == 0) {
        execlp("xmessage", "xmessage", "-center", "-title", "Error", "-timeout", timeout,
               "-buttons", "OK:0", "-default", "OK", message, (char*)nullptr);
        // _exit keeps the child from running the parent's exit handlers or flushing its copied
        // stdio buffers; 127 is the status when the exec fails.
        _exit(127);
    }
    if (pid > 0) {
        int status = 0;
        // The parent waits, so the window is gone before exit(1); a failed fork (pid < 0) skips
        // the notice.
        waitpid(pid, &status, 0);
    }
}

void FatalError(const char* format, ...)
{
    char message[FATAL_MESSAGE_MAX];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    fprintf(stderr, " Error: '%s'\n", message);
    // Flushed so the text is written out before the wait on the notice.
    fflush(stderr);
    ShowNotice(message);
    exit(1);
}

void MakeSaveDirectory(const char* folder)
{
    char path[GAME_DIR_MAX];
    // folder is joined directly, so it must be empty or end in '/'. A cut path is skipped, and the
    // mkdir result is ignored, so an existing folder is not an error.
    int n = snprintf(path, sizeof path, "%ssave", folder);
    if (n > 0 && (size_t)n < sizeof path)
        mkdir(path, 0755);
}

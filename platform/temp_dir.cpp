#include "platform/platform.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// The base directory's path is limited to this many characters; a longer
// TMPDIR is ignored in favour of /tmp.
enum { TEMP_BASE_MAX = 1000, TEMP_DIR_MAX = 1100 };

static char tempDir[TEMP_DIR_MAX];
static pid_t tempDirOwner;

static void RemoveTempDir()
{
    // Only the process that made the directory removes it, not a forked child.
    if (!tempDir[0] || getpid() != tempDirOwner)
        return;
    char file[TEMP_DIR_MAX + 16];
    snprintf(file, sizeof(file), "%sSDL.tmp", tempDir);
    unlink(file);
    rmdir(tempDir);
}

// Makes <base>/kravelon-<uid>-<pid>/ in tempDir. A directory left by an
// earlier process with the same id is reused only when it is ours and
// private.
static bool MakePrivateDir(const char* base)
{
    const char* sep = base[strlen(base) - 1] == '/' ? "" : "/";
    snprintf(tempDir, sizeof(tempDir), "%s%skravelon-%ld-%ld/", base, sep, (long)getuid(),
             (long)getpid());
    struct stat info;
    if (mkdir(tempDir, 0700) == 0)
        return true;
    return lstat(tempDir, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

const char* PlatformTempDir()
{
    if (tempDir[0] && getpid() == tempDirOwner)
        return tempDir;
    // TMPDIR first; /tmp when it is unset, too long or unusable.
    const char* base = getenv("TMPDIR");
    if (!base || !*base || strlen(base) > TEMP_BASE_MAX || !MakePrivateDir(base)) {
        if (!MakePrivateDir("/tmp")) {
            tempDir[0] = '\0';
            return tempDir;
        }
    }
    bool first = tempDirOwner == 0;
    tempDirOwner = getpid();
    if (first)
        atexit(RemoveTempDir);
    return tempDir;
}

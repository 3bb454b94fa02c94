/*
 * Writes a file by way of a temporary name and a rename. WriteFileSafely makes a unique sibling
 * with mkstemp and gives it the mode the umask allows. It then writes through the replaceable
 * write step, fsyncs and closes the file, renames it over the target and fsyncs the directory. Any
 * failure removes the temporary file and records the reason in lastError, which each call clears
 * first.
 */
#include "platform/safe_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { SAFE_PATH_MAX = 4096, SAFE_ERROR_MAX = SAFE_PATH_MAX + 128 };

static char lastError[SAFE_ERROR_MAX];
// write(2), unless a test has set another step through SetSafeWriteStep.
static SafeWriteStep writeStep = write;

void SetSafeWriteStep(SafeWriteStep step)
{
    writeStep = step ? step : write;
}

const char* LastSafeWriteError()
{
    return lastError;
}

// Always returns 0, so callers can return its result directly; the message is cut to fit
// lastError.
static int Fail(const char* path, int error)
{
    snprintf(lastError, sizeof lastError, "Cannot write %s: %s", path, strerror(error));
    return 0;
}

static int WriteAll(int fd, const unsigned char* bytes, size_t size)
{
    while (size > 0) {
        ssize_t n = writeStep(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A step that writes nothing would make the loop spin forever, so it fails with
            // ENOSPC.
            if (n == 0)
                errno = ENOSPC;
            return 0;
        }
        bytes += n;
        size -= (size_t)n;
    }
    return 1;
}

// The directory entry of the rename must reach the disk too, or a crash just
// after it can bring back the old name pointing at nothing.
static void SyncDirectoryOf(const char* path)
{
    char dir[SAFE_PATH_MAX];
    snprintf(dir, sizeof dir, "%s", path);
    char* slash = strrchr(dir, '/');
    // For "/x" the directory is "/", for "a/b/x" it is "a/b", and for a bare "x" it is ".".
    if (slash == dir)
        dir[1] = '\0';
    else if (slash)
        *slash = '\0';
    else
        snprintf(dir, sizeof dir, ".");
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

int WriteFileSafely(const char* path, const void* bytes, size_t size)
{
    lastError[0] = '\0';
    // The temporary name adds ".XXXXXX" and a terminator, 8 bytes. A 4088-character path is
    // therefore refused, while one of 4087 fits.
    if (!path || !*path || strlen(path) + 8 >= SAFE_PATH_MAX)
        return Fail(path ? path : "(null)", ENAMETOOLONG);
    char temp[SAFE_PATH_MAX];
    snprintf(temp, sizeof temp, "%s.XXXXXX", path);
    int fd = mkstemp(temp);
    if (fd < 0)
        return Fail(path, errno);
    // mkstemp makes the file private; a player file is as readable as any
    // other file the player makes.
    mode_t mask = umask(0);
    // The umask can only be read by setting it, so the old mask goes straight back.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    int ok = WriteAll(fd, (const unsigned char*)bytes, size) && fsync(fd) == 0;
    // errno is saved before close can change it.
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = 0;
        error = errno;
    }
    if (ok && rename(temp, path) != 0) {
        ok = 0;
        error = errno;
    }
    if (!ok) {
        // The temporary file is removed on any failure, a failed rename included, so the old file
        // at path stays as it was.
        unlink(temp);
        return Fail(path, error);
    }
    SyncDirectoryOf(path);
    return 1;
}

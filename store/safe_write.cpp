/*
 * Creates a unique sibling of path with mkstemp, writes through a stdio handle on that descriptor,
 * and renames it over path only after write, flush, sync and close all succeed.
 */
#include "store/safe_write.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <stdlib.h>

int WriteFileSafely(const char* path, const void* bytes, size_t size)
{
    char temp[4096];
    if (!path || snprintf(temp, sizeof temp, "%s.tmpXXXXXX", path) >= (int)sizeof temp)
        return 0;
    int fd = mkstemp(temp);
    if (fd < 0)
        return 0;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temp);
        return 0;
    }
    bool ok = fwrite(bytes, 1, size, file) == size;
    // Each call sits left of `&& ok` so it still runs after an earlier failure, and the handle is
    // always closed.
    ok = fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = fclose(file) == 0 && ok;
    if (!ok || rename(temp, path) != 0) {
        unlink(temp);
        return 0;
    }
    return 1;
}

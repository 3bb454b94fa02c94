/*
 * Reads three facts about the machine on Linux: the root file system's id from statvfs, a bit mask
 * of the distinct /dev devices listed in /proc/self/mounts, and the host name.
 */
#include "platform/machine_info.h"

#include <stdio.h>
#include <string.h>
#include <sys/statvfs.h>
#include <unistd.h>

uint32_t VolumeSerialNumber()
{
    struct statvfs vfs;
    if (statvfs("/", &vfs) != 0)
        return 0;
    return (uint32_t)vfs.f_fsid;
}

enum { DRIVE_LETTERS = 26, DEVICE_NAME_MAX = 256 };

// Index of device in seen[], adding it when there is room; -1 when full.
static int DeviceIndex(char seen[][DEVICE_NAME_MAX], int* count, const char* device)
{
    for (int i = 0; i < *count; ++i)
        if (strcmp(seen[i], device) == 0)
            return i;
    if (*count >= DRIVE_LETTERS)
        return -1;
    snprintf(seen[*count], DEVICE_NAME_MAX, "%s", device);
    return (*count)++;
}

uint32_t LogicalDriveMask()
{
    FILE* mounts = fopen("/proc/self/mounts", "r");
    if (!mounts)
        return 0;
    char seen[DRIVE_LETTERS][DEVICE_NAME_MAX];
    int count = 0;
    uint32_t mask = 0;
    char line[1024];
    int lineStart = 1;  // the tail of an over-long line is no new entry
    while (fgets(line, sizeof line, mounts)) {
        int atStart = lineStart;
        lineStart = strchr(line, '\n') != nullptr;
        char device[DEVICE_NAME_MAX];
        // %255s keeps the first field within device's 256 bytes. A line that does not begin an
        // entry, or that names no /dev device, is skipped.
        if (!atStart || sscanf(line, "%255s", device) != 1 || strncmp(device, "/dev/", 5) != 0)
            continue;
        int index = DeviceIndex(seen, &count, device);
        if (index >= 0)
            mask |= 1u << index;
    }
    fclose(mounts);
    return mask;
}

int ComputerName(char* out, int outSize)
{
    if (!out || outSize <= 0)
        return 0;
    memset(out, 0, (size_t)outSize);
    // Zeroing first and passing outSize - 1 keeps the last byte a terminator, even when a long
    // name is cut short without one.
    if (gethostname(out, (size_t)outSize - 1) != 0) {
        out[0] = 0;
        return 0;
    }
    out[outSize - 1] = 0;
    return 1;
}

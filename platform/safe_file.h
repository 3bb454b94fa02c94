// The one way a player file (high scores, save slots, settings, screenshots)
// reaches the disk: the bytes go to a fresh file in the same directory, are
// flushed to the device, and only then renamed over the old name. A kill, a
// full disk or a write error at any moment leaves either the old file or the
// new one, never a truncated mix; a symbolic link at the name is replaced,
// never written through.
#ifndef KV_PLATFORM_SAFE_FILE_H
#define KV_PLATFORM_SAFE_FILE_H

#include <stddef.h>
#include <sys/types.h>

// 1 when the whole file was written and renamed into place; 0 otherwise, with
// the old file (if any) untouched and the reason in LastSafeWriteError().
int WriteFileSafely(const char* path, const void* bytes, size_t size);

// "Cannot write <path>: <reason>" for the last failed WriteFileSafely, or ""
// when the last write succeeded. Valid until the next call.
const char* LastSafeWriteError();

// Tests replace the write step to show what a full device does mid-file;
// null restores the system call.
typedef ssize_t (*SafeWriteStep)(int fd, const void* bytes, size_t size);
void SetSafeWriteStep(SafeWriteStep step);

#endif

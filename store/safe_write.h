// Writes a player file so that a crash or a full disk leaves either the old
// file or the new one, never half of each.
#ifndef KV_STORE_SAFE_WRITE_H
#define KV_STORE_SAFE_WRITE_H

#include <stddef.h>

// Writes the bytes to a temporary file in path's directory, flushes and
// syncs it, then renames it over path. 1 on success; on failure path is
// untouched and the temporary file is gone.
int WriteFileSafely(const char* path, const void* bytes, size_t size);

#endif

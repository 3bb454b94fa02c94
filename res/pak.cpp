#include "res/pak.h"

#include "platform/game_dirs.h"
#include "platform/platform.h"

#include <SDL_rwops.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

// Members larger than this are taken for a damaged archive: the size comes
// from the archive's own directory and is not to be trusted with malloc.
static const unsigned long PAK_MEMBER_MAX = 256ul * 1024 * 1024;
enum { PAK_COPY_CHUNK = 4096 };

static const char NATIVE_SEPARATOR = '/';

void ToNativePath(char* dst, const char* src)
{
    int i = 0;
    for (; src[i] && i < PAK_PATH_MAX - 1; i++)
        dst[i] = src[i] == '/' ? NATIVE_SEPARATOR : src[i];
    dst[i] = '\0';
}

static bool FitsPath(const char* text)
{
    return strlen(text) < PAK_PATH_MAX;
}

static bool IsLocator(const char* pakPath)
{
    return strncasecmp(pakPath, "zip:", 4) == 0;
}

// Splits the text after "zip:" at its last comma. Both buffers PAK_PATH_MAX.
static bool SplitLocator(const char* pakPath, char* archive, char* member)
{
    const char* rest = pakPath + 4;
    const char* comma = strrchr(rest, ',');
    if (!comma)
        return false;
    size_t archiveLen = (size_t)(comma - rest);
    if (archiveLen >= PAK_PATH_MAX || !FitsPath(comma + 1))
        return false;
    memcpy(archive, rest, archiveLen);
    archive[archiveLen] = '\0';
    strcpy(member, comma + 1);
    return true;
}

// Relative archive and loose-file paths are relative to the data directory:
// the working directory of a portable copy, the install data directory of an
// installed game. out has PAK_PATH_MAX bytes.
static bool InDataDir(const char* path, char* out)
{
    const char* dir = path[0] == '/' ? "" : GameDataDir();
    int n = snprintf(out, PAK_PATH_MAX, "%s%s", dir, path);
    return n >= 0 && n < PAK_PATH_MAX;
}

// Fills nativePath with the loose file's path; true when it can be read. A
// directory of that name opens too on POSIX but holds no data: it does not
// hide the member.
static bool LooseFileExists(const char* memberPath, char* nativePath)
{
    char relative[PAK_PATH_MAX];
    if (!FitsPath(memberPath))
        return false;
    ToNativePath(relative, memberPath);
    if (!InDataDir(relative, nativePath))
        return false;
    FILE* file = fopen(nativePath, "rb");
    if (!file)
        return false;
    struct stat info;
    bool regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    fclose(file);
    return regular;
}

int ListPakMembers(const char* archivePath, void (*note)(const char* member, void* context),
                   void* context)
{
    unzFile zip = unzOpen(archivePath);
    if (!zip)
        return 0;
    int count = 0;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[PAK_PATH_MAX];
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        name[sizeof name - 1] = '\0';
        note(name, context);
        ++count;
    }
    unzClose(zip);
    return count;
}

// Opens the archive with the member selected; null when either is missing.
static unzFile OpenMember(const char* archivePath, const char* memberPath)
{
    char archive[PAK_PATH_MAX];
    if (!InDataDir(archivePath, archive))
        return nullptr;
    unzFile zip = unzOpen(archive);
    if (!zip)
        return nullptr;
    if (unzLocateFile(zip, memberPath, 2) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) {
        unzClose(zip);
        return nullptr;
    }
    return zip;
}

// Closes the member and the archive; false when the member's checksum did not
// match what was read, which is how a damaged member shows.
static bool CloseMember(unzFile zip)
{
    int status = unzCloseCurrentFile(zip);
    unzClose(zip);
    return status == UNZ_OK;
}

// The declared size, when it is one the game accepts at all.
static bool MemberSize(unzFile zip, unsigned long* size)
{
    unz_file_info info;
    if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > PAK_MEMBER_MAX)
        return false;
    *size = info.uncompressed_size;
    return true;
}

// Writes exactly the declared size, never more than the in-memory reader
// would accept. The archive's checksum is only checked when the member was
// read to its declared end, so a member that stops short is refused here.
static bool CopyMemberToFile(unzFile zip, FILE* out)
{
    unsigned long declared = 0, written = 0;
    if (!MemberSize(zip, &declared))
        return false;
    char chunk[PAK_COPY_CHUNK];
    int got;
    while ((got = unzReadCurrentFile(zip, chunk, sizeof(chunk))) > 0) {
        written += (unsigned long)got;
        if (written > declared || fwrite(chunk, 1, (size_t)got, out) != (size_t)got)
            return false;
    }
    return got == 0 && written == declared;
}

// The member is written to a fresh file beside "SDL.tmp" and renamed over
// it only when complete: a failed extraction never leaves half a member
// under the name a caller may open.
static bool WriteTempFile(unzFile zip, const char* tempPath)
{
    char work[PAK_PATH_MAX];
    if (snprintf(work, sizeof(work), "%s.XXXXXX", tempPath) >= (int)sizeof(work))
        return false;
    int fd = mkstemp(work);
    if (fd < 0)
        return false;
    FILE* out = fdopen(fd, "wb");
    if (!out) {
        close(fd);
        unlink(work);
        return false;
    }
    bool copied = CopyMemberToFile(zip, out);
    bool closed = fclose(out) == 0;
    if (!copied || !closed || rename(work, tempPath) != 0) {
        unlink(work);
        return false;
    }
    return true;
}

bool ExtractPakMember(const char* archivePath, const char* memberPath, char* outPath)
{
    char nativePath[PAK_PATH_MAX];
    if (LooseFileExists(memberPath, nativePath)) {
        strcpy(outPath, nativePath);
        return true;
    }
    const char* tempDir = PlatformTempDir();
    char tempPath[PAK_PATH_MAX];
    if (!*tempDir || snprintf(tempPath, sizeof(tempPath), "%sSDL.tmp", tempDir) >= PAK_PATH_MAX)
        return false;
    unzFile zip = OpenMember(archivePath, memberPath);
    if (!zip)
        return false;
    bool written = WriteTempFile(zip, tempPath);
    if (!CloseMember(zip) || !written) {
        unlink(tempPath);
        return false;
    }
    strcpy(outPath, tempPath);
    return true;
}

bool ResolvePakPath(const char* pakPath, char* outPath)
{
    if (!FitsPath(pakPath)) {
        outPath[0] = '\0';
        return false;
    }
    strcpy(outPath, pakPath);
    if (!IsLocator(pakPath))
        return true;
    char archive[PAK_PATH_MAX], member[PAK_PATH_MAX], realPath[PAK_PATH_MAX];
    if (!SplitLocator(pakPath, archive, member) || !ExtractPakMember(archive, member, realPath))
        return false;
    strcpy(outPath, realPath);
    return true;
}

// Replaces SDL's memory-stream close: the stream owns its buffer.
static int CloseOwnedMemory(SDL_RWops* rw)
{
    if (rw) {
        free(rw->hidden.mem.base);
        SDL_FreeRW(rw);
    }
    return 0;
}

static bool ReadWholeMember(unzFile zip, unsigned char** data, unsigned long* size)
{
    if (!MemberSize(zip, size))
        return false;
    *data = (unsigned char*)malloc(*size ? *size : 1);
    if (!*data)
        return false;
    int got = unzReadCurrentFile(zip, *data, (unsigned)*size);
    if (got < 0 || (unsigned long)got != *size) {
        free(*data);
        return false;
    }
    return true;
}

SDL_RWops* OpenPakMemberRW(const char* archivePath, const char* memberPath)
{
    char nativePath[PAK_PATH_MAX];
    if (LooseFileExists(memberPath, nativePath))
        return SDL_RWFromFile(nativePath, "rb");
    unzFile zip = OpenMember(archivePath, memberPath);
    if (!zip)
        return nullptr;
    unsigned char* data = nullptr;
    unsigned long size = 0;
    bool read = ReadWholeMember(zip, &data, &size);
    // The checksum is only checked at close, after the whole member was read.
    if (!CloseMember(zip) || !read) {
        if (read)
            free(data);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromMem(data, (int)size);
    if (!rw) {
        free(data);
        return nullptr;
    }
    rw->close = CloseOwnedMemory;
    return rw;
}

SDL_RWops* OpenPakPathRW(const char* pakPath)
{
    if (!FitsPath(pakPath))
        return nullptr;
    if (!IsLocator(pakPath)) {
        char nativePath[PAK_PATH_MAX];
        ToNativePath(nativePath, pakPath);
        return SDL_RWFromFile(nativePath, "rb");
    }
    char archive[PAK_PATH_MAX], member[PAK_PATH_MAX];
    if (!SplitLocator(pakPath, archive, member))
        return nullptr;
    return OpenPakMemberRW(archive, member);
}

// PakPath: how every loader names its data. Either a plain file path, or a
// locator "zip:" + archive + "," + member into a zip archive such as
// "zip:data.pak,data/font.ini". A loose file whose relative path equals the
// member's path wins over the archive, so single members can be replaced on
// disk without rebuilding data.pak.
#ifndef KV_RES_PAK_H
#define KV_RES_PAK_H

struct SDL_RWops;

// Size of every path buffer here: a locator's parts and each resulting path
// hold at most PAK_PATH_MAX - 1 characters.
enum { PAK_PATH_MAX = 4096 };

// Gives a path the caller can open as an ordinary file: a plain path comes
// back unchanged; a member is the loose file of that path or is unpacked into
// the one temporary file "SDL.tmp", which the next unpacking overwrites, so
// read it before the next call. outPath has PAK_PATH_MAX bytes. On failure
// outPath holds pakPath (or is empty when pakPath does not fit) and the
// result is false.
bool ResolvePakPath(const char* pakPath, char* outPath);

// The archive step of ResolvePakPath; outPath has PAK_PATH_MAX bytes.
bool ExtractPakMember(const char* archivePath, const char* memberPath, char* outPath);

// A read stream over the file or member, or null. The caller closes it, or
// hands it to a library that does; closing a member's stream frees its data.
SDL_RWops* OpenPakPathRW(const char* pakPath);

// The archive step of OpenPakPathRW.
SDL_RWops* OpenPakMemberRW(const char* archivePath, const char* memberPath);

// Calls note once per member of the archive with its path (cut to
// PAK_PATH_MAX - 1). Returns the number of members seen; 0 when the archive
// cannot be opened.
int ListPakMembers(const char* archivePath, void (*note)(const char* member, void* context),
                   void* context);
// Copies src into dst (PAK_PATH_MAX bytes) with "/" turned into the native
// directory separator, which is "/" itself on POSIX. Cut to the buffer.
void ToNativePath(char* dst, const char* src);

#endif

// Services the desktop gives the game: the temporary directory, sectioned
// profile strings, the fatal-error report and the save directory. One
// implementation per platform; this tree carries the POSIX one.
#ifndef KV_PLATFORM_PLATFORM_H
#define KV_PLATFORM_PLATFORM_H

// Writes " Error: '<message>'\n" to standard error, shows the message in a
// modal notice where the desktop has one, and ends the process with code 1.
[[noreturn]] void FatalError(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Directory for the one extraction file "SDL.tmp"; always ends with '/'.
// Private to this process (mode 0700, removed at exit), so two copies of the
// game, or two tests running side by side, never read each other's file.
// Empty string when no such directory can be made.
const char* PlatformTempDir();

// Reads key from [section] of an INI file the way the Windows profile reader
// does: section and key compared without regard to ASCII case, spaces around
// them and around the value ignored, the first match taken, def when the
// file, section or key is missing. The result is cut to outSize - 1
// characters and always terminated; returns its length.
int GetProfileString(const char* section, const char* key, const char* def, char* out, int outSize,
                     const char* fileName);

// Creates "save" in folder ("" for the working directory, else a path ending
// in '/'); an existing one is fine and a failure is ignored (the save screens
// then report their own errors).
void MakeSaveDirectory(const char* folder);

#endif

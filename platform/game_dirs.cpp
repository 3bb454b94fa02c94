/*
 * Decides where the game reads its data and keeps the player's settings and files, and remembers
 * the answer in state that the getters return. SetUpGameDirs must run first. A portable copy, with
 * data.pak and config.ini in the working folder, or the lack of installed data keeps relative
 * paths. Otherwise the data folder comes from KRAVELON_DATA_DIR or the executable's location. The
 * settings go under the XDG config home, copied once from the data folder's default, and the
 * player's files go under the XDG data home, each folder made private.
 */
#include "platform/game_dirs.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// The install data directory seen from the program's folder; the build sets
// it from the install layout, so that a relocated tree still finds its data.
#ifndef KV_DATA_DIR_FROM_BIN
#define KV_DATA_DIR_FROM_BIN "../share/games/kravelon"
#endif

static const char* const kGameFolder = "kravelon";
static const char* const kPakName = "data.pak";
static const char* const kConfigName = "config.ini";

static int installed;
static char dataDir[GAME_DIR_MAX];
// Starts as the relative name so GameConfigPath is usable before setup and in a portable copy.
static char configPath[GAME_DIR_MAX] = "config.ini";
static char playerDir[GAME_DIR_MAX];

int GameIsInstalled()
{
    return installed;
}

const char* GameDataDir()
{
    return dataDir;
}

const char* GameConfigPath()
{
    return configPath;
}

static bool IsRegularFile(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// snprintf that reports a cut result as a failure.
static bool JoinPath(char* out, size_t outSize, const char* dir, const char* name)
{
    // A slash is added only between a non-empty dir and name: "a" + "b" gives "a/b", "a/" + "b"
    // gives "a/b", "" + "b" gives "b". With an empty name, it ensures a trailing slash: "a" gives
    // "a/".
    int n = snprintf(out, outSize, "%s%s%s", dir, (*dir && dir[strlen(dir) - 1] != '/') ? "/" : "",
                     name);
    return n >= 0 && (size_t)n < outSize;
}

const char* GamePlayerDir()
{
    return playerDir;
}

int FindInstallDataDir(const char* dataDirEnv, const char* exePath, const char* fromBin, char* out,
                       size_t outSize)
{
    char wanted[GAME_DIR_MAX];
    // The environment variable wins over the executable's location.
    if (dataDirEnv && *dataDirEnv) {
        if (!JoinPath(wanted, sizeof wanted, dataDirEnv, ""))
            return 0;
    } else {
        const char* slash = exePath ? strrchr(exePath, '/') : nullptr;
        if (!slash)
            return 0;
        // Keeps the executable's folder and appends fromBin: "/opt/g/bin/game" with "../share/d"
        // gives "/opt/g/bin/../share/d".
        int n = snprintf(wanted, sizeof wanted, "%.*s/%s", (int)(slash - exePath), exePath, fromBin);
        if (n < 0 || (size_t)n >= sizeof wanted)
            return 0;
    }
    char real[PATH_MAX];
    // realpath resolves the ".." parts and fails when the folder does not exist; the result then
    // gets a trailing slash, for example "/opt/g/share/d/".
    if (!realpath(wanted, real))
        return 0;
    return JoinPath(out, outSize, real, "");
}

int XdgBaseDir(const char* xdgValue, const char* home, const char* fallback, char* out,
               size_t outSize)
{
    // Only an absolute XDG value is used; a relative or empty one falls back to home plus
    // fallback, for example "/h" and ".config" give "/h/.config/".
    if (xdgValue && xdgValue[0] == '/')
        return JoinPath(out, outSize, xdgValue, "");
    if (!home || home[0] != '/')
        return 0;
    return JoinPath(out, outSize, home, fallback);
}

static const char* HomeDir()
{
    const char* home = getenv("HOME");
    // A relative HOME is ignored in favour of the password entry.
    if (home && home[0] == '/')
        return home;
    struct passwd* user = getpwuid(getuid());
    return user ? user->pw_dir : nullptr;
}

// mkdir -p. Folders it makes are private to the player, as the XDG base
// directories must be; folders that exist keep their permissions.
static bool MakePrivateDirs(const char* path)
{
    char part[GAME_DIR_MAX];
    // JoinPath with an empty name adds a trailing slash, so the loop below also cuts at and makes
    // the last folder.
    if (!JoinPath(part, sizeof part, path, ""))
        return false;
    // Starts after the first character so an absolute path does not try to make "" for the root.
    for (char* p = part + 1; *p; ++p) {
        if (*p != '/')
            continue;
        *p = '\0';
        // EEXIST is accepted at every level, so folders that already exist pass.
        if (mkdir(part, 0700) != 0 && errno != EEXIST)
            return false;
        *p = '/';
    }
    struct stat info;
    if (stat(part, &info) != 0)
        return false;
    // A component that exists as a file fails here; errno is set so Fail can report it.
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

static bool CopyAll(int from, int to)
{
    char chunk[4096];
    ssize_t got;
    while ((got = read(from, chunk, sizeof chunk)) > 0) {
        // write may take fewer bytes than asked, so the rest of each chunk is retried; a zero or
        // negative write fails.
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(to, chunk + done, (size_t)(got - done));
            if (put <= 0)
                return false;
            done += put;
        }
    }
    // true only when read reached end of file; a read error gives false.
    return got == 0;
}

// Copies the default settings under a temporary name and renames it into
// place once complete: an interrupted first start never leaves half a
// config.ini that the next start would take for the player's own.
static bool CopyDefaultConfig(const char* source, const char* target)
{
    char work[GAME_DIR_MAX];
    if (snprintf(work, sizeof work, "%s.XXXXXX", target) >= (int)sizeof work)
        return false;
    int from = open(source, O_RDONLY);
    if (from < 0)
        return false;
    int to = mkstemp(work);  // mode 0600
    if (to < 0) {
        close(from);
        return false;
    }
    // fsync before the rename, so the complete content is on disk before the name config.ini
    // appears.
    bool ok = CopyAll(from, to) && fsync(to) == 0;
    // A failed close also counts as a failure.
    ok = (close(to) == 0) && ok;
    close(from);
    if (!ok || rename(work, target) != 0) {
        // The temporary file is removed on any failure, so no partial copy is left behind.
        unlink(work);
        return false;
    }
    return true;
}

static int Fail(const char* what, const char* path)
{
    // Callers clear errno beforehand; a failure that set none, such as a cut path, reports ENOENT.
    fprintf(stderr, "kravelon: %s %s: %s\n", what, path, strerror(errno ? errno : ENOENT));
    return 0;
}

static int SetUpPlayerConfig(const char* configHome)
{
    char dir[GAME_DIR_MAX], source[GAME_DIR_MAX];
    // configPath is overwritten here even if a later step fails.
    if (!JoinPath(dir, sizeof dir, configHome, kGameFolder) ||
        !JoinPath(configPath, sizeof configPath, dir, kConfigName) ||
        !JoinPath(source, sizeof source, dataDir, kConfigName))
        return Fail("path too long:", configHome);
    errno = 0;
    if (!MakePrivateDirs(dir))
        return Fail("cannot make the settings folder", dir);
    // An existing config.ini is the player's own and is never replaced by the default.
    if (IsRegularFile(configPath))
        return 1;
    errno = 0;
    if (!CopyDefaultConfig(source, configPath))
        return Fail("cannot copy the default settings to", configPath);
    return 1;
}

// The folder of the player's files; GamePlayerDir names it once it exists.
static int MakePlayerDataDir(const char* dataHome)
{
    char dir[GAME_DIR_MAX];
    if (!JoinPath(dir, sizeof dir, dataHome, kGameFolder) ||
        !JoinPath(playerDir, sizeof playerDir, dir, "")) {
        // Cleared on every failure, so playerDir names a folder only once it exists.
        playerDir[0] = '\0';
        return Fail("path too long:", dataHome);
    }
    errno = 0;
    if (!MakePrivateDirs(dir)) {
        playerDir[0] = '\0';
        return Fail("cannot make the data folder", dir);
    }
    return 1;
}

static bool IsPortableCopy()
{
    return IsRegularFile(kPakName) && IsRegularFile(kConfigName);
}

static bool FindInstalledData()
{
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    // readlink does not terminate its result. On failure n is -1 and exe becomes empty, which has
    // no slash, so only KRAVELON_DATA_DIR can still locate the data.
    exe[n > 0 ? n : 0] = '\0';
    char pak[GAME_DIR_MAX];
    return FindInstallDataDir(getenv("KRAVELON_DATA_DIR"), exe, KV_DATA_DIR_FROM_BIN, dataDir,
                              sizeof dataDir) &&
           JoinPath(pak, sizeof pak, dataDir, kPakName) && IsRegularFile(pak);
}

int SetUpGameDirs()
{
    // Every call starts from the portable defaults, so a repeated call leaves nothing from the
    // last one.
    installed = 0;
    dataDir[0] = '\0';
    playerDir[0] = '\0';
    strcpy(configPath, kConfigName);
    // Without installed data the game runs where it is, as it always has, and
    // whatever is missing is reported by the loaders.
    if (IsPortableCopy() || !FindInstalledData()) {
        // FindInstalledData may have filled dataDir before the pak check failed, so it is cleared
        // again.
        dataDir[0] = '\0';
        return 1;
    }
    const char* home = HomeDir();
    char configHome[GAME_DIR_MAX], dataHome[GAME_DIR_MAX];
    if (!XdgBaseDir(getenv("XDG_CONFIG_HOME"), home, ".config", configHome, sizeof configHome) ||
        !XdgBaseDir(getenv("XDG_DATA_HOME"), home, ".local/share", dataHome, sizeof dataHome)) {
        fprintf(stderr, "kravelon: cannot find the home directory (HOME is not set)\n");
        // Returns 0 only after installed data was found and the player's folders cannot be set up;
        // the portable and no-data cases above always return 1.
        return 0;
    }
    if (!SetUpPlayerConfig(configHome) || !MakePlayerDataDir(dataHome))
        return 0;
    // installed is set only after both player folders exist.
    installed = 1;
    return 1;
}

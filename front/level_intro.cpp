/*
 * Reads the text file that sits beside a level file and works out which kinds of cell each level
 * is the first of its set to use. Cell types are folded into the CellKind bits. A level's bits are
 * OR-ed over its cells, and the bits of all earlier levels are masked off to find what is new. The
 * texts live in a key file private to this file: LoadLevelTexts fills it, ClearLevelTexts empties
 * it, and NumberOf, ChapterStartingAt and LevelText read from it. Each load empties the file
 * first, so after a failed load every lookup finds nothing.
 */
#include "front/level_intro.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "res/pak.h"
#include "res/unicode_file.h"

namespace {

// In an anonymous namespace, so it is a different object from the levelTexts defined with external
// linkage in level_texts.cpp.
UnicodeKeyFile levelTexts;

// Indexed by CellKind, so the order of these nine keys must follow the enum exactly.
const char* const IntroKeys[CellKindCount] = {
    "CellIntroMud", "CellIntroIce", "CellIntroHole", "CellIntroHollow", "CellIntroBump",
    "CellIntroButton", "CellIntroTeleporter", "CellIntroSlope", "CellIntroBonus",
};

// True only for a non-empty run of letters, digits, '_' and '-'. A language such as "../x" or
// "a/b" is refused, so it cannot add folders to the built path.
bool PlainWord(const char* text)
{
    if (!text || !*text)
        return false;
    for (const char* c = text; *c; ++c)
        if (!isalnum((unsigned char)*c) && *c != '_' && *c != '-')
            return false;
    return true;
}

}  // namespace

// Several types fold into one kind: a door counts as a button, an arrival pad as a teleporter, the
// four slope directions as one slope, and the three bonus cells as one bonus. Any other type gives
// -1.
int CellKindOfType(int type)
{
    switch (type) {
    case CellMud: return KindMud;
    case CellIce: return KindIce;
    case CellHole: return KindHole;
    case CellHollow: return KindHollow;
    case CellBump: return KindBump;
    case CellButton:
    case CellDoor: return KindButton;
    case CellTeleporter:
    case CellTeleportArrival: return KindTeleporter;
    case CellSlopePlusY:
    case CellSlopeMinusX:
    case CellSlopeMinusY:
    case CellSlopePlusX: return KindSlope;
    case CellBonusMud:
    case CellBonusStone:
    case CellBonusIce: return KindBonus;
    default: return -1;
    }
}

// Returns 0 for a null level or one without cells. The cell count is multiplied in 64 bits so that
// width times height cannot overflow. Example: a level with whole mud cells and one slope gives (1
// << KindMud) | (1 << KindSlope) = 0x81.
unsigned CellKindsOfLevel(const Level* level)
{
    if (!level || !level->cells)
        return 0;
    unsigned kinds = 0;
    const uint64_t cells = (uint64_t)level->width * level->height;
    for (uint64_t i = 0; i < cells; ++i) {
        const LevelCell& cell = level->cells[i];
        // Only a whole mud or ice cell plays as one; the edge tiles are stone.
        if ((cell.type == CellMud || cell.type == CellIce) && cell.walls != 0)
            continue;
        const int kind = CellKindOfType(cell.type);
        // A -1 (stone, walls, starts and the like) sets no bit.
        if (kind >= 0)
            kinds |= 1u << kind;
    }
    return kinds;
}

// ORs the kinds of levels 0 to index-1, then clears those bits from the level's own kinds.
// Example: level 0 has mud (bit 0) and level 1 has mud and ice (bits 0 and 1), so level 1 gives 3
// & ~1 = 2, ice only. A null entry in the array counts as a level with no kinds. Every call scans
// all earlier levels again.
unsigned NewCellKinds(const Level* const* levels, int count, int index)
{
    if (!levels || index < 0 || index >= count)
        return 0;
    unsigned seen = 0;
    for (int i = 0; i < index; ++i)
        seen |= CellKindsOfLevel(levels[i]);
    return CellKindsOfLevel(levels[index]) & ~seen;
}

// The same fold over LevelAt; the index is checked only against levelList.count.
unsigned NewCellKindsOfList(int index)
{
    if (index < 0 || index >= levelList.count)
        return 0;
    unsigned seen = 0;
    for (int i = 0; i < index; ++i)
        seen |= CellKindsOfLevel(LevelAt(i));
    return CellKindsOfLevel(LevelAt(index)) & ~seen;
}

// Any kind outside 0 to CellKindCount-1 gives nullptr.
const char* CellKindIntroKey(int kind)
{
    return kind >= 0 && kind < CellKindCount ? IntroKeys[kind] : nullptr;
}

// "%.*s" copies the path without its last four characters (".lvl"), then adds "_", the language
// and ".txt". snprintf returns the full length it wanted, so a value at or above outSize means the
// result was cut short and false is returned. A negative value (an error) also gives false.
bool LevelTextsPath(const char* levelPath, const char* lang, char* out, size_t outSize)
{
    if (!levelPath || !PlainWord(lang) || !out)
        return false;
    const size_t length = strlen(levelPath);
    if (length < 4 || strcmp(levelPath + length - 4, ".lvl") != 0)
        return false;
    const int needed = snprintf(out, outSize, "%.*s_%s.txt", (int)(length - 4), levelPath, lang);
    return needed > 0 && (size_t)needed < outSize;
}

// Cleared before anything else, so a null or unresolvable path, or a failed load, leaves no texts
// from an earlier level set.
int LoadLevelTexts(const char* pakPath)
{
    levelTexts.Clear();
    char path[PAK_PATH_MAX];
    if (!pakPath || !ResolvePakPath(pakPath, path))
        return 0;
    return levelTexts.Load(path);
}

void ClearLevelTexts()
{
    levelTexts.Clear();
}

namespace {

// A whole number of the file, or -1 when the key is missing or not a number.
int NumberOf(const char* key)
{
    // At most six digits keeps n below 1,000,000, so it cannot overflow an int. Example: "12"
    // gives 1*10 + 2 = 12. A sign, a space or any other character gives -1.
    WString text;
    if (!levelTexts.GetText(key, text) || text.length == 0 || text.length > 6)
        return -1;
    int n = 0;
    for (uint32_t i = 0; i < text.length; ++i) {
        if (text.text[i] < '0' || text.text[i] > '9')
            return -1;
        n = n * 10 + (text.text[i] - '0');
    }
    return n;
}

}  // namespace

// The file counts levels from 1, so ChapterStart<k> is compared with levelIndex + 1. Example:
// ChapterStart2=5 with levelIndex 4 gives 2. A missing or bad Chapters count gives -1, and then
// the loop does not run. Only the first 100 chapters are looked at. When two chapters name the
// same start, the lower k wins.
int ChapterStartingAt(int levelIndex)
{
    const int chapters = NumberOf("Chapters");
    for (int k = 1; k <= chapters && k <= 100; ++k) {
        char key[32];
        snprintf(key, sizeof key, "ChapterStart%d", k);
        if (NumberOf(key) == levelIndex + 1)
            return k;
    }
    return 0;
}

// The key is the prefix followed by the 1-based index, so "Hint" with level 0 looks up "Hint1".
// The text is read into a local first, so out stays unchanged when the lookup fails or finds an
// empty text.
bool LevelText(const char* prefix, int levelIndex, WString& out)
{
    if (!prefix || levelIndex < 0)
        return false;
    char key[64];
    snprintf(key, sizeof key, "%s%d", prefix, levelIndex + 1);
    WString found;
    if (!levelTexts.GetText(key, found) || found.length == 0)
        return false;
    out = found;
    return true;
}

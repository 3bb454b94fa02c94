// What introduces a level on its start screen: its name and one-line hint
// from the level set's text file for the language being played, and the
// kinds of cell the level is the first of its set to use.
#ifndef KV_FRONT_LEVEL_INTRO_H
#define KV_FRONT_LEVEL_INTRO_H

#include <stddef.h>

#include "core/level.h"
#include "res/wstring.h"

// The cells a player has to learn about; plain stone, walls, starts and
// arrival pads are explained by the level-one hint.
enum CellKind {
    KindMud,
    KindIce,
    KindHole,
    KindHollow,
    KindBump,
    KindButton,  // a button always comes with its doors
    KindTeleporter,
    KindSlope,
    KindBonus,
    CellKindCount
};

// The kind of a cell type, or -1 for a type that needs no introduction.
int CellKindOfType(int type);
// One bit (1 << kind) per kind present on the level.
unsigned CellKindsOfLevel(const Level* level);
// Kinds used by levels[index] and by none of the levels before it.
unsigned NewCellKinds(const Level* const* levels, int count, int index);
// The same over the loaded level list.
unsigned NewCellKindsOfList(int index);
// The language-text key of a kind's one-line explanation ("CellIntroMud").
const char* CellKindIntroKey(int kind);

// The text file beside a level file: "zip:data.pak,data/level/demo_easy.lvl"
// and "fr" give "zip:data.pak,data/level/demo_easy_fr.txt". False when the
// path does not end in ".lvl", the language is empty or not a plain word, or
// the result does not fit.
bool LevelTextsPath(const char* levelPath, const char* lang, char* out, size_t outSize);
// Loads that file for the current language (a PakPath or a plain path); 0
// when it is missing, and then every lookup below finds nothing.
int LoadLevelTexts(const char* pakPath);
void ClearLevelTexts();
// "Name" or "Hint" of the 0-based level: keys Name1, Hint1... of the file.
// False (out untouched) when the key is missing or its text empty.
bool LevelText(const char* prefix, int levelIndex, WString& out);

// The chapter (from 1) whose first level is the 0-based level, or 0: keys
// Chapters=<count> and ChapterStart<k>=<first level, from 1>. Its title is
// LevelText("Chapter", chapter - 1, ...).
int ChapterStartingAt(int levelIndex);

#endif

// The names and chapters of the levels of the current difficulty, from the
// key file beside its level file (data/level/demo_<set>_<lang>.txt).
#ifndef KV_FRONT_LEVEL_TEXTS_H
#define KV_FRONT_LEVEL_TEXTS_H

#include "res/unicode_file.h"

enum {
    ChapterMax = 32,
    ShippedThemes = 3,  // data/gfx/theme1 .. theme3
};

struct ChapterTable {
    int count;
    int firstLevel[ChapterMax];  // 0-based level index where chapter k starts
    int theme[ChapterMax];       // LoadTheme number, 0-based
};

extern ChapterTable levelChapters;
extern UnicodeKeyFile levelTexts;

// Loads the key file of the difficulty in the game's language (English when
// that one is missing) and its chapters. 0 when neither file is there: no
// names, every level in the first theme.
int LoadLevelTexts(int difficulty);
// The chapters of a key file. Entries with a start or theme that is not a
// number in range are left out; chapters are kept in the order of their starts.
void ReadChapters(UnicodeKeyFile& file, ChapterTable& out);
// The theme of the chapter a level (0-based) belongs to; 0 before the first.
int ThemeOfLevel(const ChapterTable& chapters, int levelIndex);
// 1 with the name of a level (0-based) in out.
int LevelName(int levelIndex, WString& out);

#endif

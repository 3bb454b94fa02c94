/*
 * Loads the key file of a difficulty's level set into the global levelTexts, in the configured
 * language or in English when that file is missing. It then reads the file's chapter entries into
 * levelChapters. ReadChapters keeps the table sorted by first level. ThemeOfLevel relies on that
 * order, and LevelName reads names from the same loaded file.
 */
#include "front/level_texts.h"

#include <stdio.h>
#include <stdlib.h>

#include "core/config.h"
#include "res/pak.h"

ChapterTable levelChapters;
UnicodeKeyFile levelTexts;

namespace {

// A whole decimal number in [low, high], else 0 with out untouched.
int KeyNumber(UnicodeKeyFile& file, const char* key, int low, int high, int* out)
{
    WString value;
    // At most nine digits keeps n below 10^9. The value must also lie in [low, high] before it is
    // stored.
    if (!file.GetText(key, value) || !value.text || value.length == 0 || value.length > 9)
        return 0;
    long n = 0;
    for (uint32_t i = 0; i < value.length; ++i) {
        if (value.text[i] < '0' || value.text[i] > '9')
            return 0;
        n = n * 10 + (value.text[i] - '0');
    }
    if (n < low || n > high)
        return 0;
    *out = (int)n;
    return 1;
}

// Fails when the set and language make a path too long for 256 bytes, or when the path does not
// resolve.
int LoadKeyFile(const char* set, const char* lang)
{
    char pakPath[256], path[PAK_PATH_MAX];
    int needed = snprintf(pakPath, sizeof pakPath, "zip:data.pak,data/level/demo_%s_%s.txt", set, lang);
    if (needed >= (int)sizeof pakPath || !ResolvePakPath(pakPath, path))
        return 0;
    return levelTexts.Load(path);
}

}  // namespace

// The count is reset first, so a missing or out-of-range Chapters key leaves an empty table.
// Chapters whose start or theme is not valid are skipped, so count can end below Chapters. Count
// can never pass ChapterMax, because Chapters itself is capped there. Starts and themes are stored
// 0-based: ChapterStart1=6 with ChapterTheme1=2 gives firstLevel 5 and theme 1.
void ReadChapters(UnicodeKeyFile& file, ChapterTable& out)
{
    out.count = 0;
    int count = 0;
    if (!KeyNumber(file, "Chapters", 0, ChapterMax, &count))
        return;
    for (int k = 1; k <= count; ++k) {
        char key[32];
        int start = 0, theme = 0;
        snprintf(key, sizeof key, "ChapterStart%d", k);
        if (!KeyNumber(file, key, 1, 100000, &start))
            continue;
        snprintf(key, sizeof key, "ChapterTheme%d", k);
        if (!KeyNumber(file, key, 1, ShippedThemes, &theme))
            continue;
        // Insertion by start keeps the lookup right for a file listed out of order.
        int at = out.count;
        // Only entries with a strictly larger start move right, so chapters with equal starts stay
        // in file order.
        while (at > 0 && out.firstLevel[at - 1] > start - 1) {
            out.firstLevel[at] = out.firstLevel[at - 1];
            out.theme[at] = out.theme[at - 1];
            --at;
        }
        out.firstLevel[at] = start - 1;
        out.theme[at] = theme - 1;
        ++out.count;
    }
}

// Walks the sorted table and keeps the theme of the last chapter that starts at or before the
// level. Example: firstLevel {0, 5} with themes {0, 2} gives theme 2 for level 7 and theme 0 for
// level 3.
int ThemeOfLevel(const ChapterTable& chapters, int levelIndex)
{
    int theme = 0;
    for (int k = 0; k < chapters.count && chapters.firstLevel[k] <= levelIndex; ++k)
        theme = chapters.theme[k];
    return theme;
}

// Difficulty 0 is the easy set; any other value is the normal set. Because of the short-circuit
// ||, the English file is tried only when the file for the configured language fails.
int LoadLevelTexts(int difficulty)
{
    const char* set = difficulty == 0 ? "easy" : "normal";
    levelTexts.Clear();
    int ok = LoadKeyFile(set, appConfig.Lang.c_str()) || LoadKeyFile(set, "en");
    if (ok)
        ReadChapters(levelTexts, levelChapters);
    else
        levelChapters.count = 0;
    return ok;
}

// The key is 1-based ("Name1" for level 0). The result is GetText's own.
int LevelName(int levelIndex, WString& out)
{
    char key[32];
    snprintf(key, sizeof key, "Name%d", levelIndex + 1);
    return levelTexts.GetText(key, out);
}
